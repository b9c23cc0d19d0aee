#include <QtTest>

#include "data/flighttable.h"
#include "data/networktables.h"
#include "network/airportflights.h"
#include "network/connections.h"
#include "network/flightdistances.h"

// Itineraries by route on a small network, and the airport's own flight counts built on the
// same index.

namespace {

AirportEntry At(const QString& code, double x, double y) {
    return AirportEntry{code, {}, code, code, {}, x, y, true};
}

// Near the equator, one map degree apart, so the distances order the itineraries:
//   A(180) — B(181) — C(182) — D(183) on one line, E above between C and D.
struct Network {
    AirportDirectory destinations{
        {At("A", 180, 90), At("B", 181, 90), At("C", 182, 90), At("D", 183, 90), At("E", 182, 91),
         At("F", 180, 92), At("G", 179, 90), At("H", 179, 91), At("K", 178, 90), At("Q", 170, 90)}};
    FlightTable flights{{
        FlightRecord{"V1", "S", "k1", "A", {"B"}, "C"}, FlightRecord{"V2", "S", "k2", "C", {}, "D"},
        FlightRecord{"V3", "T", "k3", "B", {}, "E"}, FlightRecord{"V4", "T", "k4", "E", {}, "D"},
        FlightRecord{"V5", "S", "k5", "C", {"A"}, "F"},            // back through A
        FlightRecord{"V6", "T", "k6", "G", {"A", "H", "A"}, "K"},  // through A twice
    }};
    AirportFlights byAirport{flights};
    FlightDistances distances{flights, destinations};
    ConnectionFinder finder{byAirport, distances};
};

// "V1 + V2|C|3" per itinerary: flights, change airports, legs ridden.
QStringList Summary(const std::vector<Itinerary>& itineraries) {
    QStringList lines;
    for (const Itinerary& trip : itineraries)
        lines << trip.flightsText() + u'|' + trip.via.join(u' ') + u'|' +
                     QString::number(trip.legs);
    return lines;
}

}  // namespace

Q_DECLARE_METATYPE(AirportFlightCounts)

class ConnectionsTest : public QObject {
    Q_OBJECT

  private slots:
    void itineraries_data();
    void itineraries();
    void distanceAndServicesOfARide();
    void airportCounts_data();
    void airportCounts();
};

void ConnectionsTest::itineraries_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("direct through a stopover") << "A"
                                               << "C" << 0 << QStringList{"V1||2"};
    QTest::newRow("direct to a stopover") << "A"
                                          << "B" << 0 << QStringList{"V1||1"};
    QTest::newRow("direct from a stopover") << "B"
                                            << "C" << 0 << QStringList{"V1||1"};
    QTest::newRow("no changes asked") << "A"
                                      << "D" << 0 << QStringList{};
    QTest::newRow("change at a stopover's airport, shorter first")
        << "B"
        << "D" << 1 << QStringList{"V1 + V2|C|2", "V3 + V4|E|2"};
    QTest::newRow("up to one change leaves out two") << "A"
                                                     << "D" << 1 << QStringList{"V1 + V2|C|3"};
    QTest::newRow("two changes, fewer flights first")
        << "A"
        << "D" << 2 << QStringList{"V1 + V2|C|3", "V1 + V3 + V4|B E|3"};
    QTest::newRow("against the flights' direction") << "D"
                                                    << "A" << 2 << QStringList{};
    QTest::newRow("no path to an airport without flights") << "A"
                                                           << "Q" << 2 << QStringList{};
    QTest::newRow("unknown airport") << "A"
                                     << "ZZ" << 2 << QStringList{};
    QTest::newRow("From = To") << "A"
                               << "A" << 2 << QStringList{};
    QTest::newRow("a flight through From twice boards at the later call")
        << "A"
        << "K" << 2 << QStringList{"V6||1"};
    QTest::newRow("a later call at To is not ridden to") << "G"
                                                         << "A" << 0 << QStringList{"V6||1"};
    QTest::newRow("no flight twice") << "G"
                                     << "K" << 2 << QStringList{"V6||4"};
    // V1 to C, then V5 back through A: no itinerary; V5 alone is direct.
    QTest::newRow("a flight back through From") << "A"
                                                << "F" << 2 << QStringList{"V5||1"};
    QTest::newRow("changes above two count as two")
        << "A"
        << "D" << 5 << QStringList{"V1 + V2|C|3", "V1 + V3 + V4|B E|3"};
}

void ConnectionsTest::itineraries() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, changes);
    QFETCH(QStringList, expected);
    const Network network;
    QCOMPARE(Summary(network.finder.find(from, to, changes)), expected);
}

void ConnectionsTest::distanceAndServicesOfARide() {
    const Network network;
    const std::vector<Itinerary> trips = network.finder.find("A", "D", 2);
    QCOMPARE(trips.size(), std::size_t(2));
    // Only the legs ridden count: A to C of V1 (two map degrees on the equator) and C to D.
    const double degree = 111319.49;  // one degree of longitude on the WGS84 equator, a·π/180
    QVERIFY(trips[0].metres);
    QVERIFY(qAbs(*trips[0].metres - 3 * degree) < 1.0);
    QCOMPARE(trips[0].km(), 334);
    QCOMPARE(trips[0].services(), QStringList{"S"});
    QCOMPARE(trips[1].services(), (QStringList{"S", "T"}));
    QCOMPARE(trips[1].flightKeys(), (QStringList{"k1", "k3", "k4"}));

    // An airport without a position: the map cannot draw the flight, so it is no journey.
    AirportDirectory partial{{At("A", 180, 90), At("B", 181, 90)}};
    const FlightDistances distances(network.flights, partial);
    const ConnectionFinder finder(network.byAirport, distances);
    QVERIFY(finder.find("A", "C", 0).empty());
}

void ConnectionsTest::airportCounts_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<AirportFlightCounts>("counts");
    QTest::addColumn<QStringList>("calling");  // keys

    QTest::newRow("departure and stopovers, one flight twice")
        << "A" << AirportFlightCounts{1, 0, 3} << QStringList{"k1", "k5", "k6"};
    QTest::newRow("arrival and departure")
        << "C" << AirportFlightCounts{2, 1, 3} << QStringList{"k1", "k2", "k5"};
    QTest::newRow("arrivals only")
        << "D" << AirportFlightCounts{0, 2, 2} << QStringList{"k2", "k4"};
    QTest::newRow("no flights") << "Q" << AirportFlightCounts{} << QStringList{};
}

void ConnectionsTest::airportCounts() {
    QFETCH(QString, code);
    QFETCH(AirportFlightCounts, counts);
    QFETCH(QStringList, calling);
    const Network network;
    QCOMPARE(network.byAirport.counts(code), counts);
    QCOMPARE(FlightKeys(network.byAirport.flights(code, AirportRole::Calling)), calling);
}

QTEST_GUILESS_MAIN(ConnectionsTest)
#include "network_connections_test.moc"
