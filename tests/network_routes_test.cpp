#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <QtTest>
#include <cmath>

#include "data/flighttable.h"
#include "data/networktables.h"
#include "network/flightdistances.h"
#include "network/geodesy.h"
#include "network/routerows.h"

// Geodesic distances against published values, the great-circle sampling against the true
// path, and the route table's rows and text.

namespace {

MapPoint FromDegrees(double latitude, double longitude) {
    return MapPoint{longitude + 180.0, 90.0 - latitude};
}

double Dms(double degrees, double minutes, double seconds) {
    return degrees + minutes / 60.0 + seconds / 3600.0;
}

double DistanceToSegment(MapPoint p, MapPoint a, MapPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The farthest that densely taken points of the true path lie from the polyline, in map
// degrees; x unrolled from the start as the sampling gives it.
double LargestDeviation(MapPoint from, MapPoint to, const std::vector<MapPoint>& polyline) {
    using GeographicLib::Geodesic;
    const GeographicLib::GeodesicLine line = Geodesic::WGS84().InverseLine(
        90 - from.y, from.x - 180, 90 - to.y, to.x - 180,
        Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::DISTANCE_IN);
    double largest = 0;
    constexpr int kSteps = 4000;
    for (int i = 0; i <= kSteps; ++i) {
        double lat = 0, lon = 0, unused = 0;
        line.GenPosition(false, line.Distance() * i / kSteps,
                         Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::LONG_UNROLL, lat, lon,
                         unused, unused, unused, unused, unused, unused);
        const MapPoint p{lon + 180 + (from.x - (line.Longitude() + 180)), 90 - lat};
        double nearest = 1e9;
        for (std::size_t j = 1; j < polyline.size(); ++j)
            nearest = std::min(nearest, DistanceToSegment(p, polyline[j - 1], polyline[j]));
        largest = std::max(largest, nearest);
    }
    return largest;
}

}  // namespace

Q_DECLARE_METATYPE(MapPoint)

class RoutesTest : public QObject {
    Q_OBJECT

  private slots:
    void geodesicDistances_data();
    void geodesicDistances();
    void roundedUnits();
    void sampling_data();
    void sampling();
    void routeRows();
    void routeTableText();
};

void RoutesTest::geodesicDistances_data() {
    QTest::addColumn<MapPoint>("from");
    QTest::addColumn<MapPoint>("to");
    QTest::addColumn<double>("metres");

    // GeographicLib's own documented example (JFK to LHR), 5551.759400 km; Vincenty's inverse
    // formula gives the same to the millimetre.
    QTest::newRow("JFK to LHR") << FromDegrees(40.6, -73.8) << FromDegrees(51.6, -0.5)
                                << 5551759.400;
    // Vincenty's classic test line, Flinders Peak to Buninyong (Geoscience Australia).
    QTest::newRow("Flinders Peak to Buninyong")
        << FromDegrees(-Dms(37, 57, 3.72030), Dms(144, 25, 29.52440))
        << FromDegrees(-Dms(37, 39, 10.15610), Dms(143, 55, 35.38390)) << 54972.271;
    // The WGS84 meridian quadrant, equator to pole.
    QTest::newRow("quarter meridian") << FromDegrees(0, 0) << FromDegrees(90, 0) << 10001965.729;
    // A quarter of the equator: a·π/2 with a = 6378137 m.
    QTest::newRow("quarter equator") << FromDegrees(0, 0) << FromDegrees(0, 90) << 10018754.171;
    // Across the 180° meridian the short way: map x 359.5 to 0.5 is one degree, not 359.
    QTest::newRow("across the date line") << MapPoint{359.5, 90} << MapPoint{0.5, 90} << 111319.491;
    QTest::newRow("same point") << FromDegrees(18, -76.8) << FromDegrees(18, -76.8) << 0.0;
}

void RoutesTest::geodesicDistances() {
    QFETCH(MapPoint, from);
    QFETCH(MapPoint, to);
    QFETCH(double, metres);
    QVERIFY2(qAbs(GeodesicMetres(from, to) - metres) < 0.002,
             qPrintable(QString::number(GeodesicMetres(from, to), 'f', 4)));
    QVERIFY(qAbs(GeodesicMetres(to, from) - metres) < 0.002);
}

void RoutesTest::roundedUnits() {
    QCOMPARE(WholeKilometres(5551759.4), 5552);
    QCOMPARE(WholeNauticalMiles(5551759.4), 2998);  // 1 nm = 1852 m
    QCOMPARE(WholeKilometres(1499.9), 1);
    QCOMPARE(WholeKilometres(1500.0), 2);
    QCOMPARE(WholeNauticalMiles(926.0), 1);
}

void RoutesTest::sampling_data() {
    QTest::addColumn<MapPoint>("from");
    QTest::addColumn<MapPoint>("to");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<bool>("straight");  // a straight line in map degrees needs few points

    QTest::newRow("Kingston to London")
        << FromDegrees(17.94, -76.79) << FromDegrees(51.47, -0.45) << 0.05 << false;
    QTest::newRow("JFK to Tokyo, over the pole region and the date line")
        << FromDegrees(40.64, -73.78) << FromDegrees(35.55, 139.78) << 0.02 << false;
    QTest::newRow("Sydney to Santiago, eastwards over the date line")
        << FromDegrees(-33.95, 151.18) << FromDegrees(-33.39, -70.79) << 0.1 << false;
    QTest::newRow("along the equator") << FromDegrees(0, 10) << FromDegrees(0, 50) << 0.01 << true;
    QTest::newRow("along a meridian")
        << FromDegrees(-60, 20) << FromDegrees(70, 20) << 0.01 << true;
    QTest::newRow("short hop") << FromDegrees(18.0, -76.8) << FromDegrees(18.5, -77.9) << 0.01
                               << true;
}

void RoutesTest::sampling() {
    QFETCH(MapPoint, from);
    QFETCH(MapPoint, to);
    QFETCH(double, tolerance);
    QFETCH(bool, straight);
    const std::vector<MapPoint> points = SampleGeodesic(from, to, tolerance);
    QVERIFY(points.size() >= 2);
    QCOMPARE(points.front(), from);
    // The end is the arrival, perhaps a turn of 360 away so the line runs on.
    const double turns = (points.back().x - to.x) / 360.0;
    QVERIFY(qAbs(turns - std::round(turns)) < 1e-9);
    QVERIFY(qAbs(points.back().y - to.y) < 1e-9);
    for (std::size_t i = 1; i < points.size(); ++i)
        QVERIFY2(qAbs(points[i].x - points[i - 1].x) < 90, "x jumps instead of running on");
    const double deviation = LargestDeviation(from, to, points);
    QVERIFY2(deviation <= tolerance, qPrintable(QString::number(deviation)));
    if (straight) {
        QVERIFY(points.size() <= 5);
    } else {
        // Only as many points as the tolerance needs: a coarser one takes fewer.
        QVERIFY(SampleGeodesic(from, to, tolerance * 4).size() < points.size());
    }
}

void RoutesTest::routeRows() {
    const AirportDirectory destinations{{
        AirportEntry{"MKJP", {}, {}, {}, {}, 103.21, 72.06, true},
        AirportEntry{"KMIA", {}, {}, {}, {}, 99.71, 64.21, true},
        AirportEntry{"EGLL", {}, {}, {}, {}, 179.54, 38.53, true},
    }};
    const FlightTable table{{
        FlightRecord{"VM 1", "EUR", "k1", "KMIA", {"MKJP"}, "EGLL"},
        FlightRecord{"VM 2", "XXX", "k2", "EGLL", {"NOPE"}, "MKJP"},
        FlightRecord{"VM 3", "XXX", "k3", "EGLL", {}, "MKJP"},
    }};
    const FlightDistances distances(table, destinations);
    const std::vector<RouteRow> rows =
        MakeRouteRows({&table.flights()[2], &table.flights()[1], &table.flights()[0]}, distances,
                      {{"EUR", "Transatlantic Europe"}});
    // In the order given; a stopover that is no destination leaves the flight undrawn on the
    // map, and so out of the table.
    QCOMPARE(rows.size(), std::size_t(2));
    QCOMPARE(rows[0].flight, QStringLiteral("VM 3"));
    QCOMPARE(rows[0].serviceName, QString());
    QCOMPARE(rows[1].flight, QStringLiteral("VM 1"));
    QCOMPARE(rows[1].serviceName, QStringLiteral("Transatlantic Europe"));
    QCOMPARE(rows[1].stopovers, QStringList{"MKJP"});
    QCOMPARE(rows[1].legs, 2);
    // Leg by leg, summed: the distance through the stopover, not the direct one.
    const double viaKingston = GeodesicMetres({99.71, 64.21}, {103.21, 72.06}) +
                               GeodesicMetres({103.21, 72.06}, {179.54, 38.53});
    QVERIFY(qAbs(*rows[1].metres - viaKingston) < 1e-6);
    QVERIFY(*rows[1].metres > GeodesicMetres({99.71, 64.21}, {179.54, 38.53}));
    QCOMPARE(rows[1].km(), WholeKilometres(viaKingston));
}

void RoutesTest::routeTableText() {
    RouteRow plain;
    plain.flight = "VM 1";
    plain.serviceCode = "EUR";
    plain.from = "KMIA";
    plain.to = "EGLL";
    plain.stopovers = {"MKJP", "TNCM"};
    plain.legs = 3;
    plain.metres = 8468400;
    RouteRow awkward;
    awkward.flight = "VM \"7\", late";
    awkward.serviceCode = "A\tB";
    awkward.from = "X\nY";
    awkward.to = "Z";
    awkward.legs = 1;

    QCOMPARE(RouteTableText({plain, awkward}, RouteTextFormat::Csv),
             QStringLiteral("flight,service,from,to,stopovers,legs,km,nm\r\n"
                            "VM 1,EUR,KMIA,EGLL,MKJP TNCM,3,8468,4573\r\n"
                            "\"VM \"\"7\"\", late\",A\tB,\"X\nY\",Z,,1,,\r\n"));
    QCOMPARE(RouteTableText({plain, awkward}, RouteTextFormat::Tsv),
             QStringLiteral("flight\tservice\tfrom\tto\tstopovers\tlegs\tkm\tnm\n"
                            "VM 1\tEUR\tKMIA\tEGLL\tMKJP TNCM\t3\t8468\t4573\n"
                            "VM \"7\", late\tA B\tX Y\tZ\t\t1\t\t\n"));
    QCOMPARE(RouteTableText({}, RouteTextFormat::Csv),
             QStringLiteral("flight,service,from,to,stopovers,legs,km,nm\r\n"));
}

QTEST_GUILESS_MAIN(RoutesTest)
#include "network_routes_test.moc"
