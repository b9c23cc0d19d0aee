#pragma once

#include <vector>

#include "data/referencetables.h"

class FlightTable;
struct FlightDisplayState;
struct FlightRecord;

// The flights the map shows now, each once: those of every flagged service in the order of
// the service list, or the selected flights in their order (a key without a flight is
// skipped).
std::vector<const FlightRecord*> ShownFlights(const FlightDisplayState& display,
                                              const std::vector<FSrvEntry>& services,
                                              const FlightTable& table);
