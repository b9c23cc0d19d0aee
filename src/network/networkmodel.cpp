/*
 * Holds the airport directories and service names, refers to the caller's flight table, and
 * derives the lookup structures from them on demand. The accessors are const yet fill mutable
 * pointers without a lock, so first calls must not run at the same time on several threads.
 */
#include "network/networkmodel.h"

#include "data/databases.h"
#include "network/airportflights.h"
#include "network/connections.h"
#include "network/flightdistances.h"
#include "network/searchindex.h"

NetworkModel::NetworkModel(const FlightTable& flights, AirportDirectory allAirports,
                           AirportDirectory destinations, std::vector<ServiceName> services)
    : flights_(flights),
      allAirports_(std::move(allAirports)),
      destinations_(std::move(destinations)),
      services_(std::move(services)) {}

// Defined here because destroying the unique_ptr members needs the complete types, which the
// header only declares.
NetworkModel::~NetworkModel() = default;
// A finder that is already built stays valid after a move: the objects it refers to live on the
// heap and keep their addresses.
NetworkModel::NetworkModel(NetworkModel&&) noexcept = default;

const SearchIndex& NetworkModel::search() const {
    if (!search_)
        search_ = std::make_unique<SearchIndex>(allAirports_, destinations_, flights_, services_);
    return *search_;
}

const AirportFlights& NetworkModel::airportFlights() const {
    if (!airportFlights_) airportFlights_ = std::make_unique<AirportFlights>(flights_);
    return *airportFlights_;
}

const FlightDistances& NetworkModel::distances() const {
    if (!distances_) distances_ = std::make_unique<FlightDistances>(flights_, destinations_);
    return *distances_;
}

const ConnectionFinder& NetworkModel::connections() const {
    // Going through the accessors builds both parts first if they are still missing.
    if (!connections_)
        connections_ = std::make_unique<ConnectionFinder>(airportFlights(), distances());
    return *connections_;
}

NetworkModel ReadNetworkModel(Databases& databases, const FlightTable& flights,
                              const TableCache* cache) {
    return ReadNetworkModel(databases, flights, ReadAirportDirectory(*databases.allaprt, cache),
                            cache);
}

NetworkModel ReadNetworkModel(Databases& databases, const FlightTable& flights,
                              AirportDirectory allAirports, const TableCache* cache) {
    return NetworkModel(flights, std::move(allAirports), ReadAirportDirectory(*databases.dest, cache),
                        ReadServiceNames(*databases.fsrv));
}
