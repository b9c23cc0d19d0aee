#pragma once

#include <QString>

class DestinationList;
struct FlightRecord;

// The one-line text of a flight in the flight dialogs' lists:
//   number " - " departure " -> " stop " -> " … arrival
// where an airport that is one of the airline's destinations reads "city code", else the code
// alone. Departure and arrival always get their city; stopovers only when stopoverCities.
QString FormatFlightLine(const FlightRecord& flight, const DestinationList& destinations,
                         bool stopoverCities);
