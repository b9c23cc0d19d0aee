#pragma once

#include <QString>
#include <vector>

class DestinationList;
struct FSrvEntry;
struct FlightRecord;

// The one-line text of a flight in the flight dialogs' lists:
//   number " - " departure " -> " stop " -> " … arrival
// where an airport that is one of the airline's destinations reads "city code", else the code
// alone. Departure and arrival always get their city; stopovers only when stopoverCities.
QString FormatFlightLine(const FlightRecord& flight, const DestinationList& destinations,
                         bool stopoverCities);

// The tool tip of leg `leg` of `legs` of a flight on the map: its flight line with every city,
// the display text of its flight service (the last entry with its code; the bare code when
// there is none), and "Leg j/legs".
QString FlightLegText(const FlightRecord& flight, int leg, int legs,
                      const std::vector<FSrvEntry>& services, const DestinationList& destinations);
