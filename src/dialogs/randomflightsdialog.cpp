/*
 * Draws one random flight or a round trip from the ticked flight services and lists the result for
 * selection. On a draw the ticks go from the list box into the shared service list,
 * DrawRandomFlights works on that list, and its result is kept in the dialogs' memory, from which
 * the rows are built. Since the memory lies outside the dialog, the next opening shows the last
 * draw again. The remembered service number counts from 1, with 0 for none.
 */
#include "dialogs/randomflightsdialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "data/flighttable.h"
#include "flights/flightdialogstate.h"
#include "flights/randomdraw.h"
#include "platform/platform.h"

// The order counts: buildDrawPart() sets the controls that orderFocus() is given, and
// showLastDraw() needs lblFlitFSrv_ to exist.
RandomFlightsDialog::RandomFlightsDialog(const DialogHost& host, const FlightDialogContext& context,
                                         QWidget* parent)
    : FlightListDialog(host, keys::Windows::RandomFlight, context, QStringLiteral("Select n&one"),
                       parent) {
    setObjectName(QStringLiteral("frmRandFlit"));
    setWindowTitle(QStringLiteral("Random flight(s)"));

    auto* layout = new QVBoxLayout(this);
    buildDrawPart(*layout);
    auto* lblFlit =
        new QLabel(QStringLiteral("Select one or more flights from flightservice"), this);
    lblFlit->setObjectName(QStringLiteral("lblFlit"));
    lblFlit->setBuddy(lstFlit_);
    lblFlitFSrv_ = new QLabel(this);
    lblFlitFSrv_->setObjectName(QStringLiteral("lblFlitFSrv"));
    QFont bold = lblFlitFSrv_->font();
    bold.setBold(true);
    lblFlitFSrv_->setFont(bold);
    auto* listHeading = new QHBoxLayout;
    listHeading->addWidget(lblFlit);
    listHeading->addWidget(lblFlitFSrv_);
    listHeading->addStretch(1);
    layout->addSpacing(6);
    layout->addLayout(listHeading);
    addFlightListPart(*layout);
    // The draw stays the default button: on the first opening only it and Abort are usable,
    // and Enter must not abort.
    orderFocus(
        {lstFSrv_, cmdFSrvSelAll_, cmdFSrvSelNone_, optAnzFlitOne_, optAnzFlitMore_, cmdRndFlit_});

    showLastDraw();
    // Uses clicked, which reports the user's own clicks and not changes made by code. The handler
    // lists the stored draw again in the other form, without drawing anew.
    connect(chkCity4Stop_, &QCheckBox::clicked, this, &RandomFlightsDialog::showStoredDraw);
}

// Row n of lstFSrv_ stands for context_.services[n]. draw() relies on that when it copies the
// ticks back, so the rows must not be sorted or filtered.
void RandomFlightsDialog::buildDrawPart(QBoxLayout& layout) {
    auto* lblFSrv = new QLabel(QStringLiteral("Select one or more flightservices"), this);
    lblFSrv->setObjectName(QStringLiteral("lblFSrv"));
    lstFSrv_ = new QListWidget(this);
    lstFSrv_->setObjectName(QStringLiteral("lstFSrv"));
    for (const FSrvEntry& service : context_.services) {
        auto* row = new QListWidgetItem(service.displayText, lstFSrv_);
        // Left without the selectable flag: a row can be ticked but not highlighted, so the tick
        // is the one mark of a chosen service.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        row->setCheckState(service.tick ? Qt::Checked : Qt::Unchecked);
    }
    lblFSrv->setBuddy(lstFSrv_);
    cmdFSrvSelAll_ = NamedButton(QStringLiteral("&Select all flightservices"),
                                 QStringLiteral("cmdFSrvSelAll"), this);
    // The shortcut letter here is N. The button of the flight list has the same caption but takes
    // O ("n&one"), so the two do not share a key.
    cmdFSrvSelNone_ =
        NamedButton(QStringLiteral("Select &none"), QStringLiteral("cmdFSrvSelNone"), this);
    connect(cmdFSrvSelAll_, &QPushButton::clicked, this, [this] { tickAllServices(true); });
    connect(cmdFSrvSelNone_, &QPushButton::clicked, this, [this] { tickAllServices(false); });

    QGroupBox* fraAnzFlit = buildHowManyFrame();
    cmdRndFlit_ =
        NamedButton(QStringLiteral("&Choose random flight(s)"), QStringLiteral("cmdRndFlit"), this);
    connect(cmdRndFlit_, &QPushButton::clicked, this, &RandomFlightsDialog::draw);
    cmdRndFlit_->setDefault(true);

    auto* serviceButtons = new QHBoxLayout;
    serviceButtons->addWidget(cmdFSrvSelAll_);
    serviceButtons->addWidget(cmdFSrvSelNone_);
    serviceButtons->addStretch(1);
    auto* serviceColumn = new QVBoxLayout;
    serviceColumn->addWidget(lblFSrv);
    serviceColumn->addWidget(lstFSrv_, 1);
    serviceColumn->addLayout(serviceButtons);
    auto* drawColumn = new QVBoxLayout;
    // Empty space as high as the label over the service list, so that the frame starts about level
    // with the list itself.
    drawColumn->addSpacing(lblFSrv->sizeHint().height());
    drawColumn->addWidget(fraAnzFlit);
    drawColumn->addStretch(1);
    drawColumn->addWidget(cmdRndFlit_);
    auto* top = new QHBoxLayout;
    top->addLayout(serviceColumn, 1);
    top->addLayout(drawColumn);
    layout.addLayout(top);
}

// A remembered 1 checks the single flight; every other value checks the round trip, so one of the
// two is checked from the start.
QGroupBox* RandomFlightsDialog::buildHowManyFrame() {
    auto* fraAnzFlit = new QGroupBox(QStringLiteral("How many flights"), this);
    fraAnzFlit->setObjectName(QStringLiteral("fraAnzFlit"));
    optAnzFlitOne_ = new QRadioButton(QStringLiteral("Only one flight"), fraAnzFlit);
    optAnzFlitOne_->setObjectName(QStringLiteral("optAnzFlitOne"));
    optAnzFlitMore_ = new QRadioButton(QStringLiteral("Round trip"), fraAnzFlit);
    optAnzFlitMore_->setObjectName(QStringLiteral("optAnzFlitMore"));
    (context_.memory.RandomFlitHowMany == 1 ? optAnzFlitOne_ : optAnzFlitMore_)->setChecked(true);
    auto* options = new QVBoxLayout(fraAnzFlit);
    options->addWidget(optAnzFlitOne_);
    options->addWidget(optAnzFlitMore_);
    return fraAnzFlit;
}

// Changes just the boxes on screen. The tick flags of the services follow in draw(), so ticks
// changed without a draw are gone when the dialog closes.
void RandomFlightsDialog::tickAllServices(bool ticked) {
    for (int row = 0; row < lstFSrv_->count(); ++row)
        lstFSrv_->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// setListEnabled() leaves the city box alone, so it is switched here together with the list.
void RandomFlightsDialog::setResultEnabled(bool enabled) {
    setListEnabled(enabled);
    chkCity4Stop_->setEnabled(enabled);
}

// The remembered number must lie between 1 and the number of services: with 12 services, 12 means
// services[11], while 0 and 13 count as no draw. In that case the heading is emptied and the
// result part disabled.
void RandomFlightsDialog::showLastDraw() {
    const FlightDialogState& memory = context_.memory;
    const int service = memory.RandFlitFSrvIndex;
    if (memory.RandFlitCount() == 0 || service < 1 ||
        service > static_cast<int>(context_.services.size())) {
        lblFlitFSrv_->clear();
        setResultEnabled(false);
        return;
    }
    lblFlitFSrv_->setText(context_.services[static_cast<std::size_t>(service - 1)].displayText);
    showStoredDraw();
}

// Builds the rows from the stored result each time. Because setRows() replaces them all, a
// selection made before is lost when the city box is clicked.
void RandomFlightsDialog::showStoredDraw() {
    setRows(FlightListRows(context_.memory.RandFlitResult, stopoverCities()));
}

// Runs in a fixed order: check the ticks, forget the old draw, copy the ticks, draw, then show.
// The check comes first so that a click without ticks leaves the last draw in place.
void RandomFlightsDialog::draw() {
    std::vector<FSrvEntry>& services = context_.services;
    bool anyTicked = false;
    for (int row = 0; row < lstFSrv_->count(); ++row)
        anyTicked = anyTicked || lstFSrv_->item(row)->checkState() == Qt::Checked;
    if (!anyTicked) {
        showMessage(QStringLiteral("Select at least one flightservice"), MessageIcon::Exclamation);
        return;
    }
    FlightDialogState& memory = context_.memory;
    // Cleared before the new draw, so that a draw without flights does not leave the old flights
    // stored under the new service.
    memory.RandFlitFSrvIndex = 0;
    memory.RandFlitResult.clear();
    setResultEnabled(true);
    clearRows();
    // Must happen before DrawRandomFlights, which is given the services and knows nothing of the
    // list box. The second bound keeps the index inside the vector.
    for (int row = 0; row < lstFSrv_->count() && row < static_cast<int>(services.size()); ++row)
        services[static_cast<std::size_t>(row)].tick =
            lstFSrv_->item(row)->checkState() == Qt::Checked;
    const RandomFlightKind kind =
        optAnzFlitOne_->isChecked() ? RandomFlightKind::OneFlight : RandomFlightKind::RoundTrip;
    // Kept as the number of the kind. buildHowManyFrame() compares it with 1, so OneFlight has to
    // have that value for the choice to be shown again.
    memory.RandomFlitHowMany = static_cast<int>(kind);

    const FlightData& data = context_.data;
    const RandomDrawResult result =
        DrawRandomFlights(data.flights, services, kind, [] { return platform().nextRandom(); });
    memory.RandFlitFSrvIndex = result.serviceIndex;
    // serviceIndex counts from 1, so 3 means services[2]; it has to lie between 1 and the number
    // of services.
    const QString& serviceText =
        services[static_cast<std::size_t>(result.serviceIndex - 1)].displayText;
    lblFlitFSrv_->setText(serviceText);
    // The service is named although nothing was found. The message also becomes a single row with
    // an empty key, and the list is disabled so that this row cannot be picked as a flight.
    if (result.flights.empty()) {
        setResultEnabled(false);
        const QString message = (kind == RandomFlightKind::OneFlight
                                     ? QStringLiteral("No flights found for flightservice ")
                                     : QStringLiteral("No round trips found for flightservice ")) +
                                serviceText;
        setRows({FlightListRow{message, QString()}});
        showMessage(message, MessageIcon::Exclamation);
        return;
    }
    // Stored before it is shown, because showStoredDraw() takes its rows from the memory and not
    // from the local result.
    memory.RandFlitResult = RandomFlightRows(result.flights, data.destinations);
    showStoredDraw();
}
