#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "data/networktables.h"

struct Databases;
class TableCache;
class FlightTable;
class SearchIndex;
class AirportFlights;
class FlightDistances;
class ConnectionFinder;

// Everything the questions about the network need, built each on its first use and then
// kept: the program makes one after start-up, the window and the command line ask it.
//
//   NetworkModel network = ReadNetworkModel(state.databases, state.flightData.flights);
//   network.search().find(text);
//   network.airportFlights().counts(code);
//   network.connections().find(from, to, 1);
//   MakeRouteRows(flights, network.distances(), network.services());
class NetworkModel {
  public:
    // The flight table must outlive the model.
    NetworkModel(const FlightTable& flights, AirportDirectory allAirports,
                 AirportDirectory destinations, std::vector<ServiceName> services);
    ~NetworkModel();
    NetworkModel(NetworkModel&&) noexcept;
    NetworkModel& operator=(NetworkModel&&) = delete;
    NetworkModel(const NetworkModel&) = delete;
    NetworkModel& operator=(const NetworkModel&) = delete;

    const FlightTable& flights() const { return flights_; }
    const AirportDirectory& allAirports() const { return allAirports_; }
    const AirportDirectory& destinations() const { return destinations_; }
    const std::vector<ServiceName>& services() const { return services_; }

    // The first call of each builds it: the search index takes about 0.1 s on the default
    // data (16,000 airports), the others a few milliseconds.
    const SearchIndex& search() const;
    const AirportFlights& airportFlights() const;
    const FlightDistances& distances() const;
    const ConnectionFinder& connections() const;

  private:
    const FlightTable& flights_;
    AirportDirectory allAirports_;
    AirportDirectory destinations_;
    std::vector<ServiceName> services_;
    mutable std::unique_ptr<SearchIndex> search_;
    mutable std::unique_ptr<AirportFlights> airportFlights_;
    mutable std::unique_ptr<FlightDistances> distances_;
    mutable std::unique_ptr<ConnectionFinder> connections_;
};

// Reads the airport tables (through the cache when there is one) and the services' names
// from the open store. Throws DataError when the store fails.
NetworkModel ReadNetworkModel(Databases& databases, const FlightTable& flights,
                              const TableCache* cache = nullptr);
// The same with the directory of all airports already read (ReadAirportDirectory on
// databases.allaprt).
NetworkModel ReadNetworkModel(Databases& databases, const FlightTable& flights,
                              AirportDirectory allAirports, const TableCache* cache);
