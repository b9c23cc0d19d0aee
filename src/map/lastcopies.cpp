/*
 * Finds, for each leg and route airport of a redraw, the copy that is drawn last. The constructor
 * runs through the flights in drawing order and overwrites the entry under each key; the two
 * queries rebuild the key and compare the stored copy with the one asked about. The routes,
 * flights and airport records are referred to, not copied, so they must outlive this object
 * unchanged.
 */
#include "map/lastcopies.h"

#include <functional>

#include "map/airporttable.h"

LastCopies::LastCopies(const std::vector<std::optional<FlightRoute>>& routes,
                       const std::vector<ShownFlight>& flights, const std::vector<bool>& shifted,
                       const AirportTable& destinations, bool legs)
    : routes_(routes),
      flights_(flights),
      firstDestination_(destinations.records().data()),
      lastAirport_(2 * destinations.size()) {
    // In drawing order, so that each key ends up with its last copy.
    for (std::uint32_t i = 0; i < routes.size(); ++i) {
        const std::optional<FlightRoute>& route = routes[i];
        if (!route) continue;
        for (std::uint16_t pass = 0; pass < (shifted[i] ? 2 : 1); ++pass) {
            for (std::uint16_t place = 0; place < route->count; ++place) {
                const Copy copy{i, place, pass};
                // Place 0 ends no leg, and legKey reads the airport at place - 1.
                if (legs && place > 0) lastLeg_[legKey(*route, copy, flights[i].color)] = copy;
                lastAirport_[airportSlot(*route, copy)] = copy;
            }
        }
    }
}

bool LastCopies::isLastLeg(const Copy& leg) const {
    // Without legs the map is empty and the answer is false. The flight must have a route, as it
    // is dereferenced unchecked.
    const auto found = lastLeg_.find(legKey(*routes_[leg.flight], leg, flights_[leg.flight].color));
    return found != lastLeg_.end() && found->second == leg;
}

bool LastCopies::isLastAirport(const Copy& airport) const {
    return lastAirport_[airportSlot(*routes_[airport.flight], airport)] == airport;
}

LastCopies::LegKey LastCopies::legKey(const FlightRoute& route, const Copy& leg, Rgb color) const {
    const auto index = [&](int place) {
        return std::uint32_t(route.airports[std::size_t(place)] - firstDestination_);
    };
    return LegKey{index(leg.place - 1), index(leg.place), color.red,
                  color.green,          color.blue,       leg.pass};
}

std::size_t LastCopies::LegKeyHash::operator()(const LegKey& key) const {
    const std::uint64_t airports = std::uint64_t(key.from) << 32 | key.to;
    // The cast to 16 unsigned bits keeps a negative colour part from spreading its sign over the
    // neighbouring fields.
    const std::uint64_t rest = std::uint64_t(std::uint16_t(key.red)) << 48 |
                               std::uint64_t(std::uint16_t(key.green)) << 32 |
                               std::uint64_t(std::uint16_t(key.blue)) << 16 | key.pass;
    return std::hash<std::uint64_t>()(airports * 0x9e3779b97f4a7c15ull ^ rest);
}

std::size_t LastCopies::airportSlot(const FlightRoute& route, const Copy& airport) const {
    // Destination 7 has slot 14 for pass 0 and slot 15 for pass 1.
    return 2 * std::size_t(route.airports[airport.place] - firstDestination_) + airport.pass;
}
