#include <QTemporaryDir>
#include <QTest>
#include <limits>

#include "data/flighttable.h"
#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/drawnmap.h"
#include "map/drawworld.h"
#include "map/flightbundles.h"
#include "map/legclip.h"
#include "map/mapview.h"
#include "support/fixturedata.h"
#include "support/flightdrawing.h"
#include "support/recordingcanvas.h"
#include "support/viewrequest.h"

// The flight layer against a recording canvas: legs the short way across the 180th meridian,
// the second pass of a wrapped view, the route up to the first Null stopover and flights left
// out, labels and aircraft symbols on the visible part of a clipped leg, the label offsets and
// the leg without length, route airports, the colours of both entry points, the legend, and
// the look-up of a leg under the mouse.

namespace {

using namespace flightdrawing;

const Rgb kBlue{0, 0, 255};
const Rgb kBlack{0, 0, 0};

}  // namespace

// Both types are used as columns of test data, which are stored in a QVariant, so they have to be
// known to the meta-type system before the first addColumn or QFETCH. The macro must stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(WindowPoint)
Q_DECLARE_METATYPE(MapLeg)

class MapFlightsTest : public QObject {
    Q_OBJECT

  private slots:
    void clipsToTheView_data();
    void clipsToTheView();
    void legsTheShortWay_data();
    void legsTheShortWay();
    void wrappedViewDrawsASecondPass_data();
    void wrappedViewDrawsASecondPass();
    void routeEndsAtTheFirstNullStopover();
    void flightsLeftOut_data();
    void flightsLeftOut();
    void labelTexts_data();
    void labelTexts();
    void marksSitOnTheVisiblePartOfAClippedLeg_data();
    void marksSitOnTheVisiblePartOfAClippedLeg();
    void symbolStandsAcrossItsLeg_data();
    void symbolStandsAcrossItsLeg();
    void labelOffsetsByDirection_data();
    void labelOffsetsByDirection();
    void legWithoutLengthHasNoSymbol();
    void routeAirportsAfterTheirLegs();
    void coloursOfBothEntryPoints_data();
    void coloursOfBothEntryPoints();
    void legendCountsTheFlightsDrawn();
    void legUnderTheMouse();
};

void MapFlightsTest::clipsToTheView_data() {
    QTest::addColumn<MapLeg>("leg");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<MapLeg>("clipped");
    // The view is 0..100 by 0..50.
    QTest::newRow("inside: unchanged") << MapLeg{10, 10, 20, 20} << true << MapLeg{10, 10, 20, 20};
    // The slope is 1, so cutting at x 0 moves y from 10 to 20.
    QTest::newRow("from the left") << MapLeg{-10, 10, 10, 30} << true << MapLeg{0, 20, 10, 30};
    // The slope is 10 in 40, so the leg reaches the bottom edge, y 50, at 80 + 2 × 4 = 88. That is
    // already left of the right edge at 100, so no second cut follows.
    QTest::newRow("out below and right: the bottom edge first, then inside")
        << MapLeg{80, 48, 120, 58} << true << MapLeg{80, 48, 88, 50};
    QTest::newRow("across the whole view")
        << MapLeg{-50, 25, 150, 25} << true << MapLeg{0, 25, 100, 25};
    QTest::newRow("both ends right of it") << MapLeg{110, 10, 120, 40} << false << MapLeg{};
    // Neither end lies in the view and no single edge has both outside at first. Cutting at y 50
    // moves the first end to x 108.3, and then both are right of 100, so the leg is rejected on
    // the second look.
    QTest::newRow("past the corner: moved onto the bottom, then both right")
        << MapLeg{95, 60, 115, 45} << false << MapLeg{};
}

void MapFlightsTest::clipsToTheView() {
    QFETCH(MapLeg, leg);
    QFETCH(bool, visible);
    QFETCH(MapLeg, clipped);
    const MapView view = PlainView(0, 100);
    // The function shortens the leg in place, so leg holds the clipped ends from here on. For a
    // rejected leg the coordinates are not checked, which is why those rows leave the last column
    // empty.
    QCOMPARE(ClipLegToView(view, leg), visible);
    if (!visible) return;
    QCOMPARE(leg.x1, clipped.x1);
    QCOMPARE(leg.y1, clipped.y1);
    QCOMPARE(leg.x2, clipped.x2);
    QCOMPARE(leg.y2, clipped.y2);
}

void MapFlightsTest::legsTheShortWay_data() {
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<QStringList>("segments");
    // The whole turn 0..360 in view; y 25 is window 250.
    QTest::newRow("10 to 350: leaves on one side, enters on the other")
        << 10.f << 350.f << QStringList{Segment(3600, 250, 3500, 250), Segment(100, 250, 0, 250)};
    QTest::newRow("350 to 10") << 350.f << 10.f
                               << QStringList{Segment(3500, 250, 3600, 250),
                                              Segment(0, 250, 100, 250)};
    // At 180 neither way is shorter; the row fixes that the leg then stays as given and is drawn
    // once, from 100 to 1900.
    QTest::newRow("exactly 180 apart: once, straight across")
        << 10.f << 190.f << QStringList{Segment(100, 250, 1900, 250)};
    QTest::newRow("170 to 190: once")
        << 170.f << 190.f << QStringList{Segment(1700, 250, 1900, 250)};
}

void MapFlightsTest::legsTheShortWay() {
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(QStringList, segments);
    Drawing d({Airport("AAA", from, 25), Airport("BBB", to, 25)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, PlainView(0, 360));
    d.draw();
    QCOMPARE(d.legs(), segments);
}

void MapFlightsTest::wrappedViewDrawsASecondPass_data() {
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QStringList>("segments");
    QTest::addColumn<QStringList>("marks");  // route airports' dots and all labels: "x what"
    // The view runs from 300 across the seam to 380; window x = 10 × (lon - 300). Both passes
    // draw the route airports; one west of the view's edge is already projected one turn on
    // in the first pass, so it shows twice.
    QTest::newRow("east of the seam: the second pass, one turn on")
        << 5.f << 15.f << true << QStringList{Segment(650, 250, 750, 250)}
        << QStringList{"650 circle", "650 circle", "700 AAA", "700 AAA", "750 circle",
                       "750 circle", "800 BBB",    "800 BBB", "915 VM 1"};
    QTest::newRow("without wrapping nothing is shifted")
        << 5.f << 15.f << false << QStringList{} << QStringList{};
    QTest::newRow("west of the seam: the first pass only")
        << 310.f << 350.f << true << QStringList{Segment(100, 250, 500, 250)}
        << QStringList{"100 circle", "150 AAA", "440 VM 1", "500 circle", "550 BBB"};
    QTest::newRow("across the seam: the short way in each pass")
        << 350.f << 10.f << true
        << QStringList{Segment(500, 250, 700, 250), Segment(500, 250, 700, 250)}
        << QStringList{"500 circle", "550 AAA", "700 circle", "700 circle",
                       "750 BBB",    "750 BBB", "790 VM 1",   "790 VM 1"};
}

void MapFlightsTest::wrappedViewDrawsASecondPass() {
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(bool, wraps);
    QFETCH(QStringList, segments);
    QFETCH(QStringList, marks);
    Drawing d({Airport("AAA", from, 25), Airport("BBB", to, 25)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, PlainView(300, 380, wraps));
    d.scene.flights.options = Options(true, false, false, true);
    d.draw();
    QCOMPARE(d.legs(), segments);
    QStringList drawnMarks;
    for (const auto& call : d.canvas.calls) {
        if (call.op == QLatin1String("circle"))
            drawnMarks << QStringLiteral("%1 circle").arg(call.args[0]);
        if (call.op == QLatin1String("print"))
            drawnMarks << QStringLiteral("%1 %2").arg(call.pen.currentX).arg(call.text);
    }
    drawnMarks.sort();
    marks.sort();
    QCOMPARE(drawnMarks, marks);
}

void MapFlightsTest::routeEndsAtTheFirstNullStopover() {
    // Stopovers 1 and 3 filled, 2 Null: the route is departure, stopover 1, arrival.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vmadata.mdb"));
    fixture::CreateDatabase(
        path, fixture::SchemaSql(QStringLiteral("flit")) +
                  QStringLiteral("INSERT INTO flit (Flit, Flit_FSrv, Flit_2015, Flit_Dep, "
                                 "Flit_Stop1, Flit_Stop2, Flit_Stop3, Flit_Arr) VALUES "
                                 "('VM 7', 'EX', 'K7', 'AAA', 'BBB', NULL, 'CCC', 'DDD');"));
    auto database = Database::open(path);
    auto flit = database->openRecordset(QStringLiteral("flit"));
    const FlightTable read = ReadFlightTable(*flit);
    QCOMPARE(read.size(), std::size_t(1));

    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 20, 10), Airport("CCC", 30, 10),
               Airport("DDD", 40, 10)},
              read.flights(), PlainView(0, 100));
    d.draw();
    // CCC is a known airport at window x 300, so a route that skipped the Null and went on would
    // show a leg ending at 300. The expected second leg runs from 200 straight to 400.
    QCOMPARE(d.legs(), (QStringList{Segment(100, 100, 200, 100), Segment(200, 100, 400, 100)}));
}

void MapFlightsTest::flightsLeftOut_data() {
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<int>("legs");
    QTest::newRow("every airport a destination: drawn") << QStringList{"BBB"} << "CCC" << 2;
    QTest::newRow("a stopover of zero length: no airport has that code")
        << QStringList{""} << "CCC" << 0;
    QTest::newRow("an unknown stopover") << QStringList{"BBB", "ZZZ"} << "CCC" << 0;
    QTest::newRow("an unknown arrival") << QStringList{"BBB"} << "ZZZ" << 0;
    // Damaged positions of dest: a leg to them would run to a garbage window position.
    QTest::newRow("a stopover at longitude NaN") << QStringList{"NAN"} << "CCC" << 0;
    QTest::newRow("an arrival at infinite latitude (1e308)") << QStringList{} << "INF" << 0;
    QTest::newRow("a stopover far off the map") << QStringList{"BIG"} << "CCC" << 0;
    QTest::newRow("one turn west of the map is still a position")
        << QStringList{"WST"} << "CCC" << 2;
}

void MapFlightsTest::flightsLeftOut() {
    QFETCH(QStringList, stops);
    QFETCH(QString, arrival);
    QFETCH(int, legs);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 20, 10), Airport("CCC", 30, 10),
               Airport("NAN", nan, 10), Airport("INF", 40, inf), Airport("BIG", 1e30f, 10),
               Airport("WST", -350, 10)},
              {Flight("VM 1", "EX", "AAA", stops, qPrintable(arrival))}, PlainView(0, 100));
    d.scene.flights.options = Options(true, true, true, true);
    d.draw();
    QCOMPARE(d.legs().size(), legs);
    QCOMPARE(RouteOf(d.table.flights().front(), d.destinations.table()).has_value(), legs > 0);
    if (legs > 0) return;
    // Nor does the mouse find it.
    QVERIFY(d.drawn.legs().empty());
    // Nothing at all of a flight left out: no mark, no label, no route airport.
    QCOMPARE(d.canvas.count("print"), 0);
    QCOMPARE(d.canvas.count("circle"), 0);
    QCOMPARE(d.canvas.count("line"), 0);
}

void MapFlightsTest::labelTexts_data() {
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<bool>("legNumbers");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("flight numbers") << true << false << QStringList{"VM 1", "VM 1"};
    QTest::newRow("flight and leg numbers")
        << true << true << QStringList{"VM 1 (1/2)", "VM 1 (2/2)"};
    // Leg numbers are an addition to the flight number and have no label of their own.
    QTest::newRow("leg numbers without flight numbers: nothing") << false << true << QStringList{};
    QTest::newRow("neither") << false << false << QStringList{};
}

void MapFlightsTest::labelTexts() {
    QFETCH(bool, numbers);
    QFETCH(bool, legNumbers);
    QFETCH(QStringList, labels);
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 20, 10), Airport("CCC", 30, 20)},
              {Flight("VM 1", "EX", "AAA", {"BBB"}, "CCC")}, PlainView(0, 100));
    d.scene.flights.options = Options(numbers, legNumbers, false, false);
    d.draw();
    QStringList printed;
    for (const auto& call : d.canvas.calls) {
        if (call.op == QLatin1String("print")) printed << call.text;
    }
    QCOMPARE(printed, labels);
}

void MapFlightsTest::marksSitOnTheVisiblePartOfAClippedLeg_data() {
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<bool>("numbers");
    QTest::addColumn<QStringList>("strokes");
    QTest::addColumn<QStringList>("prints");
    const QStringList loRes{"3: " + Segment(125, 250, 245, 250),
                            "2: " + Segment(207, 325, 207, 175),
                            "2: " + Segment(125, 287, 125, 213)};
    QTest::newRow("low resolution") << false << true << loRes << QStringList{"VM 1@365,290/255"};
    QTest::newRow("flight numbers off: the symbol alone")
        << false << false << loRes << QStringList{};
    QTest::newRow("high resolution: the larger symbol")
        << true << true
        << QStringList{"3: " + Segment(125, 250, 285, 250), "2: " + Segment(235, 350, 235, 150),
                       "2: " + Segment(125, 300, 125, 200)}
        << QStringList{"VM 1@445,290/255"};
}

void MapFlightsTest::marksSitOnTheVisiblePartOfAClippedLeg() {
    QFETCH(bool, hiRes);
    QFETCH(bool, numbers);
    QFETCH(QStringList, strokes);
    QFETCH(QStringList, prints);
    // From 10 degrees west of the view to its middle: the visible part runs from window x 0
    // to 500 at y 250, so the tail sits a quarter of that from the edge where it enters.
    MapView view = PlainView(0, 100);
    view.HiResMode = hiRes;
    Drawing d({Airport("AAA", -10, 25), Airport("BBB", 50, 25)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, view);
    d.scene.flights.options = Options(numbers, false, true, false);
    d.draw();
    QCOMPARE(d.legs(), QStringList{Segment(0, 250, 500, 250)});
    QStringList drawn;
    for (const auto& s : d.canvas.segments(kSymbol)) {
        drawn << QStringLiteral("%1: %2").arg(s.lineWidth).arg(Segment(s.x1, s.y1, s.x2, s.y2));
    }
    QCOMPARE(drawn, strokes);
    // The label one fuselage ahead of the nose, 40 below, in the flight's colour; the pen as
    // it was before the symbol.
    QCOMPARE(d.prints(), prints);
    QCOMPARE(d.canvas.lineWidth(), 1);
    QCOMPARE(d.canvas.foreColor(), kRed);
}

void MapFlightsTest::symbolStandsAcrossItsLeg_data() {
    QTest::addColumn<WindowPoint>("toward");  // p2 - p1, y downwards
    QTest::newRow("right and down") << WindowPoint{300, 400};
    QTest::newRow("left and down") << WindowPoint{-300, 400};
    QTest::newRow("right and up") << WindowPoint{300, -400};
    QTest::newRow("left and up") << WindowPoint{-300, -400};
    QTest::newRow("right") << WindowPoint{500, 0};
    QTest::newRow("up") << WindowPoint{0, -500};
}

void MapFlightsTest::symbolStandsAcrossItsLeg() {
    // Wings and tail stand square to the fuselage, centred on it, their first ends on the
    // right hand of the direction of flight (the cross product is positive, y downwards).
    QFETCH(WindowPoint, toward);
    const WindowPoint p1{1000, 1000};
    const LegMarks marks =
        LegMarksOf(p1, WindowPoint{p1.x + toward.x, p1.y + toward.y}, AircraftSymbolSizeOf(false));
    const double fx = marks.nose.x - marks.tail.x, fy = marks.nose.y - marks.tail.y;
    QVERIFY(fx * toward.x + fy * toward.y > 0);
    const auto check = [&](WindowPoint a, WindowPoint b, double halfLength) {
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        QVERIFY2(std::abs(length - 2 * halfLength) <= 2, qPrintable(QString::number(length)));
        // Square to the fuselage within the rounding of whole window units.
        QVERIFY(std::abs(fx * dx + fy * dy) / (std::hypot(fx, fy) * length) < 0.02);
        QVERIFY(fx * (a.y - marks.tail.y) - fy * (a.x - marks.tail.x) > 0);
    };
    const AircraftSymbolSize size = AircraftSymbolSizeOf(false);
    check(marks.wingFrom, marks.wingTo, size.halfSpan);
    check(marks.tailFrom, marks.tailTo, size.halfTail);
    QVERIFY(std::abs(marks.tailFrom.x + marks.tailTo.x - 2 * marks.tail.x) <= 2);
    QVERIFY(std::abs(marks.tailFrom.y + marks.tailTo.y - 2 * marks.tail.y) <= 2);
}

void MapFlightsTest::labelOffsetsByDirection_data() {
    QTest::addColumn<WindowPoint>("toward");  // p2 - p1, y downwards
    QTest::addColumn<WindowPoint>("label");
    QTest::addColumn<bool>("hasLength");
    // From (1000, 1000) in low resolution: the tail a quarter along, the nose 120 on, the
    // label point 120 further, then the offset of the direction.
    QTest::newRow("right and up: (40, 40)")
        << WindowPoint{502, -201} << WindowPoint{1387, 901} << true;
    QTest::newRow("right and down: (40, -240)")
        << WindowPoint{502, 201} << WindowPoint{1387, 898} << true;
    QTest::newRow("left and up: (40, -200)")
        << WindowPoint{-502, -201} << WindowPoint{692, 661} << true;
    QTest::newRow("left and down: (40, 20)")
        << WindowPoint{-502, 201} << WindowPoint{692, 1158} << true;
    // On a vertical leg 400 long the tail is at y 900, the nose at 780 and the label point at 660;
    // the offset then moves x alone. The four straight directions have rows of their own because
    // their offsets differ from those of the slanted ones.
    QTest::newRow("straight up: (40, 0)") << WindowPoint{0, -400} << WindowPoint{1040, 660} << true;
    QTest::newRow("straight down: (40, 0)")
        << WindowPoint{0, 400} << WindowPoint{1040, 1340} << true;
    QTest::newRow("straight right: (0, 40)")
        << WindowPoint{400, 0} << WindowPoint{1340, 1040} << true;
    QTest::newRow("straight left: (0, 40)")
        << WindowPoint{-400, 0} << WindowPoint{660, 1040} << true;
    QTest::newRow("no length: 50 right, 240 up")
        << WindowPoint{0, 0} << WindowPoint{1050, 760} << false;
}

void MapFlightsTest::labelOffsetsByDirection() {
    QFETCH(WindowPoint, toward);
    QFETCH(WindowPoint, label);
    QFETCH(bool, hasLength);
    const WindowPoint p1{1000, 1000};
    const LegMarks marks =
        LegMarksOf(p1, WindowPoint{p1.x + toward.x, p1.y + toward.y}, AircraftSymbolSizeOf(false));
    QCOMPARE(marks.label, label);
    QCOMPARE(marks.hasLength, hasLength);
}

void MapFlightsTest::legWithoutLengthHasNoSymbol() {
    // Two airports on one spot: the label 50 right of and 240 above it, no symbol.
    Drawing d({Airport("AAA", 20, 20), Airport("BBB", 20, 20)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, PlainView(0, 100));
    d.scene.flights.options = Options(true, false, true, false);
    d.draw();
    // The leg is still drawn, as a segment of no length, and its label keeps its place even though
    // -40 is above the window.
    QCOMPARE(d.legs(), QStringList{Segment(200, 200, 200, 200)});
    QCOMPARE(d.canvas.segments(kSymbol).size(), std::size_t(0));
    QCOMPARE(d.prints(), QStringList{"VM 1@250,-40/255"});
}

void MapFlightsTest::routeAirportsAfterTheirLegs() {
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 20, 10), Airport("CCC", 30, 10)},
              {Flight("VM 1", "EX", "AAA", {"BBB"}, "CCC")}, PlainView(0, 100));
    d.scene.flights.options = Options(false, false, false, true);
    d.draw();
    QStringList order;
    for (const auto& call : d.canvas.calls) {
        // args[2] is the x where a leg ends and args[0] the x of a dot's centre, which is enough
        // here since all three airports share one y.
        if (call.op == QLatin1String("line"))
            order << QStringLiteral("leg to %1").arg(call.args[2]);
        if (call.op == QLatin1String("circle"))
            order << QStringLiteral("dot %1 %2")
                         .arg(call.args[0])
                         .arg(DescribeRgb(call.pen.foreColor));
        if (call.op == QLatin1String("print"))
            order << QStringLiteral("label %1 %2").arg(call.text, DescribeRgb(call.pen.foreColor));
    }
    const QString yellow = DescribeRgb(kDest);
    // The dot of BBB comes after both legs that meet there, so neither is drawn over it. An
    // airport follows the leg that leaves it, and the arrival follows last. Dots and codes take
    // the destination colour, not the red of the flight.
    QCOMPARE(order, (QStringList{"leg to 200", "dot 100 " + yellow, "label AAA " + yellow,
                                 "leg to 300", "dot 200 " + yellow, "label BBB " + yellow,
                                 "dot 300 " + yellow, "label CCC " + yellow}));
    // The dots are recorded for the look-up under the mouse, like every other airport.
    QCOMPARE(d.drawn.dots().size(), std::size_t(3));
}

void MapFlightsTest::coloursOfBothEntryPoints_data() {
    QTest::addColumn<bool>("byService");
    QTest::addColumn<QString>("flags");  // show flags of EX, RG, EX again
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QStringList>("colours");  // of the legs, in drawing order
    const QString red = DescribeRgb(kRed), green = DescribeRgb(kGreen), blue = DescribeRgb(kBlue),
                  black = DescribeRgb(kBlack);
    QTest::newRow("services in list order, flights in index order")
        << true << "110" << QStringList{} << QStringList{red, red, green};
    QTest::newRow("an unflagged service draws nothing")
        << true << "010" << QStringList{} << QStringList{green};
    // EX appears twice with its own colour each time, so VM 1 and VM 2 are drawn in red for the
    // first entry and again in blue for the third.
    QTest::newRow("a code listed twice draws its flights twice")
        << true << "101" << QStringList{} << QStringList{red, red, blue, blue};
    // The show flags are all off and do not matter here. "EX-VM 2" takes blue from the last EX
    // entry, "none" matches no flight and is passed over, and ZZ has no service, so VM 9 falls
    // back to black.
    QTest::newRow("selected: in key order, the last entry of the code, black for none")
        << false << "000" << QStringList{"RG-VM 3", "EX-VM 2", "none", "ZZ-VM 9"}
        << QStringList{green, blue, black};
}

void MapFlightsTest::coloursOfBothEntryPoints() {
    QFETCH(bool, byService);
    QFETCH(QString, flags);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, colours);
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 20, 10)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB"), Flight("VM 2", "EX", "BBB", {}, "AAA"),
               Flight("VM 3", "RG", "AAA", {}, "BBB"), Flight("VM 9", "ZZ", "AAA", {}, "BBB")},
              PlainView(0, 100));
    d.scene.flights.services.push_back(FSrvEntry{"EX", "12 - Express (2)", false, kBlue, true});
    // The third flag belongs to the entry just pushed, so the push must come first and each flags
    // string needs three characters.
    for (int i = 0; i < 3; ++i) d.scene.flights.services[std::size_t(i)].show = flags[i] == u'1';
    d.scene.flights.ShowFSrvFlit = byService;
    d.scene.flights.SeleFlitList = keys;
    d.draw();
    QStringList drawn;
    for (const auto& call : d.canvas.calls) {
        if (call.op == QLatin1String("line")) drawn << DescribeRgb(call.pen.foreColor);
    }
    QCOMPARE(drawn, colours);
}

void MapFlightsTest::legendCountsTheFlightsDrawn() {
    // VM 2 lies outside the view: shown but not drawn; so does the only flight of Charter,
    // which has no row. The view's lower left corner is window (0, 500); rows are 140 high
    // (font 7 of the recording canvas), the bar 300 long.
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 20, 10), Airport("FAR", 200, 10),
               Airport("FAX", 210, 10)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB"), Flight("VM 2", "EX", "FAR", {}, "FAX"),
               Flight("VM 3", "RG", "AAA", {}, "BBB"), Flight("VM 5", "CH", "FAR", {}, "FAX")},
              PlainView(0, 100));
    d.scene.flights.services.push_back(FSrvEntry{"CH", "30 - Charter", true, kBlue, true});
    d.scene.flights.options = Options(true, false, false, false);
    d.scene.flights.options.showLegend = true;
    d.draw();
    QCOMPARE(d.prints(), (QStringList{"VM 1@365,140/255", "VM 3@365,140/0",
                                      "12 - Express (1 of 2 flights in view)@510,100/255",
                                      "7 - Regional (1 of 1 flight in view)@510,240/0"}));
    std::vector<RecordingCanvas::Segment> bars;
    for (const auto& s : d.canvas.segments()) {
        if (s.lineWidth == 3) bars.push_back(s);
    }
    QCOMPARE(bars.size(), std::size_t(2));
    QCOMPARE(Segment(bars[0].x1, bars[0].y1, bars[0].x2, bars[0].y2), Segment(120, 170, 420, 170));
    QCOMPARE(bars[1].color, kGreen);
    // On a framed panel 60 beyond the rows, as wide as the longest text (37 characters).
    QCOMPARE(d.canvas.count("box"), 1);
    for (const auto& call : d.canvas.calls) {
        if (call.op == QLatin1String("box"))
            QCOMPARE(call.args, (std::vector<double>{60, 40, 3160, 440}));
    }

    // Selected flights count per service the same way; a key without a flight counts not.
    d.scene.flights.ShowFSrvFlit = false;
    d.scene.flights.SeleFlitList = QStringList{"EX-VM 2", "RG-VM 3", "RG-VM 9", "CH-VM 5"};
    d.draw();
    QCOMPARE(d.prints(),
             (QStringList{"VM 3@365,140/0", "7 - Regional (1 of 1 flight in view)@510,240/0"}));

    // Off: no legend.
    d.scene.flights.options.showLegend = false;
    d.draw();
    QCOMPARE(d.prints().size(), 1);
}

void MapFlightsTest::legUnderTheMouse() {
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 90, 40), Airport("CCC", 10, 40),
               Airport("DDD", 90, 10)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB"), Flight("VM 2", "RG", "CCC", {"DDD"}, "AAA")},
              PlainView(0, 100));
    d.draw();
    const DrawnMap& drawn = d.drawn;
    QCOMPARE(drawn.legs().size(), std::size_t(3));
    const auto at = [&](float x, float y) -> QString {
        // A null result means no leg is near enough, and it must be tested before the flight
        // behind it is read.
        const DrawnMap::Leg* leg = drawn.legAt(x, y, 60);
        if (!leg) return QStringLiteral("none");
        return QStringLiteral("%1 %2/%3").arg(leg->flight->number).arg(leg->leg).arg(leg->legs);
    };
    // Far along the long leg, away from both ends and from the other flight.
    QCOMPARE(at(300, 190), QStringLiteral("VM 1 1/1"));
    // Where the two diagonals cross (500, 250), the one drawn last; just off the crossing,
    // the nearer one.
    QCOMPARE(at(500, 250), QStringLiteral("VM 2 1/2"));
    // At x 520 VM 1 is at y 257.5 and VM 2 at 242.5, so the point is closer to VM 1 although VM 2
    // was drawn later. Drawing order decides just when the distances are equal.
    QCOMPARE(at(520, 270), QStringLiteral("VM 1 1/1"));
    QCOMPARE(at(600, 110), QStringLiteral("VM 2 2/2"));
    QCOMPARE(at(500, 480), QStringLiteral("none"));
    // The next redraw forgets them.
    d.scene.flights.table = nullptr;
    d.draw();
    QCOMPARE(at(300, 190), QStringLiteral("none"));
}

QTEST_MAIN(MapFlightsTest)
#include "map_flights_test.moc"
