/*
 * Turns entries of the Flights and popup menus into changes of the shared flight display state.
 * Fixed entries are wired at construction; load wires the per-service entries, so it has to run
 * once those exist. A handler passes the state to a flight display function, whose bool result
 * says whether the map must be redrawn, and hands that result to finish, which updates the menus
 * before the map. A confirmed dialog takes the same path through showSelection.
 */
#include "app/flightcommands.h"

#include <QAction>
#include <memory>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "dialogs/randomflightsdialog.h"
#include "dialogs/selectdestinationdialog.h"
#include "dialogs/selectflightsdialog.h"
#include "flights/flightline.h"
#include "map/mapwindow.h"
#include "network/legdistance.h"

namespace {

std::unique_ptr<FlightListDialog> MakeFlightDialog(FlightDialogKind kind, const DialogHost& host,
                                                   const FlightDialogContext& context,
                                                   QWidget* parent) {
    switch (kind) {
        case FlightDialogKind::RandomFlights:
            return std::make_unique<RandomFlightsDialog>(host, context, parent);
        case FlightDialogKind::SelectFlights:
            return std::make_unique<SelectFlightsDialog>(host, context, parent);
        // Leaves the switch for the return below it, so every path yields a dialog; a new kind
        // without its own case would also open the destination dialog.
        case FlightDialogKind::SelectDestination:
            break;
    }
    return std::make_unique<SelectDestinationDialog>(host, context, parent);
}

}  // namespace

FlightCommands::FlightCommands(MainWindow& window, ProgramState& state)
    : QObject(&window), window_(window), state_(state) {
    connectFixedEntries();
    // The lambda holds a reference to the program state itself, not to this object, so the state
    // has to outlive the map window's use of it. Tables and network are read at each call, so a
    // network set later is picked up without wiring again.
    window_.mapWindow().setLegText([&state = state_](const std::vector<FlightLeg>& legs) {
        QString text =
            FlightLegsText(legs, state.tables.flightServices, state.flightData.destinations);
        // The flights of one line fly between the same two airports: one distance for all.
        if (!legs.empty() && state.network) {
            const FlightLeg& first = legs.front();
            const QString distance =
                LegDistanceText(state.network->distances(), *first.flight, first.leg);
            if (!distance.isEmpty()) text += u'\n' + distance;
        }
        return text;
    });
}

void FlightCommands::connectFixedEntries() {
    const FlightMenuActions& menu = window_.actions().flit;
    const FlightMenuActions& popup = window_.actions().popFlit;
    const std::pair<QAction*, FlightOption> options[] = {
        {menu.aprt, FlightOption::Airports},    {menu.flNr, FlightOption::FlightNumbers},
        {menu.legNr, FlightOption::LegNumbers}, {menu.symb, FlightOption::AircraftSymbols},
        {menu.legend, FlightOption::Legend},
    };
    for (const auto& [entry, option] : options) {
        // A plain copy for the lambda, because C++ before C++20 does not let a structured binding
        // be captured.
        const FlightOption toggled = option;
        connect(entry, &QAction::triggered, this, [this, toggled] { toggleOption(toggled); });
    }
    connect(menu.none, &QAction::triggered, this, [this] {
        finish(ClearAllFlights(state_.flightDisplay, state_.tables.flightServices));
    });
    connect(menu.sele, &QAction::triggered, this, [this] {
        finish(ShowSelectedFlights(state_.flightDisplay, state_.tables.flightServices));
    });
    connect(menu.randFlit, &QAction::triggered, this,
            [this] { openDialog(FlightDialogKind::RandomFlights); });
    connect(menu.seleFlit, &QAction::triggered, this,
            [this] { openDialog(FlightDialogKind::SelectFlights); });
    connect(menu.seleDest, &QAction::triggered, this,
            [this] { openDialog(FlightDialogKind::SelectDestination); });

    // One member pointer picks the entry from both structs, so a popup entry cannot be tied to a
    // different command. The per-service entries are paired in load instead.
    for (QAction* FlightMenuActions::*entry :
         {&FlightMenuActions::aprt, &FlightMenuActions::flNr, &FlightMenuActions::legNr,
          &FlightMenuActions::symb, &FlightMenuActions::legend, &FlightMenuActions::none,
          &FlightMenuActions::sele, &FlightMenuActions::randFlit, &FlightMenuActions::seleFlit,
          &FlightMenuActions::seleDest})
        connectTwins(popup.*entry, menu.*entry);
}

void FlightCommands::connectTwins(QAction* popup, QAction* menu) {
    connect(popup, &QAction::triggered, menu, &QAction::trigger);
}

// Must run only once: a second call would connect the service entries again, and one click would
// then run the command twice.
void FlightCommands::load() {
    const FlightMenuActions& menu = window_.actions().flit;
    const FlightMenuActions& popup = window_.actions().popFlit;
    FlightDisplayOptions& options = state_.flightDisplay.options;
    options.showAirports = menu.aprt->isChecked();
    options.showFlightNumbers = menu.flNr->isChecked();
    options.showLegNumbers = menu.legNr->isChecked();
    options.showAircraftSymbols = menu.symb->isChecked();
    options.showLegend = menu.legend->isChecked();

    for (std::size_t i = 0; i < menu.fsrv.size(); ++i) {
        // Position in the menu identifies the entry: 0 is the entry for all flights, 1 the first
        // service. Each lambda keeps its own copy.
        const int index = static_cast<int>(i);
        connect(menu.fsrv[i], &QAction::triggered, this, [this, index] {
            finish(FlightServiceEntry(state_.flightDisplay, state_.tables.flightServices, index));
        });
        if (i < popup.fsrv.size()) connectTwins(popup.fsrv[i], menu.fsrv[i]);
    }
    // Brings the popup's marks into line with the options just read and the services' flags.
    showState();
}

void FlightCommands::toggleOption(FlightOption option) {
    finish(ToggleFlightOption(state_.flightDisplay, option));
}

void FlightCommands::openDialog(FlightDialogKind kind) {
    // Reset first, so a cancelled dialog does not leave the true of an earlier confirmed one.
    state_.DialogOK = false;
    QStringList keys;
    {
        const FlightDialogContext context{state_.flightData, state_.tables.flightServices,
                                          state_.flights};
        // Declared after the context, so it is destroyed before it. The block ends the dialog's
        // life before the map is redrawn; only the keys leave it.
        std::unique_ptr<FlightListDialog> dialog =
            MakeFlightDialog(kind, window_.dialogHost(), context, &window_);
        if (dialog->exec() == QDialog::Accepted) {
            state_.DialogOK = true;
            keys = dialog->selectedKeys();
        }
    }
    // A cancelled dialog ends here: the display state, the menus and the map stay as they were,
    // and no signal is sent.
    if (!state_.DialogOK) return;
    showSelection(std::move(keys));
}

void FlightCommands::showSelection(QStringList keys) {
    finish(ConfirmFlightSelection(state_.flightDisplay, state_.tables.flightServices,
                                  std::move(keys)));
}

void FlightCommands::showService(int index) {
    finish(ShowFlightService(state_.flightDisplay, state_.tables.flightServices, index));
}

// The menus are refreshed even without a redraw, since a click has already flipped a checkable
// entry's mark and the stored state decides what it should show. Without a redraw there is no
// signal either.
void FlightCommands::finish(bool redraw) {
    showState();
    if (!redraw) return;
    window_.redrawMap();
    emit shownFlightsChanged();
}

// Setting a mark from code emits toggled, not triggered, so the handlers connected here do not run
// again.
void FlightCommands::showState() {
    const FlightDisplayState& display = state_.flightDisplay;
    const std::vector<FSrvEntry>& services = state_.tables.flightServices;
    for (const FlightMenuActions* flights : {&window_.actions().flit, &window_.actions().popFlit}) {
        flights->aprt->setChecked(display.options.showAirports);
        flights->flNr->setChecked(display.options.showFlightNumbers);
        flights->legNr->setChecked(display.options.showLegNumbers);
        flights->symb->setChecked(display.options.showAircraftSymbols);
        flights->legend->setChecked(display.options.showLegend);
        flights->sele->setEnabled(display.selectedAvailable);
        // Entry i shows service i - 1: with three services, entries 1 to 3 read services 0 to 2.
        // Entry 0 has no service and is skipped; an empty entry list or service list ends the loop
        // at once.
        for (std::size_t i = 1; i < flights->fsrv.size() && i <= services.size(); ++i)
            flights->fsrv[i]->setChecked(services[i - 1].show);
    }
}
