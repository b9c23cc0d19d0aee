#pragma once

#include <optional>
#include <vector>

class AirportDirectory;
class FlightTable;
struct FlightRecord;

// The geodesic length of every leg of every flight, worked out once from the destinations'
// positions (the ones the map draws the flights between).
//
//   FlightDistances distances(flightTable, destinations);
//   std::optional<double> metres = distances.total(flight);           // whole route
//   std::optional<double> part = distances.between(flight, 0, 2);     // first two legs
class FlightDistances {
  public:
    // The table must outlive this object; the destinations are needed only here.
    FlightDistances(const FlightTable& flights, const AirportDirectory& destinations);

    // Metres from route position `from` to route position `to` (from <= to); nullopt when an
    // airport on the way is not a destination with a position, or the flight is not in the
    // table this was made from.
    std::optional<double> between(const FlightRecord& flight, int from, int to) const;
    std::optional<double> total(const FlightRecord& flight) const;

  private:
    const FlightRecord* first_ = nullptr;
    // Per flight, the distance from the departure to each route position; empty when some
    // airport has no position.
    std::vector<std::vector<double>> running_;
};
