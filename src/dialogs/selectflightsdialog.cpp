/*
 * Lets the user pick a flight service in a combo box and fills the inherited flight list to match.
 * The constructor builds the widgets, restores the remembered entry and fills the list before it
 * connects any signal. After that a change of service or a click on the city check box runs
 * buildList again, which also writes the current entry back to context_.memory, so the choice is
 * kept even when the dialog is aborted.
 */
#include "dialogs/selectflightsdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/flighttable.h"
#include "dialogs/flightlistmodel.h"
#include "flights/flightdialogstate.h"

SelectFlightsDialog::SelectFlightsDialog(const DialogHost& host, const FlightDialogContext& context,
                                         QWidget* parent)
    : FlightListDialog(host, keys::Windows::SelectFlight, context, QStringLiteral("Select &none"),
                       parent) {
    setObjectName(QStringLiteral("frmSeleFlit"));
    setWindowTitle(QStringLiteral("Select flight(s)"));

    auto* lblFSrv = new QLabel(QStringLiteral("Select a flightservice"), this);
    lblFSrv->setObjectName(QStringLiteral("lblFSrv"));
    cboFSrv_ = new QComboBox(this);
    cboFSrv_->setObjectName(QStringLiteral("cboFSrv"));
    // This item takes index 0, so service i of the list sits at combo index i. buildList and
    // showServiceColour rely on that shift by one.
    cboFSrv_->addItem(QStringLiteral("< All Flightservices >"));
    for (const FSrvEntry& service : context_.services) cboFSrv_->addItem(service.displayText);
    lblFSrv->setBuddy(cboFSrv_);

    shpFSrv_ = new QFrame(this);
    shpFSrv_->setObjectName(QStringLiteral("shpFSrv"));
    shpFSrv_->setFixedHeight(6);
    // Without this the frame would not paint the palette's Window colour that showServiceColour
    // sets.
    shpFSrv_->setAutoFillBackground(true);
    // The bar keeps its place when hidden, so the list does not jump.
    QSizePolicy keepPlace = shpFSrv_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    shpFSrv_->setSizePolicy(keepPlace);

    auto* lblFlit = new QLabel(QStringLiteral("Select one or more flights"), this);
    lblFlit->setObjectName(QStringLiteral("lblFlit"));
    lblFlit->setBuddy(lstFlit_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblFSrv);
    layout->addWidget(cboFSrv_);
    layout->addWidget(shpFSrv_);
    layout->addSpacing(6);
    layout->addWidget(lblFlit);
    addFlightListPart(*layout);
    cmdDisp_->setDefault(true);
    orderFocus({cboFSrv_});

    int entry = context_.memory.SeleFlitFSrvIndex;
    // A remembered entry beyond the list falls back to all services: with three services the count
    // is 4, so 3 is kept and 4 becomes 0.
    if (entry < 0 || entry >= cboFSrv_->count()) entry = 0;
    cboFSrv_->setCurrentIndex(entry);
    // Called directly because the signal is not connected yet, and selecting index 0 again would
    // emit none.
    buildList();
    connect(cboFSrv_, &QComboBox::currentIndexChanged, this, &SelectFlightsDialog::buildList);
    connect(chkCity4Stop_, &QCheckBox::clicked, this, &SelectFlightsDialog::buildList);
}

void SelectFlightsDialog::buildList() {
    const int entry = cboFSrv_->currentIndex();
    showServiceColour(entry);
    context_.memory.SeleFlitFSrvIndex = entry;
    const FlightData& data = context_.data;
    setRows(FlightListRows(ServiceFlights(data.flights, context_.services, entry),
                           data.destinations, stopoverCities()));
}

void SelectFlightsDialog::showServiceColour(int entry) {
    if (entry < 1) {
        shpFSrv_->hide();
        return;
    }
    // Entry 1 is services[0]; entry 0 has no colour of its own and has already returned.
    const Rgb rgb = context_.services[static_cast<std::size_t>(entry - 1)].rgb;
    QPalette palette = shpFSrv_->palette();
    palette.setColor(QPalette::Window, QColor(rgb.red, rgb.green, rgb.blue));
    shpFSrv_->setPalette(palette);
    shpFSrv_->show();
}
