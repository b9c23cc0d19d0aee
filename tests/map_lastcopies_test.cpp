#include <QTest>
#include <algorithm>

#include "map/airportlayer.h"
#include "map/drawworld.h"
#include "map/flightlayer.h"
#include "map/qimagecanvas.h"
#include "support/flightdrawing.h"
#include "support/viewrequest.h"

// Marks that a later flight draws again at the same place are drawn once, as the last copy:
// legs flown the same way in the same colour, their aircraft symbols, and route airports.
// The pixels stay those of drawing every flight whole, one after the other.

namespace {

using namespace flightdrawing;

// Three red flights on AAA-BBB (one of them on to CCC), a green one on it, a red one back,
// and a green one across: every kind of leg that is and is not drawn again.
std::vector<FlightRecord> SharedLegFlights() {
    return {Flight("VM 1", "EX", "AAA", {}, "BBB"),      Flight("VM 2", "EX", "BBB", {}, "AAA"),
            Flight("VM 3", "EX", "AAA", {"BBB"}, "CCC"), Flight("VM 4", "EX", "AAA", {}, "BBB"),
            Flight("VM 5", "RG", "AAA", {}, "BBB"),      Flight("VM 6", "RG", "DDD", {}, "CCC")};
}

std::vector<AirportRecord> SharedLegAirports() {
    return {Airport("AAA", 10, 10), Airport("BBB", 60, 30), Airport("CCC", 90, 10),
            Airport("DDD", 40, 45)};
}

// PlainView at 60 window units per degree: 100 degrees are 400 pixels at 96 dpi.
MapView ImageView(float west, bool wraps) {
    MapView view = PlainView(west, west + 100, wraps);
    view.MapWidth = 6000;
    view.MapHeight = 3000;
    view.MapScale = 60;
    view.MapOffX = std::int32_t(-60 * west);
    return view;
}

// The base map of the scene without flights, then the given flights selected, in that order
// by one flight layer call each, or by one call for all of them.
QImage DrawInCalls(Drawing& d, const std::vector<QStringList>& calls) {
    QImageCanvas canvas(QSize(400, 200));
    MapView view = d.view;
    const FlightTable* table = d.scene.flights.table;
    d.scene.flights.table = nullptr;
    DrawWorld(canvas, view, d.scene);
    d.scene.flights.table = table;
    AirportPass pass{canvas, view};
    FlightScene scene = d.scene.flights;
    scene.ShowFSrvFlit = false;
    for (const QStringList& keys : calls) {
        scene.SeleFlitList = keys;
        DrawFlightLayer(pass, scene, &d.destinations, d.scene.colors, false);
    }
    return canvas.image();
}

QStringList KeysOf(const std::vector<FlightRecord>& flights) {
    QStringList keys;
    for (const FlightRecord& flight : flights) keys << flight.key;
    return keys;
}

}  // namespace

class MapLastCopiesTest : public QObject {
    Q_OBJECT

  private slots:
    void eachMarkDrawnOnceByItsLastCopy();
    void samePixelsAsEveryFlightWhole_data();
    void samePixelsAsEveryFlightWhole();
};

void MapLastCopiesTest::eachMarkDrawnOnceByItsLastCopy() {
    Drawing d(SharedLegAirports(), SharedLegFlights(), PlainView(0, 100));
    d.scene.flights.options = Options(true, false, true, true);
    d.draw();
    // Legs: red AAA-BBB (last flown by VM 4), red BBB-AAA, red BBB-CCC, green AAA-BBB, green
    // DDD-CCC: once each, and a symbol (three strokes) on each.
    QCOMPARE(d.legs(kRed).size(), 3);
    QCOMPARE(d.legs(kRed).removeDuplicates(), 0);
    QCOMPARE(d.legs(kGreen).size(), 2);
    int strokes = 0;
    for (const auto& s : d.canvas.segments(kSymbol)) strokes += s.lineWidth > 1 ? 1 : 0;
    QCOMPARE(strokes, 5 * 3);
    // Every flight keeps its label on every leg, in its own colour (red of 255 or 0).
    QStringList labels;
    for (const QString& print : d.prints())
        labels << print.section(u'@', 0, 0) + u'/' + print.section(u'/', -1);
    labels.sort();
    QCOMPARE(labels,
             (QStringList{"AAA/255", "BBB/255", "CCC/255", "DDD/255", "VM 1/255", "VM 2/255",
                          "VM 3/255", "VM 3/255", "VM 4/255", "VM 5/0", "VM 6/0"}));
    // Each route airport once, after the last line that ends there: AAA's dot comes after the
    // green AAA-BBB of VM 5.
    QCOMPARE(d.canvas.count("circle"), 4);
    QCOMPARE(d.drawn.dots().size(), std::size_t(4));
    qsizetype lastGreenLeg = -1, dotOfAaa = -1;
    for (qsizetype i = 0; i < qsizetype(d.canvas.calls.size()); ++i) {
        const auto& call = d.canvas.calls[std::size_t(i)];
        if (call.op == QLatin1String("line") && call.pen.foreColor == kGreen && call.args[0] == 100)
            lastGreenLeg = i;
        if (call.op == QLatin1String("circle") && call.args[0] == 100) dotOfAaa = i;
    }
    QVERIFY(lastGreenLeg >= 0);
    QVERIFY(dotOfAaa > lastGreenLeg);
}

void MapLastCopiesTest::samePixelsAsEveryFlightWhole_data() {
    QTest::addColumn<FlightLayerOptions>("options");
    QTest::addColumn<bool>("wraps");
    QTest::newRow("lines") << Options(false, false, false, false) << false;
    QTest::newRow("lines, numbers and symbols") << Options(true, true, true, false) << false;
    QTest::newRow("route airports") << Options(false, false, false, true) << false;
    QTest::newRow("everything, second turn") << Options(true, false, true, true) << true;
}

void MapLastCopiesTest::samePixelsAsEveryFlightWhole() {
    QFETCH(FlightLayerOptions, options);
    QFETCH(bool, wraps);
    std::vector<FlightRecord> flights = SharedLegFlights();
    // Wrapped, the view runs from 340 across the seam: every airport lies west of its west
    // edge, so every flight is drawn a second time one turn further east, CCC outside.
    Drawing d(SharedLegAirports(), flights, wraps ? ImageView(340, true) : ImageView(0, false));
    d.scene.fonts[kFontLoRes] = FontEntry{"LORES", "DejaVu Sans", 7, {}};
    d.scene.flights.options = options;
    const QStringList keys = KeysOf(flights);
    std::vector<QStringList> oneByOne;
    for (const QString& key : keys) oneByOne.push_back({key});
    const QImage whole = DrawInCalls(d, oneByOne);
    const QImage once = DrawInCalls(d, {keys});
    if (!options.showAirports) {
        QCOMPARE(once, whole);
        return;
    }
    // A route airport's label printed once instead of once per flight through it: only its
    // smoothed pixels, which each copy darkened towards the label's colour, may differ, in
    // the label's box right of and below its dot; dots and lines may not.
    std::vector<QRect> labelBoxes;
    for (const AirportRecord& airport : d.destinations.table().records()) {
        MapView view = d.view;
        ProjectPoint(view, airport.x + (wraps ? 360 : 0), airport.y);
        labelBoxes.emplace_back(view.ProjX / 15 + 2, view.ProjY / 15 + 2, 30, 12);
    }
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            if (once.pixel(x, y) == whole.pixel(x, y)) continue;
            ++differing;
            const QString where = QStringLiteral("pixel %1,%2").arg(x).arg(y);
            QVERIFY2(std::any_of(labelBoxes.begin(), labelBoxes.end(),
                                 [&](const QRect& box) { return box.contains(x, y); }),
                     qPrintable(where + QStringLiteral(" outside the labels")));
            QVERIFY2(qGray(once.pixel(x, y)) < qGray(whole.pixel(x, y)),
                     qPrintable(where + QStringLiteral(" brighter")));
        }
    }
    QVERIFY(differing > 0);
}

QTEST_MAIN(MapLastCopiesTest)
#include "map_lastcopies_test.moc"
