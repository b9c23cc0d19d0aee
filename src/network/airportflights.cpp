/*
 * Walks each flight's route once to build a hash from airport code to the calls made there, then
 * answers role questions by filtering one airport's list. The entries point at the flight table's
 * own records. Counts are the sizes of the filtered lists, so they drop repeats by the same rule.
 */
#include "network/airportflights.h"

#include "data/flighttable.h"

QStringList RouteOf(const FlightRecord& flight) {
    QStringList route;
    route.reserve(flight.stops.size() + 2);
    route << flight.departure << flight.stops << flight.arrival;
    return route;
}

QStringList FlightKeys(const std::vector<const FlightRecord*>& flights) {
    QStringList keys;
    keys.reserve(qsizetype(flights.size()));
    for (const FlightRecord* flight : flights) keys << flight->key;
    return keys;
}

AirportFlights::AirportFlights(const FlightTable& flights) {
    for (const FlightRecord& flight : flights.flights()) {
        const QStringList route = RouteOf(flight);
        // One flight is finished before the next begins: a route A, B, A puts positions 0 and 2
        // side by side under A.
        for (int i = 0; i < route.size(); ++i) calls_[route[i]].push_back(FlightCall{&flight, i});
    }
}

std::span<const FlightCall> AirportFlights::calls(const QString& code) const {
    const auto found = calls_.constFind(code);
    // An unknown code gives an empty span, so flights() returns an empty list and counts() zeros.
    if (found == calls_.constEnd()) return {};
    return *found;
}

namespace {

bool Plays(const FlightCall& call, AirportRole role) {
    switch (role) {
        case AirportRole::Departing:
            return call.position == 0;
        case AirportRole::Arriving:
            // With two stopovers the positions run 0 to 3, and the arrival is 2 + 1 = 3.
            return call.position == call.flight->stops.size() + 1;
        case AirportRole::Calling:
            return true;
    }
    return false;
}

}  // namespace

std::vector<const FlightRecord*> AirportFlights::flights(const QString& code,
                                                         AirportRole role) const {
    std::vector<const FlightRecord*> result;
    for (const FlightCall& call : calls(code)) {
        // A flight's calls stand together, so a repeat is always the one just taken.
        if (!Plays(call, role) || (!result.empty() && result.back() == call.flight)) continue;
        result.push_back(call.flight);
    }
    return result;
}

AirportFlightCounts AirportFlights::counts(const QString& code) const {
    return AirportFlightCounts{int(flights(code, AirportRole::Departing).size()),
                               int(flights(code, AirportRole::Arriving).size()),
                               int(flights(code, AirportRole::Calling).size())};
}
