/*
 * Changes which flights the map shows and how they are labelled, and reports through the return
 * value whether a redraw is needed. The service commands work on two things together: the show
 * flags in the service list and the mode ShowFSrvFlit. Commands that set a show flag also switch
 * to service mode, and the switch to the selection clears the flags, so no flag stays set while
 * the selection is shown.
 */
#include "flights/flightdisplay.h"

namespace {

bool& OptionFlag(FlightDisplayOptions& options, FlightOption option) {
    switch (option) {
        case FlightOption::Airports:
            return options.showAirports;
        case FlightOption::FlightNumbers:
            return options.showFlightNumbers;
        case FlightOption::LegNumbers:
            return options.showLegNumbers;
        case FlightOption::AircraftSymbols:
            return options.showAircraftSymbols;
        case FlightOption::Legend:
            break;
    }
    // Legend leaves the switch by its break and is answered here, so a reference is returned on
    // every path.
    return options.showLegend;
}

// Sets every show flag to on; true when any flag changed.
bool SetAllShowFlags(std::vector<FSrvEntry>& services, bool on) {
    bool changed = false;
    for (FSrvEntry& service : services) {
        if (service.show == on) continue;
        service.show = on;
        changed = true;
    }
    return changed;
}

}  // namespace

bool ToggleFlightOption(FlightDisplayState& state, FlightOption option) {
    bool& flag = OptionFlag(state.options, option);
    flag = !flag;
    return true;
}

bool ClearAllFlights(FlightDisplayState& state, std::vector<FSrvEntry>& services) {
    const bool changed = SetAllShowFlags(services, false);
    // Unchanged flags alone are no reason to skip the redraw: while the selection is shown they
    // are already clear, yet the change of mode empties the map.
    if (!changed && state.ShowFSrvFlit) return false;
    state.ShowFSrvFlit = true;
    return true;
}

bool ShowSelectedFlights(FlightDisplayState& state, std::vector<FSrvEntry>& services) {
    SetAllShowFlags(services, false);
    state.ShowFSrvFlit = false;
    return true;
}

bool ShowAllFlights(FlightDisplayState& state, std::vector<FSrvEntry>& services) {
    const bool changed = SetAllShowFlags(services, true);
    if (!changed && state.ShowFSrvFlit) return false;
    state.ShowFSrvFlit = true;
    return true;
}

bool ToggleFlightService(FlightDisplayState& state, std::vector<FSrvEntry>& services, int index) {
    // Indices count from 1: with three services, 3 reaches services[2], while 0 and 4 are refused
    // before anything changes.
    if (index < 1 || index > static_cast<int>(services.size())) return false;
    FSrvEntry& service = services[static_cast<std::size_t>(index - 1)];
    service.show = !service.show;
    // Coming from the selection, where the flags are clear, the toggle leaves just this service
    // shown.
    state.ShowFSrvFlit = true;
    return true;
}

bool ShowFlightService(FlightDisplayState& state, std::vector<FSrvEntry>& services, int index) {
    if (index < 1 || index > static_cast<int>(services.size())) return false;
    FSrvEntry& service = services[static_cast<std::size_t>(index - 1)];
    if (service.show && state.ShowFSrvFlit) return false;
    service.show = true;
    state.ShowFSrvFlit = true;
    return true;
}

bool FlightServiceEntry(FlightDisplayState& state, std::vector<FSrvEntry>& services, int index) {
    return index == 0 ? ShowAllFlights(state, services)
                      : ToggleFlightService(state, services, index);
}

bool ConfirmFlightSelection(FlightDisplayState& state, std::vector<FSrvEntry>& services,
                            QStringList keys) {
    // Must run before the move below, which gives the list away to the state.
    LimitToMaxFlights(keys);
    state.SeleFlitList = std::move(keys);
    state.selectedAvailable = true;
    return ShowSelectedFlights(state, services);
}

bool LimitToMaxFlights(QStringList& keys) {
    // Exactly 32767 keys pass untouched; of 32768 the last is dropped.
    if (keys.size() <= kMaxFlightCount) return false;
    keys.resize(kMaxFlightCount);
    return true;
}
