/*
 * Turns each flight's route into running totals of metres from the departure, so the length of a
 * stretch is one subtraction instead of a new geodesic calculation. The constructor fills one list
 * per flight in table order, and a lookup finds the list by the record's place in the table's
 * storage. Callers must therefore pass references to the table's own records, not copies.
 */
#include "network/flightdistances.h"

#include "data/flighttable.h"
#include "data/networktables.h"
#include "network/airportflights.h"
#include "network/geodesy.h"

namespace {

std::vector<double> RunningMetres(const FlightRecord& flight,
                                  const AirportDirectory& destinations) {
    const QStringList route = RouteOf(flight);
    std::vector<double> running;
    running.reserve(std::size_t(route.size()));
    const AirportEntry* previous = nullptr;
    for (const QString& code : route) {
        const AirportEntry* airport = destinations.find(code);
        // One airport without a position empties the whole list, so even stretches between placed
        // airports then have no distance.
        if (!airport || !airport->hasPosition) return {};
        running.push_back(previous ? running.back() + GeodesicMetres({previous->x, previous->y},
                                                                     {airport->x, airport->y})
                                   : 0.0);
        previous = airport;
    }
    return running;
}

}  // namespace

FlightDistances::FlightDistances(const FlightTable& flights, const AirportDirectory& destinations) {
    if (flights.size() > 0) first_ = &flights.flights().front();
    running_.reserve(flights.size());
    for (const FlightRecord& flight : flights.flights())
        running_.push_back(RunningMetres(flight, destinations));
}

std::optional<double> FlightDistances::between(const FlightRecord& flight, int from, int to) const {
    if (!first_ || &flight < first_ || std::size_t(&flight - first_) >= running_.size())
        return std::nullopt;
    const std::vector<double>& running = running_[std::size_t(&flight - first_)];
    if (from < 0 || to < from || std::size_t(to) >= running.size()) return std::nullopt;
    // Legs of 100, 250 and 50 m are kept as 0, 100, 350, 400, so positions 1 to 3 give 400 - 100 =
    // 300.
    return running[std::size_t(to)] - running[std::size_t(from)];
}

std::optional<double> FlightDistances::total(const FlightRecord& flight) const {
    return between(flight, 0, int(flight.stops.size()) + 1);
}
