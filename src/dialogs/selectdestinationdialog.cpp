/*
 * Finds the flights that use a chosen airport in the ticked roles and lists them for selection.
 * The constructor restores the choices of the last search from the shared memory before it
 * connects the controls. search reads the controls, stores them in that memory and fills the list,
 * while discardResult empties and disables the list as soon as the airport or a role changes, so
 * that a result does not outlive its criteria. The enabled state of the list thus also tells
 * whether a result is on show, and cityNamesClicked relies on it.
 */
#include "dialogs/selectdestinationdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/flighttable.h"
#include "flights/destinationsearch.h"
#include "flights/flightdialogstate.h"
#include "flights/flightdisplay.h"
#include "platform/platform.h"

namespace {

// The tick is set before the caller can connect to the box, so restoring it triggers no handler.
QCheckBox* NamedCheckBox(const QString& caption, const QString& name, bool checked,
                         QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

}  // namespace

SelectDestinationDialog::SelectDestinationDialog(const DialogHost& host,
                                                 const FlightDialogContext& context,
                                                 QWidget* parent)
    : FlightListDialog(host, keys::Windows::SelectDestination, context,
                       QStringLiteral("Select &none"), parent) {
    setObjectName(QStringLiteral("frmSeleDest"));
    setWindowTitle(QStringLiteral("Select destination"));

    auto* layout = new QVBoxLayout(this);
    buildAirportPart(*layout);
    auto* lblFlit = new QLabel(QStringLiteral("Select one or more flights"), this);
    lblFlit->setObjectName(QStringLiteral("lblFlit"));
    lblFlit->setBuddy(lstFlit_);
    lblFlitFound_ = new QLabel(this);
    lblFlitFound_->setObjectName(QStringLiteral("lblFlitFound"));
    auto* listHeading = new QHBoxLayout;
    listHeading->addWidget(lblFlit);
    listHeading->addWidget(lblFlitFound_);
    listHeading->addStretch(1);
    layout->addSpacing(6);
    layout->addLayout(listHeading);
    addFlightListPart(*layout);
    orderFocus({cboDest_, chkIsDest_, chkIsStop_, chkIsArr_, cmdSearch_});

    const FlightDialogState& memory = context_.memory;
    // The remembered position is used only if it fits the present entries: with 50 of them, 0 to
    // 49 pass, while -1 or 50 leaves the box on its first entry.
    if (memory.SeleDestAprtIndex >= 0 && memory.SeleDestAprtIndex < cboDest_->count())
        cboDest_->setCurrentIndex(memory.SeleDestAprtIndex);
    // Called directly for the starting state, because the signals that lead to it later are
    // connected only below.
    discardResult();
    connect(cboDest_, &QComboBox::currentIndexChanged, this,
            &SelectDestinationDialog::discardResult);
    for (QCheckBox* role : {chkIsDest_, chkIsStop_, chkIsArr_})
        connect(role, &QCheckBox::toggled, this, &SelectDestinationDialog::discardResult);
    // clicked reports the user's action only; toggled would also fire when code changes the tick,
    // and could start a search.
    connect(chkCity4Stop_, &QCheckBox::clicked, this, &SelectDestinationDialog::cityNamesClicked);
}

void SelectDestinationDialog::buildAirportPart(QBoxLayout& layout) {
    auto* lblDest = new QLabel(QStringLiteral("Select a destination"), this);
    lblDest->setObjectName(QStringLiteral("lblDest"));
    cboDest_ = new QComboBox(this);
    cboDest_->setObjectName(QStringLiteral("cboDest"));
    // Each entry keeps its airport code, as the hidden list lstDest did.
    for (const DestinationName& destination : context_.data.destinations.entries()) {
        // The caption reads "code - name (city)"; search takes the code from the item data and
        // does not parse the caption.
        cboDest_->addItem(destination.code + QStringLiteral(" - ") + destination.name +
                              QStringLiteral(" (") + destination.city + u')',
                          destination.code);
    }
    cboDest_->setMaxVisibleItems(20);
    lblDest->setBuddy(cboDest_);

    const FlightDialogState& memory = context_.memory;
    auto* lblIs = new QLabel(QStringLiteral("Type of airport"), this);
    lblIs->setObjectName(QStringLiteral("lblIs"));
    chkIsDest_ = NamedCheckBox(QStringLiteral("Originate airport"), QStringLiteral("chkIsDest"),
                               memory.SeleDestCheckDest, this);
    chkIsStop_ = NamedCheckBox(QStringLiteral("Stopover airport"), QStringLiteral("chkIsStop"),
                               memory.SeleDestCheckStop, this);
    chkIsArr_ = NamedCheckBox(QStringLiteral("Destination airport"), QStringLiteral("chkIsArr"),
                              memory.SeleDestCheckArr, this);
    auto* roles = new QHBoxLayout;
    roles->addWidget(chkIsDest_);
    roles->addWidget(chkIsStop_);
    roles->addWidget(chkIsArr_);
    roles->addStretch(1);

    cmdSearch_ = NamedButton(QStringLiteral("Search all flights with the specified airport"),
                             QStringLiteral("cmdSearch"), this);
    connect(cmdSearch_, &QPushButton::clicked, this, &SelectDestinationDialog::search);
    // Enter searches; once flights are found the focus is on Display, which Enter then presses.
    cmdSearch_->setDefault(true);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(cmdSearch_);
    searchRow->addStretch(1);

    layout.addWidget(lblDest);
    layout.addWidget(cboDest_);
    layout.addSpacing(6);
    layout.addWidget(lblIs);
    layout.addLayout(roles);
    layout.addLayout(searchRow);
}

// Also run by search before each query, so a search without hits leaves an empty, disabled list
// instead of the previous flights.
void SelectDestinationDialog::discardResult() {
    clearRows();
    lblFlitFound_->clear();
    setListEnabled(false);
}

void SelectDestinationDialog::search() {
    const AirportRoles roles{chkIsDest_->isChecked(), chkIsStop_->isChecked(),
                             chkIsArr_->isChecked()};
    // This check stands before the memory is written, so a refused search leaves the remembered
    // choices as they were.
    if (!roles.any()) {
        showMessage(QStringLiteral("Select at least one type of airport"),
                    MessageIcon::Exclamation);
        chkIsDest_->setFocus();
        return;
    }
    // Stored before the query, so the choices are remembered even when no flight is found. Changes
    // that are not followed by a search are not stored here.
    FlightDialogState& memory = context_.memory;
    memory.SeleDestCheckDest = roles.originate;
    memory.SeleDestCheckStop = roles.stopover;
    memory.SeleDestCheckArr = roles.destination;
    memory.SeleDestAprtIndex = cboDest_->currentIndex();
    const QString code = cboDest_->currentData().toString();
    discardResult();

    const FlightData& data = context_.data;
    // An index below 0 means that no airport is selected; the empty result then takes the same
    // path as a search without hits.
    DestinationSearchResult found = cboDest_->currentIndex() < 0
                                        ? DestinationSearchResult{}
                                        : SearchDestinationFlights(data.flights, context_.services,
                                                                   code, roles, kMaxFlightCount);
    if (found.flights.empty()) {
        showMessage(QStringLiteral("No flights found with the specified airport"),
                    MessageIcon::Information);
        return;
    }
    // A cut-off result is still listed after the notice. The text spells the limit out while the
    // search takes it from kMaxFlightCount, so a change of the constant needs a change here.
    if (found.truncated) {
        showMessage(QStringLiteral("More than 32,767 flights found with the specified airport. "
                                   "Only the first 32,767 of them are listed."),
                    MessageIcon::Information);
    }
    // The rows are built with the stopoverCities() setting of this moment; a later change of it
    // shows only once they are built again.
    setRows(FlightListRows(found.flights, data.destinations, stopoverCities()));
    setListEnabled(true);
    lblFlitFound_->setText(FlightsFoundText(static_cast<int>(found.flights.size())));
    // Comes after the enabling, since a disabled widget does not take the focus.
    cmdDisp_->setFocus();
}

void SelectDestinationDialog::cityNamesClicked() {
    // Repeats the whole search to rebuild the rows, so the notice about a cut-off result can
    // appear again. With the list disabled there is nothing to rebuild, and the next search reads
    // the setting anyway.
    if (lstFlit_->isEnabled()) search();
}
