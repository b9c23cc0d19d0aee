#pragma once

#include <array>
#include <optional>
#include <vector>

#include "data/referencetables.h"
#include "map/drawnmap.h"

class AirportTable;
struct FlightRecord;

// Which flights a redraw draws, and the legs they share when shared legs are drawn apart.

// Departure, ten stopovers, arrival.
inline constexpr int kMaxRouteAirports = 12;

// A flight's airports from its departure through its stopovers to its arrival.
struct FlightRoute {
    std::array<const AirportRecord*, kMaxRouteAirports> airports{};
    int count = 0;
    int legs() const { return count - 1; }
};

// The route up to the first Null stopover, every airport looked up among the destinations;
// none when one of them is not a destination.
std::optional<FlightRoute> RouteOf(const FlightRecord& flight, const AirportTable& destinations);

// One flight to draw: its colour, the place of its colour in the order of the service list
// (the list's length for a flight of no service) and the legend row it counts in.
struct ShownFlight {
    const FlightRecord* flight = nullptr;
    Rgb color;
    std::size_t service = 0;
    std::size_t legendRow = 0;
};

// The legs of one service between the same two airports (either way), drawn as one line:
// the flights on it in table order (the first one names the line), its place among the
// services that fly the same two airports (in the order of the services) and how many there
// are.
struct LegBundle {
    const AirportRecord* from = nullptr;  // as the first flight flies it
    const AirportRecord* to = nullptr;
    Rgb color;
    std::size_t service = 0;
    std::vector<FlightLeg> flights;
    std::vector<std::size_t> shown;  // the flights' places in the shown flights
    int slot = 0;
    int sharing = 1;  // lines of the pair
    // Flights told apart by their records: a flight that flies the leg both ways counts once.
    int distinctFlights() const;
};

// The legs of the shown flights (with their routes; a flight without one draws nothing),
// bundled by service and pair of airports, in the order their first legs come.
std::vector<LegBundle> BundleSharedLegs(const std::vector<ShownFlight>& shown,
                                        const std::vector<std::optional<FlightRoute>>& routes);

// How far a line of a bundle lies beside the true leg, in window units across it: the
// services of one pair of airports side by side, a fixed spacing apart, centred on the leg.
double SlotOffset(int slot, int sharing);

// 2 pixels at 96 dpi.
inline constexpr double kSharedLegSpacing = 30;
