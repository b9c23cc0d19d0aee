#include <QTest>
#include <algorithm>
#include <cmath>

#include "map/flightbundles.h"
#include "map/mapview.h"
#include "support/flightdrawing.h"

// Legs along their geodesics: the arc of a long leg away from its chord, the short way across
// the 180th meridian in both modes, a wrapped view's seam, the marks on the curve, the
// look-up of the curve under the mouse, and the lines of a shared leg beside the curve.

namespace {

using namespace flightdrawing;

// The whole world, 0..360 by 0..180, at 80 window units per degree (1920 pixels wide).
MapView WorldView(float west = 0, float east = 360, bool wraps = false) {
    constexpr float kScale = 80;
    MapView view;
    view.MapWidth = std::int32_t(kScale * (east - west));
    view.MapHeight = std::int32_t(kScale * 180);
    view.MapFromLon = west;
    view.MapToLon = east;
    view.MapFromLat = 0;
    view.MapToLat = 180;
    view.MapSpanLon = east - west;
    view.MapSpanLat = 180;
    view.MapScale = kScale;
    view.MapOffX = std::int32_t(-kScale * west);
    view.MapWraps = wraps;
    return view;
}

using Segment2 = RecordingCanvas::Segment;

// The leg's line as drawn: the 1-pixel segments of the flight colour.
std::vector<Segment2> LineOf(const Drawing& d, Rgb color = kRed) {
    std::vector<Segment2> line;
    for (const Segment2& s : d.canvas.segments(color))
        if (s.lineWidth == 1) line.push_back(s);
    return line;
}

// The aircraft symbol's fuselage: its 3-pixel stroke, from the tail to the nose.
Segment2 FuselageOf(const Drawing& d) {
    for (const Segment2& s : d.canvas.segments(kSymbol))
        if (s.lineWidth == 3) return s;
    return {};
}

double DistanceToSegment(double x, double y, const Segment2& s) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((x - s.x1) * dx + (y - s.y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
}

double DistanceToLine(double x, double y, const std::vector<Segment2>& line) {
    double nearest = 1e300;
    for (const Segment2& s : line) nearest = std::min(nearest, DistanceToSegment(x, y, s));
    return nearest;
}

// The drawn point furthest north (smallest window y).
QPointF Northernmost(const std::vector<Segment2>& line) {
    QPointF north(0, 1e300);
    for (const Segment2& s : line) {
        if (s.y1 < north.y()) north = QPointF(s.x1, s.y1);
        if (s.y2 < north.y()) north = QPointF(s.x2, s.y2);
    }
    return north;
}

// Kingston and Helsinki as the default data has them.
constexpr float kKingstonX = 103.2125f, kKingstonY = 72.0643f;
constexpr float kHelsinkiX = 204.9633f, kHelsinkiY = 29.6816f;

Drawing KingstonHelsinki() {
    return Drawing(
        {Airport("MKJP", kKingstonX, kKingstonY), Airport("EFHK", kHelsinkiX, kHelsinkiY)},
        {Flight("VM 1", "EX", "MKJP", {}, "EFHK")}, WorldView());
}

}  // namespace

class MapGreatCirclesTest : public QObject {
    Q_OBJECT

  private slots:
    void longLegArcsNorth();
    void shortWayAcrossTheMeridian_data();
    void shortWayAcrossTheMeridian();
    void wrappedViewJoinsAtTheSeam();
    void marksSitOnTheCurve();
    void curveUnderTheMouse();
    void sharedLegLinesRunBesideTheCurve();
};

void MapGreatCirclesTest::longLegArcsNorth() {
    Drawing curved = KingstonHelsinki();
    curved.scene.flights.greatCircleRoutes = true;
    curved.draw();
    const std::vector<Segment2> curve = LineOf(curved);
    QVERIFY(curve.size() > 10);
    const double latitude = 90 - Northernmost(curve).y() / 80;
    // The geodesic's vertex lies near 62.1° N, well north of Helsinki (60.32° N).
    QVERIFY2(latitude > 62.0 && latitude < 62.2, qPrintable(QString::number(latitude)));
    // One line from airport to airport: each piece starts where the last one ended.
    QCOMPARE(curve.front().x1, std::floor(80.0 * kKingstonX));
    QCOMPARE(curve.back().y2, std::floor(80.0 * kHelsinkiY));
    for (std::size_t i = 1; i < curve.size(); ++i) {
        QCOMPARE(curve[i].x1, curve[i - 1].x2);
        QCOMPARE(curve[i].y1, curve[i - 1].y2);
    }

    Drawing straight = KingstonHelsinki();
    straight.scene.flights.greatCircleRoutes = false;
    straight.draw();
    const std::vector<Segment2> chord = LineOf(straight);
    QCOMPARE(chord.size(), std::size_t(1));
    QCOMPARE(90 - Northernmost(chord).y() / 80, 90 - std::floor(80.0 * kHelsinkiY) / 80);
}

void MapGreatCirclesTest::shortWayAcrossTheMeridian_data() {
    QTest::addColumn<bool>("greatCircles");
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    // 170° E and 170° W at 40° N: 20 degrees apart the short way, 340 the long way.
    QTest::newRow("straight, eastwards") << false << 350.f << 10.f;
    QTest::newRow("straight, westwards") << false << 10.f << 350.f;
    QTest::newRow("great circle, eastwards") << true << 350.f << 10.f;
    QTest::newRow("great circle, westwards") << true << 10.f << 350.f;
}

void MapGreatCirclesTest::shortWayAcrossTheMeridian() {
    QFETCH(bool, greatCircles);
    QFETCH(float, from);
    QFETCH(float, to);
    Drawing d({Airport("AAA", from, 50), Airport("BBB", to, 50)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, WorldView());
    d.scene.flights.greatCircleRoutes = greatCircles;
    d.draw();
    const std::vector<Segment2> line = LineOf(d);
    QVERIFY(!line.empty());
    bool reachesWest = false, reachesEast = false;
    for (const Segment2& s : line) {
        // Nothing of it crosses the middle of the map: only the ten degrees by each edge.
        for (const double x : {s.x1, s.x2}) {
            QVERIFY2(x <= 80 * 10 || x >= 80 * 350, qPrintable(QString::number(x)));
            reachesWest |= x == 0;
            reachesEast |= x == 80 * 360;
        }
    }
    QVERIFY(reachesWest && reachesEast);
    // The great circle bends towards the pole (by about 0.44° in the middle); the straight leg
    // stays on its parallel.
    const double north = Northernmost(line).y();
    if (greatCircles) {
        QVERIFY(north < 80 * (50 - 0.4));
    } else {
        QCOMPARE(north, 80.0 * 50);
    }
}

void MapGreatCirclesTest::wrappedViewJoinsAtTheSeam() {
    // A view across map longitude 360 shows the leg from 170° E to 170° W in one piece, from
    // the first pass (east of the seam as drawn) and again from the second, one turn on.
    Drawing d({Airport("AAA", 350, 50), Airport("BBB", 10, 50)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, WorldView(300, 420, true));
    d.scene.flights.greatCircleRoutes = true;
    d.draw();
    const std::vector<Segment2> line = LineOf(d);
    QVERIFY(!line.empty());
    double west = 1e300, east = -1e300;
    for (const Segment2& s : line) {
        QVERIFY(s.x1 >= 80 * 50 && s.x2 <= 80 * 70);
        west = std::min(west, s.x1);
        east = std::max(east, s.x2);
    }
    QCOMPARE(west, 80.0 * 50);
    QCOMPARE(east, 80.0 * 70);
}

void MapGreatCirclesTest::marksSitOnTheCurve() {
    Drawing d = KingstonHelsinki();
    d.scene.flights.greatCircleRoutes = true;
    d.scene.flights.options = Options(true, false, true, false);
    d.draw();
    const std::vector<Segment2> curve = LineOf(d);
    // The fuselage: from its tail a quarter of the curve's length along, pointing along it.
    const Segment2 fuselage = FuselageOf(d);
    const double tailX = fuselage.x1, tailY = fuselage.y1;
    const double noseX = fuselage.x2, noseY = fuselage.y2;
    QVERIFY(DistanceToLine(tailX, tailY, curve) <= 2);
    QVERIFY(DistanceToLine(noseX, noseY, curve) <= 4);
    double total = 0, toTail = -1;
    for (const Segment2& s : curve) {
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        if (toTail < 0 && DistanceToSegment(tailX, tailY, s) <= 2)
            toTail = total + std::hypot(tailX - s.x1, tailY - s.y1);
        total += length;
    }
    QVERIFY(std::abs(toTail / total - 0.25) < 0.01);
    // The straight leg's tail would lie far from the curve.
    Drawing straight = KingstonHelsinki();
    straight.scene.flights.greatCircleRoutes = false;
    straight.scene.flights.options = d.scene.flights.options;
    straight.draw();
    const Segment2 straightFuselage = FuselageOf(straight);
    QVERIFY(DistanceToLine(straightFuselage.x1, straightFuselage.y1, curve) > 200);
    QCOMPARE(d.prints().size(), 1);
}

void MapGreatCirclesTest::curveUnderTheMouse() {
    Drawing d = KingstonHelsinki();
    d.scene.flights.greatCircleRoutes = true;
    d.draw();
    const QPointF top = Northernmost(LineOf(d));
    // The curve's northernmost point lies hundreds of window units from the chord.
    const DrawnMap::Leg* found = d.drawn.legAt(float(top.x()), float(top.y()), 60);
    QVERIFY(found);
    QCOMPARE(found->flight->number, QStringLiteral("VM 1"));
    const float chordX = 80.f * (kKingstonX + kHelsinkiX) / 2;
    const float chordY = 80.f * (kKingstonY + kHelsinkiY) / 2;
    QVERIFY(!d.drawn.legAt(chordX, chordY, 60));

    Drawing straight = KingstonHelsinki();
    straight.scene.flights.greatCircleRoutes = false;
    straight.draw();
    QVERIFY(!straight.drawn.legAt(float(top.x()), float(top.y()), 60));
    QVERIFY(straight.drawn.legAt(chordX, chordY, 60));
}

void MapGreatCirclesTest::sharedLegLinesRunBesideTheCurve() {
    Drawing single = KingstonHelsinki();
    single.scene.flights.greatCircleRoutes = true;
    single.draw();
    const double top = Northernmost(LineOf(single)).y();

    // Two services on the same pair, drawn apart: each line half the spacing off the curve,
    // across it (at the vertex the curve runs east, so across is north and south).
    Drawing shared(
        {Airport("MKJP", kKingstonX, kKingstonY), Airport("EFHK", kHelsinkiX, kHelsinkiY)},
        {Flight("VM 1", "EX", "MKJP", {}, "EFHK"), Flight("VM 2", "RG", "MKJP", {}, "EFHK")},
        WorldView());
    shared.scene.flights.greatCircleRoutes = true;
    shared.scene.labels.sharedLegsApart = true;
    shared.draw();
    const double red = Northernmost(LineOf(shared, kRed)).y();
    const double green = Northernmost(LineOf(shared, kGreen)).y();
    QVERIFY2(std::abs(std::abs(red - top) - kSharedLegSpacing / 2) <= 2,
             qPrintable(QString::number(red - top)));
    QVERIFY(std::abs(std::abs(green - top) - kSharedLegSpacing / 2) <= 2);
    QVERIFY((red - top) * (green - top) < 0);
}

QTEST_MAIN(MapGreatCirclesTest)
#include "map_greatcircles_test.moc"
