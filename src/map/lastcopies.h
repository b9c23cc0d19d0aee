#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "data/referencetables.h"
#include "map/flightbundles.h"

class AirportTable;

// The marks of one redraw of the flights that a later flight draws again at the same pixels
// in the same colour: the line and aircraft symbol of a leg flown the same way by a later
// flight of the same colour, and the dot and label of a route airport that a later flight
// passes again. An opaque mark drawn again hides its earlier copy wholly, so drawing only the
// last copy leaves the same pixels, and the hub is drawn once, not once per flight through
// it. (A smoothed label printed over itself grows darker at its edges with every copy; printed
// once, it looks as one label does.)
class LastCopies {
  public:
    // A copy of a mark: the flight's place in the redraw's order, the leg (1 to legs) or the
    // route airport (0 to legs), and the pass (0: as placed, 1: one turn further east).
    struct Copy {
        std::uint32_t flight = 0;
        std::uint16_t place = 0;
        std::uint16_t pass = 0;
        friend bool operator==(const Copy&, const Copy&) = default;
    };

    // flights[i] is drawn along routes[i] (none: not drawn) in its colour, once more a turn
    // further east when shifted[i]. Every route airport is a record of destinations. Without
    // legs (shared legs drawn apart, each line once already) only the airports are worked out.
    LastCopies(const std::vector<std::optional<FlightRoute>>& routes,
               const std::vector<ShownFlight>& flights, const std::vector<bool>& shifted,
               const AirportTable& destinations, bool legs);

    // Only when made with legs.
    bool isLastLeg(const Copy& leg) const;
    bool isLastAirport(const Copy& airport) const;

  private:
    // A leg is drawn from its first airport to its second, so the key keeps the direction.
    struct LegKey {
        std::uint32_t from, to;
        std::int16_t red, green, blue;
        std::uint16_t pass;
        friend bool operator==(const LegKey&, const LegKey&) = default;
    };
    struct LegKeyHash {
        std::size_t operator()(const LegKey& key) const;
    };

    LegKey legKey(const FlightRoute& route, const Copy& leg, Rgb color) const;
    std::size_t airportSlot(const FlightRoute& route, const Copy& airport) const;

    const std::vector<std::optional<FlightRoute>>& routes_;
    const std::vector<ShownFlight>& flights_;
    const AirportRecord* firstDestination_;
    std::unordered_map<LegKey, Copy, LegKeyHash> lastLeg_;
    std::vector<Copy> lastAirport_;  // two slots per destination, one per pass
};
