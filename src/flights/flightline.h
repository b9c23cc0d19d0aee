#pragma once

#include <QString>
#include <span>
#include <vector>

class DestinationList;
struct FSrvEntry;
struct FlightLeg;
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

// The tool tip of a line on the map that one or more flights of one service share: for one
// flight its leg text; else the flight line and "Leg j/legs" of each flight (the first
// kMaxListedFlights, then "and n more"), then the flight service of the first.
inline constexpr int kMaxListedFlights = 10;
QString FlightLegsText(std::span<const FlightLeg> legs, const std::vector<FSrvEntry>& services,
                       const DestinationList& destinations);
