/*
 * Walks the services in list order and collects pointers to the flights that use one airport in a
 * chosen role, stopping at the first match beyond the limit. The pointers lead into the flight
 * table, so the result must not outlive its records.
 */
#include "flights/destinationsearch.h"

#include "data/flighttable.h"

bool FlightUsesAirport(const FlightRecord& flight, const QString& code, const AirportRoles& roles) {
    if (roles.originate && flight.departure == code) return true;
    if (roles.stopover && flight.stops.contains(code)) return true;
    return roles.destination && flight.arrival == code;
}

DestinationSearchResult SearchDestinationFlights(const FlightTable& table,
                                                 const std::vector<FSrvEntry>& services,
                                                 const QString& code, const AirportRoles& roles,
                                                 int limit) {
    DestinationSearchResult result;
    for (const FSrvEntry& service : services) {
        for (const FlightRecord& flight : table.ofService(service.code)) {
            if (!FlightUsesAirport(flight, code, roles)) continue;
            // The test comes before the push, so truncated means that a further match exists: with
            // limit 2, two matches leave it false and a third ends the search.
            if (static_cast<int>(result.flights.size()) >= limit) {
                result.truncated = true;
                return result;
            }
            result.flights.push_back(&flight);
        }
    }
    return result;
}

QString FlightsFoundText(int count) {
    if (count == 1) return QStringLiteral("(1 flight found)");
    return u'(' + QString::number(count) + QStringLiteral(" flights found)");
}
