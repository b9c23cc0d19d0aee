/*
 * Draws in two stages: a ticked service, then a flight or a round trip among that service's
 * flights. Both stages turn a random number into a position from 1 with ChooseAmong. Round trips
 * are found by one pass over the flights in index order and kept as position and length, which the
 * draw turns into pointers into the flight table.
 */
#include "flights/randomdraw.h"

#include <algorithm>
#include <cmath>

#include "data/flighttable.h"

namespace {

// The chain of the round-trip scan.
struct Chain {
    bool open = false;
    // Both pointers refer to airport codes inside the scanned flights and are read only while open
    // is true.
    const QString* start = nullptr;
    const QString* end = nullptr;
    std::size_t first = 0;
    std::size_t legs = 0;
};

int ChooseService(const std::vector<FSrvEntry>& services, const std::function<double()>& random) {
    const int ticked = static_cast<int>(
        std::count_if(services.begin(), services.end(), [](const FSrvEntry& s) { return s.tick; }));
    if (ticked == 0) return 0;
    const int k = ChooseAmong(ticked, random());
    int count = 0;
    for (std::size_t i = 0; i < services.size(); ++i) {
        // Counts ticked services only: with services 2, 4 and 5 ticked and k = 2, the result is 4.
        if (services[i].tick && ++count == k) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::vector<const FlightRecord*> Pointers(std::span<const FlightRecord> flights) {
    std::vector<const FlightRecord*> pointers;
    pointers.reserve(flights.size());
    for (const FlightRecord& flight : flights) pointers.push_back(&flight);
    return pointers;
}

}  // namespace

int ChooseAmong(int n, double r) {
    // With n = 3 and r = 0.5 this is floor(2.5) = 2.
    const float k = std::floor(static_cast<float>(n) * static_cast<float>(r) + 1.0f);
    // A number just below 1 rounds to 1 in single precision, which would give n + 1.
    return std::clamp(static_cast<int>(k), 1, std::max(n, 1));
}

std::vector<RoundTrip> ScanRoundTrips(std::span<const FlightRecord> flights) {
    std::vector<RoundTrip> trips;
    Chain chain;
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const FlightRecord& flight = flights[i];
        if (flight.departure == flight.arrival) {
            trips.push_back(RoundTrip{i, 1});
            // A flight back to its own airport also ends a chain in progress, whose legs are then
            // dropped.
            chain.open = false;
        } else if (chain.open && flight.departure == *chain.end) {
            if (flight.arrival == *chain.start) {
                trips.push_back(RoundTrip{chain.first, chain.legs + 1});
                // Closing the chain keeps the trips apart: no flight belongs to two of them.
                chain.open = false;
            } else {
                chain.end = &flight.arrival;
                ++chain.legs;
            }
        } else {
            // The flight that breaks a chain is tried as the first leg of a new one. A-B, C-D, D-C
            // drops the first flight and gives the trip {1, 2}: first position 1, two legs.
            chain = Chain{true, &flight.departure, &flight.arrival, i, 1};
        }
    }
    return trips;
}

RandomDrawResult DrawRandomFlights(const FlightTable& table, const std::vector<FSrvEntry>& services,
                                   RandomFlightKind kind, const std::function<double()>& random) {
    RandomDrawResult result;
    result.serviceIndex = ChooseService(services, random);
    if (result.serviceIndex == 0) return result;
    const std::span<const FlightRecord> flights =
        table.ofService(services[static_cast<std::size_t>(result.serviceIndex - 1)].code);

    if (kind == RandomFlightKind::OneFlight) {
        // The service index stays set, which tells a service without flights from a draw with no
        // service ticked.
        if (flights.empty()) return result;
        const int k = ChooseAmong(static_cast<int>(flights.size()), random());
        result.flights = Pointers(flights.subspan(static_cast<std::size_t>(k - 1), 1));
        return result;
    }
    const std::vector<RoundTrip> trips = ScanRoundTrips(flights);
    if (trips.empty()) return result;
    const RoundTrip& trip =
        trips[static_cast<std::size_t>(ChooseAmong(static_cast<int>(trips.size()), random()) - 1)];
    result.flights = Pointers(flights.subspan(trip.first, trip.legs));
    return result;
}
