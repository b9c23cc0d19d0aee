#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "data/referencetables.h"
#include "flights/flightdialogstate.h"

class FlightTable;
struct FlightRecord;

// The draw of the "Random flight(s)" dialog: a ticked flight service at random, then one of
// its flights or one of its round trips at random.

// A choice among n candidates (n >= 1) for a random number r in [0, 1): k = Int(n × r + 1),
// computed in single precision, 1..n.
int ChooseAmong(int n, double r);

// A run of consecutive flights of one service (in index order) in which each leaves where
// the one before arrived and the last arrives where the first left, or one flight that
// arrives where it leaves.
struct RoundTrip {
    std::size_t first = 0;  // position in the scanned flights
    std::size_t legs = 0;
};

// The round trips of one service's flights, in the order the scan completes them. A chain is
// abandoned at the first flight that does not continue it, and that flight opens the next.
std::vector<RoundTrip> ScanRoundTrips(std::span<const FlightRecord> flights);

struct RandomDrawResult {
    int serviceIndex = 0;                      // the drawn service, 1..n; 0 when none ticked
    std::vector<const FlightRecord*> flights;  // empty: the service has no candidate
};

// Draws with the tick flags of services; one random number for the service, one more for the
// flight or round trip when the service has candidates, none when no service is ticked.
RandomDrawResult DrawRandomFlights(const FlightTable& table, const std::vector<FSrvEntry>& services,
                                   RandomFlightKind kind, const std::function<double()>& random);
