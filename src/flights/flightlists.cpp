/*
 * Turns table flights into the rows of the flight dialogs. ServiceFlights gathers pointers into
 * the table, and the row builders format them into text that no longer depends on it. A random
 * draw is stored with both line forms, from which the second FlightListRows picks one.
 */
#include "flights/flightlists.h"

#include "data/flighttable.h"
#include "flights/flightline.h"

namespace {

// The pointers stay usable only while the table keeps its records in place.
void AppendService(std::vector<const FlightRecord*>& flights, const FlightTable& table,
                   const FSrvEntry& service) {
    for (const FlightRecord& flight : table.ofService(service.code)) flights.push_back(&flight);
}

}  // namespace

std::vector<const FlightRecord*> ServiceFlights(const FlightTable& table,
                                                const std::vector<FSrvEntry>& services, int entry) {
    std::vector<const FlightRecord*> flights;
    if (entry == 0) {
        flights.reserve(table.size());
        // Services are not compared with each other, so a code that stands twice in the list
        // brings its flights twice.
        for (const FSrvEntry& service : services) AppendService(flights, table, service);
    } else if (entry > 0 && entry <= static_cast<int>(services.size())) {
        // Entries count from 1 because 0 means all services: entry 3 reads services[2].
        AppendService(flights, table, services[static_cast<std::size_t>(entry - 1)]);
    }
    return flights;
}

std::vector<FlightListRow> FlightListRows(const std::vector<const FlightRecord*>& flights,
                                          const DestinationList& destinations,
                                          bool stopoverCities) {
    std::vector<FlightListRow> rows;
    rows.reserve(flights.size());
    for (const FlightRecord* flight : flights)
        rows.push_back(
            FlightListRow{FormatFlightLine(*flight, destinations, stopoverCities), flight->key});
    return rows;
}

std::vector<RandomFlightRow> RandomFlightRows(const std::vector<const FlightRecord*>& flights,
                                              const DestinationList& destinations) {
    std::vector<RandomFlightRow> rows;
    rows.reserve(flights.size());
    for (const FlightRecord* flight : flights) {
        // Both forms are made now, so that switching the cities later needs neither the flight
        // records nor the destinations.
        rows.push_back(RandomFlightRow{flight->key, FormatFlightLine(*flight, destinations, false),
                                       FormatFlightLine(*flight, destinations, true)});
    }
    return rows;
}

std::vector<FlightListRow> FlightListRows(const std::vector<RandomFlightRow>& draw,
                                          bool stopoverCities) {
    std::vector<FlightListRow> rows;
    rows.reserve(draw.size());
    for (const RandomFlightRow& row : draw)
        rows.push_back(FlightListRow{stopoverCities ? row.lineWithCities : row.line, row.key});
    return rows;
}
