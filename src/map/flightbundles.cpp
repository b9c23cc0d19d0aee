/*
 * Turns flights into airport routes and gathers the legs that several flights share into bundles,
 * one per service and unordered pair of airports. Routes come first: the bundling reads them by
 * the same index as the shown flights and passes over an empty one. Bundles are then filled,
 * sorted and given their slots, from which the sideways offset of each line follows. Airports and
 * flights are held as pointers, so their tables must outlive the results.
 */
#include "map/flightbundles.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

#include "data/flighttable.h"
#include "map/airporttable.h"

std::optional<FlightRoute> RouteOf(const FlightRecord& flight, const AirportTable& destinations) {
    FlightRoute route;
    const auto add = [&](const QString& code) {
        const AirportRecord* airport = destinations.find(code);
        // An unknown code and a thirteenth airport both fail here, and either one voids the whole
        // route rather than shortening it.
        if (!airport || route.count == kMaxRouteAirports) return false;
        route.airports[std::size_t(route.count++)] = airport;
        return true;
    };
    if (!add(flight.departure)) return std::nullopt;
    for (const QString& stop : flight.stops) {
        if (!add(stop)) return std::nullopt;
    }
    if (!add(flight.arrival)) return std::nullopt;
    return route;
}

int LegBundle::distinctFlights() const {
    int count = 0;
    const FlightRecord* last = nullptr;
    for (const FlightLeg& leg : flights) {
        // Compares neighbours only, so legs of one record must be adjacent, as the sort in
        // BundleSharedLegs leaves them. Legs 1 and 2 of a flight A-B-A count once.
        count += leg.flight != last ? 1 : 0;
        last = leg.flight;
    }
    return count;
}

namespace {

using AirportPair = std::pair<const AirportRecord*, const AirportRecord*>;

// The same pair whichever way the leg is flown.
AirportPair PairOf(const AirportRecord* a, const AirportRecord* b) {
    // std::less gives a total order even for pointers into different arrays, which a plain < does
    // not promise.
    return std::less<const AirportRecord*>()(a, b) ? AirportPair{a, b} : AirportPair{b, a};
}

// The bundles of each pair get their places in the order of their services.
void AssignSlots(std::vector<LegBundle>& bundles) {
    // Holds pointers into bundles, so the vector must not grow or be reordered while they are in
    // use.
    std::map<AirportPair, std::vector<LegBundle*>> byPair;
    for (LegBundle& bundle : bundles) byPair[PairOf(bundle.from, bundle.to)].push_back(&bundle);
    for (auto& [pair, lines] : byPair) {
        std::stable_sort(lines.begin(), lines.end(), [](const LegBundle* a, const LegBundle* b) {
            return a->service < b->service;
        });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lines[i]->slot = int(i);
            lines[i]->sharing = int(lines.size());
        }
    }
}

}  // namespace

std::vector<LegBundle> BundleSharedLegs(const std::vector<ShownFlight>& shown,
                                        const std::vector<std::optional<FlightRoute>>& routes) {
    // A leg of a shown flight, as it is flown.
    struct Member {
        FlightLeg leg;
        std::size_t shown;
        const AirportRecord* from;
        const AirportRecord* to;
    };
    // Runs parallel to bundles: members[b] holds the legs of bundles[b], so both grow together.
    std::vector<std::vector<Member>> members;
    std::vector<LegBundle> bundles;
    std::map<std::tuple<const AirportRecord*, const AirportRecord*, std::size_t>, std::size_t>
        index;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!routes[i]) continue;
        const FlightRoute& route = *routes[i];
        for (int j = 1; j <= route.legs(); ++j) {
            const AirportRecord* from = route.airports[std::size_t(j - 1)];
            const AirportRecord* to = route.airports[std::size_t(j)];
            const AirportPair pair = PairOf(from, to);
            const auto [at, added] =
                index.try_emplace({pair.first, pair.second, shown[i].service}, bundles.size());
            // The index stored for a new key was the size before this append, hence the new
            // bundle's own place.
            if (added) {
                LegBundle& bundle = bundles.emplace_back();
                bundle.color = shown[i].color;
                bundle.service = shown[i].service;
                members.emplace_back();
            }
            members[at->second].push_back(Member{{shown[i].flight, j, route.legs()}, i, from, to});
        }
    }
    // Table order, the flights of a selection too; the first one names the line.
    const std::less<const FlightRecord*> before;
    for (std::size_t b = 0; b < bundles.size(); ++b) {
        std::vector<Member>& legs = members[b];
        // A stable sort keeps a flight's own legs in route order when it flies the pair more than
        // once.
        std::stable_sort(legs.begin(), legs.end(), [&](const Member& x, const Member& y) {
            return before(x.leg.flight, y.leg.flight);
        });
        LegBundle& bundle = bundles[b];
        // No bundle is empty, since each is created together with its first leg.
        bundle.from = legs.front().from;
        bundle.to = legs.front().to;
        for (const Member& member : legs) {
            bundle.flights.push_back(member.leg);
            bundle.shown.push_back(member.shown);
        }
    }
    AssignSlots(bundles);
    return bundles;
}

double SlotOffset(int slot, int sharing) {
    // Two lines lie at -15 and 15, three at -30, 0 and 30; a single line stays on the leg.
    // Dividing as double keeps the half step for even counts.
    return (double(slot) - double(sharing - 1) / 2) * kSharedLegSpacing;
}
