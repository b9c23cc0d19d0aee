/*
 * Builds the text of a flight for lists and tool tips. Both forms share one formatter, and the
 * tool tip adds the service and the leg below the flight line.
 */
#include "flights/flightline.h"

#include "data/flighttable.h"
#include "data/referencetables.h"

namespace {

void AppendAirport(QString& line, const QString& code, const DestinationList& destinations,
                   bool withCity) {
    // A null destination means the bare code, either because no city is wanted or because the code
    // is not in the list.
    const DestinationName* destination = withCity ? destinations.find(code) : nullptr;
    if (destination) {
        line += destination->city;
        line += u' ';
    }
    line += code;
}

}  // namespace

QString FormatFlightLine(const FlightRecord& flight, const DestinationList& destinations,
                         bool stopoverCities) {
    const QString arrow = QStringLiteral(" -> ");
    QString line;
    line.reserve(64);
    line += flight.number;
    line += QStringLiteral(" - ");
    AppendAirport(line, flight.departure, destinations, true);
    line += arrow;
    for (const QString& stop : flight.stops) {
        AppendAirport(line, stop, destinations, stopoverCities);
        line += arrow;
    }
    AppendAirport(line, flight.arrival, destinations, true);
    return line;
}

QString FlightLegText(const FlightRecord& flight, int leg, int legs,
                      const std::vector<FSrvEntry>& services, const DestinationList& destinations) {
    QString service = flight.service;
    // Searched from the back, so that of several entries with the same code the last one gives the
    // text.
    for (auto entry = services.rbegin(); entry != services.rend(); ++entry) {
        if (entry->code == flight.service) {
            service = entry->displayText;
            break;
        }
    }
    // The arg calls apply to the leg literal alone, so a percent sign in the flight line or
    // service text is never taken for a placeholder.
    return FormatFlightLine(flight, destinations, true) + QStringLiteral("\nFlight service: ") +
           service + QStringLiteral("\nLeg %1/%2").arg(leg).arg(legs);
}
