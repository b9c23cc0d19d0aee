#pragma once

#include <QStringList>
#include <vector>

#include "data/referencetables.h"

// Which flights the map shows and how they are labelled, and the commands of the Flights
// menu that change it. Each command returns whether the map must be redrawn; a command that
// changes nothing asks for no redraw, except where the menu always redraws.

// The largest selection or search result (a 16-bit signed count).
inline constexpr int kMaxFlightCount = 32767;

struct FlightDisplayOptions {
    bool showAirports = true;          // mnuFlitAprt
    bool showFlightNumbers = true;     // mnuFlitFlNr
    bool showLegNumbers = false;       // mnuFlitLegNr
    bool showAircraftSymbols = false;  // mnuFlitSymb
    bool showLegend = false;           // mnuFlitLegend: the service legend on the map
    friend bool operator==(const FlightDisplayOptions&, const FlightDisplayOptions&) = default;
};

enum class FlightOption { Airports, FlightNumbers, LegNumbers, AircraftSymbols, Legend };

// The per-service show flags are the show fields of the flight-service list.
struct FlightDisplayState {
    FlightDisplayOptions options;
    // True: the flights of every service whose show flag is set. False: the selected flights;
    // then every show flag is clear.
    bool ShowFSrvFlit = true;
    // Flight keys (Flit_2015) in the order of the dialog's list; replaced only as a whole by
    // a confirmed flight dialog.
    QStringList SeleFlitList;
    // "Show selected flights" is offered once a flight dialog has been confirmed.
    bool selectedAvailable = false;

    int SeleFlitCount() const { return static_cast<int>(SeleFlitList.size()); }
};

// Inverts one option; always redraws.
bool ToggleFlightOption(FlightDisplayState& state, FlightOption option);
// Clears every show flag and shows service flights (so no flights); redraws unless every flag
// was already clear in that mode. The selection is kept for "Show selected flights".
bool ClearAllFlights(FlightDisplayState& state, std::vector<FSrvEntry>& services);
// Clears every show flag and shows the selection; always redraws.
bool ShowSelectedFlights(FlightDisplayState& state, std::vector<FSrvEntry>& services);
// Sets every show flag and shows service flights; redraws unless all were already set in
// that mode.
bool ShowAllFlights(FlightDisplayState& state, std::vector<FSrvEntry>& services);
// Inverts the show flag of service index (1..n) and shows service flights; always redraws.
// An index outside the list changes nothing.
bool ToggleFlightService(FlightDisplayState& state, std::vector<FSrvEntry>& services, int index);
// Sets the show flag of service index (1..n) and shows service flights; redraws unless it was
// already shown in that mode. An index outside the list changes nothing.
bool ShowFlightService(FlightDisplayState& state, std::vector<FSrvEntry>& services, int index);
// The entry array of the Flights menu: item 0 "Show all flights", item i service i.
bool FlightServiceEntry(FlightDisplayState& state, std::vector<FSrvEntry>& services, int index);
// A confirmed flight dialog: the selection replaced by keys, "Show selected flights" offered,
// every show flag cleared, the selection shown; always redraws.
bool ConfirmFlightSelection(FlightDisplayState& state, std::vector<FSrvEntry>& services,
                            QStringList keys);

// Keeps at most kMaxFlightCount entries (the first ones); true when some were dropped.
bool LimitToMaxFlights(QStringList& keys);
