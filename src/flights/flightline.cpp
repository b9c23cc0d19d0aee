/*
 * Composes the texts that describe flights, from the one-line form to the tool tips of map lines.
 * FormatFlightLine supplies the flight line to both tool tip functions, which ask for stopover
 * cities too. FlightLegsText hands a single leg to FlightLegText and otherwise lists the flights
 * itself, with the service named once at the end.
 */
#include "flights/flightline.h"

#include <algorithm>

#include "data/flighttable.h"
#include "data/referencetables.h"

namespace {

void AppendAirport(QString& line, const QString& code, const DestinationList& destinations,
                   bool withCity) {
    // Without a city to show, the look-up is skipped; an unknown code takes the same path and
    // appears alone.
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
    // The arrow follows the stop, so the text is ready for the next airport: no stops give one
    // arrow, two stops give three.
    for (const QString& stop : flight.stops) {
        AppendAirport(line, stop, destinations, stopoverCities);
        line += arrow;
    }
    AppendAirport(line, flight.arrival, destinations, true);
    return line;
}

namespace {

QString ServiceText(const FlightRecord& flight, const std::vector<FSrvEntry>& services) {
    // Searched from the back so that the last of several entries with the same code wins.
    for (auto entry = services.rbegin(); entry != services.rend(); ++entry) {
        if (entry->code == flight.service) return entry->displayText;
    }
    return flight.service;
}

}  // namespace

QString FlightLegText(const FlightRecord& flight, int leg, int legs,
                      const std::vector<FSrvEntry>& services, const DestinationList& destinations) {
    // The arg calls apply to the last literal only, so a percent sign in a city or service name is
    // left alone.
    return FormatFlightLine(flight, destinations, true) + QStringLiteral("\nFlight service: ") +
           ServiceText(flight, services) + QStringLiteral("\nLeg %1/%2").arg(leg).arg(legs);
}

QString FlightLegsText(std::span<const FlightLeg> legs, const std::vector<FSrvEntry>& services,
                       const DestinationList& destinations) {
    // front() below needs at least one leg.
    if (legs.empty()) return QString();
    const FlightLeg& first = legs.front();
    if (legs.size() == 1)
        return FlightLegText(*first.flight, first.leg, first.legs, services, destinations);
    QString text;
    // Twelve legs give ten lines and "and 2 more"; exactly ten give no such line.
    const std::size_t listed = std::min(legs.size(), std::size_t(kMaxListedFlights));
    for (std::size_t i = 0; i < listed; ++i) {
        const FlightLeg& leg = legs[i];
        text += FormatFlightLine(*leg.flight, destinations, true) +
                QStringLiteral(" (Leg %1/%2)\n").arg(leg.leg).arg(leg.legs);
    }
    if (legs.size() > listed) text += QStringLiteral("and %1 more\n").arg(legs.size() - listed);
    return text + QStringLiteral("Flight service: ") + ServiceText(*first.flight, services);
}
