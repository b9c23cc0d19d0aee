#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

class FlightTable;
struct FlightRecord;

// The airline's flights by the airports they call at, indexed once. Answers "what flies
// from here" and is the index the connection search walks.
//
//   AirportFlights byAirport(flightTable);
//   AirportFlightCounts n = byAirport.counts(QStringLiteral("MKJP"));
//   QStringList keys = FlightKeys(byAirport.flights(QStringLiteral("MKJP"),
//   AirportRole::Departing));

enum class AirportRole {
    Departing,  // the flight's departure
    Arriving,   // the flight's arrival
    Calling,    // departure, stopover or arrival
};

struct AirportFlightCounts {
    int departing = 0;
    int arriving = 0;
    int calling = 0;  // each flight once, however often it calls
    friend bool operator==(const AirportFlightCounts&, const AirportFlightCounts&) = default;
};

// One call of a flight at an airport: its position in the flight's route (0 the departure,
// then the stopovers, the last the arrival).
struct FlightCall {
    const FlightRecord* flight = nullptr;
    int position = 0;
};

class AirportFlights {
  public:
    // The table must outlive this index.
    explicit AirportFlights(const FlightTable& flights);

    AirportFlightCounts counts(const QString& code) const;
    // In the flight table's order, each flight once.
    std::vector<const FlightRecord*> flights(const QString& code, AirportRole role) const;
    // Every call at the airport, in the flight table's order; a flight that calls twice is
    // there twice.
    std::span<const FlightCall> calls(const QString& code) const;

  private:
    QHash<QString, std::vector<FlightCall>> calls_;
};

// The airports of a flight in route order: departure, stopovers, arrival.
QStringList RouteOf(const FlightRecord& flight);

// The flights' keys, for the selected-flight list.
QStringList FlightKeys(const std::vector<const FlightRecord*>& flights);
