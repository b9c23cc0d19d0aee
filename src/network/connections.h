#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class AirportFlights;
class FlightDistances;
struct FlightRecord;

// Journeys from one airport to another on the airline's flights, with up to two changes.
// The data has no times, so a connection is by route alone: flight 1 calls at the change
// airport after From, flight 2 calls there before To.
//
//   ConnectionFinder finder(airportFlights, flightDistances);
//   for (const Itinerary& trip : finder.find(QStringLiteral("KMIA"), QStringLiteral("EGLL"), 1))
//       qDebug() << trip.flightsText() << trip.via << trip.legs << trip.km();

struct Itinerary {
    struct Ride {
        const FlightRecord* flight = nullptr;
        int board = 0;   // route position where the ride starts
        int alight = 0;  // route position where it ends
    };
    std::vector<Ride> rides;
    QStringList via;               // the change airports, in order; empty for a direct flight
    int legs = 0;                  // legs ridden, not the flights' whole routes
    std::optional<double> metres;  // nullopt when an airport on the way has no position

    int changes() const { return int(via.size()); }
    std::optional<int> km() const;
    std::optional<int> nm() const;
    // "VM 1260 + VM 6036"
    QString flightsText() const;
    // The flight keys, for the selected-flight list.
    QStringList flightKeys() const;
    // The distinct service codes, in ride order.
    QStringList services() const;
};

class ConnectionFinder {
  public:
    static constexpr int kMaxChanges = 2;

    // Both must outlive the finder.
    ConnectionFinder(const AirportFlights& byAirport, const FlightDistances& distances);

    // Every itinerary with at most maxChanges changes (clamped to 0..2), sorted by number of
    // flights, then distance, then legs, then the flight table's order. A ride goes from one
    // call to the next call at the other airport, so it never passes its own ends; no
    // itinerary passes From or To on the way, takes a flight twice or changes twice at one
    // airport. From = To gives none, and so does a flight with an airport that is no
    // destination with a usable position (the map does not draw it).
    std::vector<Itinerary> find(const QString& from, const QString& to, int maxChanges) const;

  private:
    const AirportFlights& byAirport_;
    const FlightDistances& distances_;
};
