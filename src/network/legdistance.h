#pragma once

#include <QString>

class FlightDistances;
struct FlightRecord;

// "Distance: 7525 km (4063 nm)", the geodesic length of leg `leg` (1 … legs) of a flight, for
// the leg's tool tip; empty when an airport of the leg has no position.
QString LegDistanceText(const FlightDistances& distances, const FlightRecord& flight, int leg);
