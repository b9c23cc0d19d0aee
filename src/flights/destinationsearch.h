#pragma once

#include <QString>
#include <vector>

#include "data/referencetables.h"

class FlightTable;
struct FlightRecord;

// The search of the "Select destination" dialog: every flight of every flight service in
// which one airport plays at least one of the chosen roles.

struct AirportRoles {
    bool originate = true;    // chkIsDest: the departure
    bool stopover = true;     // chkIsStop: one of the stopovers
    bool destination = true;  // chkIsArr: the arrival
    bool any() const { return originate || stopover || destination; }
};

// Codes compare as exact, case-sensitive text.
bool FlightUsesAirport(const FlightRecord& flight, const QString& code, const AirportRoles& roles);

struct DestinationSearchResult {
    std::vector<const FlightRecord*> flights;  // at most limit
    bool truncated = false;                    // more were found than limit
};

// Flights grouped by service in the order of the flight-service list, within a service in
// index order; each flight at most once per service of the list.
DestinationSearchResult SearchDestinationFlights(const FlightTable& table,
                                                 const std::vector<FSrvEntry>& services,
                                                 const QString& code, const AirportRoles& roles,
                                                 int limit);

// "(1 flight found)", "(12 flights found)".
QString FlightsFoundText(int count);
