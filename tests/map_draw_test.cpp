/*
 * Draws map layers and whole redraws on a canvas that records each call with the pen state at that
 * moment, then checks the record rather than pixels. Small helpers build point tables, sources and
 * views, and others boil the calls down to a pen trace or a list of layer names, told apart by
 * colour. Drawing alters the view it is given, so the tests build one of their own. PlainView
 * shows longitude 0 to 100 and latitude 0 to 50 unless told otherwise, at 10 window units per
 * degree, which gives the expected coordinates. The last tests read the tables from small
 * databases made in a temporary folder.
 */
#include <QTemporaryDir>
#include <QTest>

#include "data/flighttable.h"
#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/drawworld.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"
#include "support/mapscene.h"
#include "support/recordingcanvas.h"
#include "support/viewrequest.h"

// The redraw against a recording canvas: the pen rules of a point table, the layers and
// their order, the busy pointer, and the map tables read from the store.

namespace {

using Points = std::vector<std::pair<float, float>>;

// A point with this longitude is not a place but a break: the line ends there, and the next point
// inside the view starts a new one. The store holds it as -1000000, in millionths of a degree.
constexpr float kSep = -1;

PointTable TableOf(const Points& points) {
    PointTable table;
    for (const auto& [x, y] : points) table.append(x, y);
    return table;
}

// "M10,10 L20,10": the pen moves and the lines drawn, in window units.
QString PenTrace(const RecordingCanvas& canvas) {
    // Calls other than moves and lines are left out, so setting the colour does not show in the
    // trace. Whole numbers print without decimals, which lets the expected strings say 10 and not
    // 10.0.
    QStringList steps;
    for (const auto& call : canvas.calls) {
        if (call.op == QLatin1String("setCurrentPosition")) {
            steps << QStringLiteral("M%1,%2").arg(call.args[0]).arg(call.args[1]);
        } else if (call.op == QLatin1String("lineTo")) {
            steps << QStringLiteral("L%1,%2").arg(call.args[0]).arg(call.args[1]);
        }
    }
    return steps.join(u' ');
}

// Entry i gets the colour (10+i, 20+i, 30+i), so no two entries share one and LayerOf can turn a
// pen colour back into a code; COAST at index 3 gets (13, 23, 33). The codes must stand in the
// order of the kColor indexes, because the redraw picks its colours by index while the tests
// expect the code.
ColorTable TestColors() {
    ColorTable colors;
    const char* codes[kColorCount] = {"MAPBG",  "ZOOM",  "CENTRE", "COAST", "RIVER",
                                      "IBOUND", "APALL", "APDEST", "ACSYMB"};
    for (int i = 0; i < kColorCount; ++i) {
        colors[i].code = QString::fromLatin1(codes[i]);
        colors[i].rgb = Rgb{std::int16_t(10 + i), std::int16_t(20 + i), std::int16_t(30 + i)};
    }
    return colors;
}

// The colour of the flight service in the stacking test.
constexpr Rgb kFlightColour{200, 0, 0};

// The name of the layer a recorded drawing call belongs to, by its colour.
QString LayerOf(const RecordingCanvas::Call& call, const ColorTable& colors) {
    if (call.op == QLatin1String("setBackColor")) return QStringLiteral("background");
    const bool draws = call.op == QLatin1String("line") || call.op == QLatin1String("lineTo") ||
                       call.op == QLatin1String("circle") || call.op == QLatin1String("print");
    // Pen settings, moves and the busy pointer belong to no layer; the empty name makes LayerOrder
    // pass over them.
    if (!draws) return {};
    // Flights take their colour from their service and not from the colour table. The table's
    // green values start at 20, so a colour with green 0 cannot be mistaken for one of its
    // entries.
    if (call.pen.foreColor == kFlightColour) return QStringLiteral("flights");
    for (const ColorEntry& entry : colors) {
        if (entry.rgb == call.pen.foreColor) return entry.code;
    }
    // A drawing in an unknown colour still gets a name, so it turns up in the layer order and
    // fails the comparison instead of going unnoticed.
    return QStringLiteral("?");
}

// Runs of the same layer shrink to one name, so two coast tiles in a row give one COAST. A layer
// that comes back after another one is listed again, which makes interleaved drawing visible.
QStringList LayerOrder(const RecordingCanvas& canvas, const ColorTable& colors) {
    QStringList order;
    for (const auto& call : canvas.calls) {
        const QString layer = LayerOf(call, colors);
        if (!layer.isEmpty() && (order.isEmpty() || order.back() != layer)) order << layer;
    }
    return order;
}

// One short line inside PlainView, distinct per layer.
PointTable Stroke(float y) { return TableOf({{10, y}, {20, y}, {30, y + 1}}); }

// Gives every table its own latitude, so the y of a recorded segment tells which table it came
// from: 50 is wcl, 100 is the coast tile IC, 120 the coast tile IE. Rivers and boundaries have
// detail tiles only.
struct Sources {
    MapLayerSource coast;
    MapLayerSource river;
    MapLayerSource ibound;
    Sources() {
        coast.put(QStringLiteral("wcl"), Stroke(5));
        coast.put(QStringLiteral("wdb2IC"), Stroke(10));
        coast.put(QStringLiteral("wdb2IE"), Stroke(12));
        river.put(QStringLiteral("wdb2IC"), Stroke(20));
        river.put(QStringLiteral("wdb2IE"), Stroke(22));
        ibound.put(QStringLiteral("wdb2IC"), Stroke(30));
        ibound.put(QStringLiteral("wdb2IE"), Stroke(32));
    }
    // Hands out the addresses of the members, so the Sources object must outlive the scene built
    // from it.
    MapSources all() { return MapSources{&coast, &river, &ibound}; }
};

// The tile names are the endings of the table names: IC leads to wdb2IC. The order of the list is
// the order of drawing.
MapView HiResView() {
    MapView view = PlainView();
    view.HiResMode = true;
    view.DetailTiles = QStringList{QStringLiteral("IC"), QStringLiteral("IE")};
    return view;
}

// One airport in the middle of PlainView.
AirportSource OneAirport(const char* code) {
    std::vector<AirportRecord> records{*MakeAirportRecord({}, QString::fromLatin1(code),
                                                          QStringLiteral("Name"),
                                                          QStringLiteral("City"), 50.0f, 25.0f)};
    return AirportSource(AirportTable(std::move(records)));
}

}  // namespace

// Lets the point list travel through addColumn and QFETCH as a column of test data. The macro
// specializes a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Points)

class MapDrawTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it
    // fills the rows for the slot of the same name, which then runs once per row.
    void penRules_data();
    void penRules();
    void polylineUsesTheLayerColour();
    void stackingOrderAndBusyPointer();
    void linesAreThinSolidCopyWhateverCameBefore();
    void centreMark();
    void riversAndBoundariesOnlyInHighResolution_data();
    void riversAndBoundariesOnlyInHighResolution();
    void absentSourcesAndTablesAreSkipped();
    void windowWithoutAreaDrawsNothing();
    void busyPointerIsTakenAwayWhenAnAirportTableFails();
    void tablesFromTheStore();
    void missingTileInTheStoreIsSkippedSilently();
};

void MapDrawTest::penRules_data() {
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<float>("fromLon");  // of the view, 0..50 in latitude
    QTest::addColumn<float>("toLon");
    QTest::addColumn<Points>("points");
    // Expected x is (longitude - fromLon) * 10 and y is latitude * 10. In the view from 300,
    // longitude 358 gives 580; 0.5 counts as 360.5 when the view wraps and gives 605.
    QTest::addColumn<QString>("trace");

    QTest::newRow("first point starts a line")
        << false << 0.0f << 100.0f << Points{{1, 1}, {2, 1}, {3, 2}} << "M10,10 L20,10 L30,20";
    // Lines are not cut at the border: the piece ends at the last inside point, 20,10, and the
    // next begins at the first one back inside, 30,10. Nothing is drawn towards the point at 200.
    QTest::newRow("leaving and re-entering gives two pieces")
        << false << 0.0f << 100.0f << Points{{1, 1}, {2, 1}, {200, 1}, {3, 1}, {4, 1}}
        << "M10,10 L20,10 M30,10 L40,10";
    // Latitudes 60 and -2 lie outside 0 to 50. The point at 3,1 has an outside neighbour on both
    // sides, so it yields a move and no line.
    QTest::newRow("leaving below and above the view")
        << false << 0.0f << 100.0f << Points{{1, 1}, {2, 60}, {3, 1}, {4, -2}, {5, 1}, {6, 1}}
        << "M10,10 M30,10 M50,10 L60,10";
    QTest::newRow("separator between two inside points")
        << false << 0.0f << 100.0f << Points{{1, 1}, {2, 1}, {kSep, 0}, {3, 1}, {4, 1}}
        << "M10,10 L20,10 M30,10 L40,10";
    // The break stays pending across the outside points, and still costs one move only.
    QTest::newRow("outside points after a separator wait for the next inside one")
        << false << 0.0f << 100.0f
        << Points{{1, 1}, {2, 1}, {kSep, 0}, {200, 1}, {300, 1}, {3, 1}, {4, 1}}
        << "M10,10 L20,10 M30,10 L40,10";
    QTest::newRow("leading separator and outside start")
        << false << 0.0f << 100.0f << Points{{kSep, 0}, {kSep, 0}, {200, 1}, {1, 1}, {2, 1}}
        << "M10,10 L20,10";
    // Both limits are inclusive, in longitude and latitude alike.
    QTest::newRow("edges of the view are inside")
        << false << 0.0f << 100.0f << Points{{0, 0}, {100, 50}} << "M0,0 L1000,500";
    QTest::newRow("a lone point only moves")
        << false << 0.0f << 100.0f << Points{{5, 5}} << "M50,50";
    QTest::newRow("nothing inside")
        << false << 0.0f << 100.0f << Points{{200, 1}, {kSep, 0}, {300, 2}} << "";
    QTest::newRow("empty table") << false << 0.0f << 100.0f << Points{} << "";
    // View 300..380: a coastline over map longitude 360 stays one line with wrap on ...
    QTest::newRow("across 360 with wrap on")
        << true << 300.0f << 380.0f << Points{{358, 1}, {359.5f, 1}, {0.5f, 1}, {2, 1}}
        << "M580,10 L595,10 L605,10 L620,10";
    // ... and breaks at the seam with it off.
    QTest::newRow("across 360 with wrap off")
        << false << 300.0f << 380.0f << Points{{358, 1}, {359.5f, 1}, {0.5f, 1}, {2, 1}}
        << "M580,10 L595,10";
    // Longitude 25 counts as 385 here, beyond the east end at 380, and 299 is just short of the
    // west end at 300. Each inside point therefore stands alone and only moves the pen.
    QTest::newRow("wrapped view: west of the view and past its east end is outside")
        << true << 300.0f << 380.0f << Points{{301, 1}, {25, 1}, {302, 1}, {299, 1}, {303, 1}}
        << "M10,10 M20,10 M30,10";
}

void MapDrawTest::penRules() {
    QFETCH(bool, wraps);
    QFETCH(float, fromLon);
    QFETCH(float, toLon);
    QFETCH(Points, points);
    QFETCH(QString, trace);
    MapView view = PlainView(fromLon, toLon, wraps);
    // Copied before drawing, so both views start from the same state. The loop projects separators
    // and outside points too, because the drawing has to leave the same traces for them; with an
    // empty table neither view changes.
    MapView stepped = view;
    for (const auto& [x, y] : points) ProjectPoint(stepped, x, y);
    RecordingCanvas canvas;
    DrawPolylineLayer(canvas, view, TableOf(points), Rgb{1, 2, 3});
    QCOMPARE(PenTrace(canvas), trace);
    // The view is left as projecting every point in turn leaves it.
    QCOMPARE(view.ProjX, stepped.ProjX);
    QCOMPARE(view.ProjY, stepped.ProjY);
    QCOMPARE(view.ProjVisible, stepped.ProjVisible);
}

void MapDrawTest::polylineUsesTheLayerColour() {
    MapView view = PlainView();
    RecordingCanvas canvas;
    DrawPolylineLayer(canvas, view, Stroke(5), Rgb{1, 2, 3});
    // The colour has to be set before the first line, or that line would be recorded with the
    // colour left by an earlier layer.
    QCOMPARE(canvas.calls.front().op, QStringLiteral("setForeColor"));
    const auto segments = canvas.segments();
    // A stroke has three points and so gives two segments.
    QCOMPARE(segments.size(), std::size_t(2));
    for (const auto& s : segments) QCOMPARE(s.color, (Rgb{1, 2, 3}));
}

void MapDrawTest::stackingOrderAndBusyPointer() {
    Sources sources;
    const ColorTable colors = TestColors();
    MapView view = HiResView();
    AirportSource all = OneAirport("ALL");
    AirportSource destinations = OneAirport("DST");
    const AirportSources airports{&all, &destinations};
    // A round trip from the destination, lines only.
    const FlightTable flights(
        std::vector<FlightRecord>{FlightRecord{"VM 1", "EX", "EX-VM 1", "DST", {}, "DST"}});
    MapScene scene =
        SceneOf(colors, LayerSwitches{true, true, true, true, true}, sources.all(), airports);
    scene.flights.table = &flights;
    // The service code matches the EX of the flight above; through it the flight lines get
    // kFlightColour, the colour LayerOf looks for.
    scene.flights.services = {FSrvEntry{"EX", "12 - Express", true, kFlightColour, true}};
    scene.flights.options = FlightLayerOptions{false, false, false, false, false};
    RecordingCanvas canvas;
    DrawWorld(canvas, view, scene);
    // Later layers cover earlier ones, so this list is also the stacking from bottom to top: the
    // centre mark lies under the coast, the flights over everything else.
    QCOMPARE(LayerOrder(canvas, colors), (QStringList{"background", "CENTRE", "COAST", "RIVER",
                                                      "IBOUND", "APALL", "APDEST", "flights"}));
    QCOMPARE(canvas.calls.front().op, QStringLiteral("setBusyPointer"));
    QCOMPARE(canvas.calls.front().args[0], 1.0);
    QCOMPARE(canvas.calls[1].op, QStringLiteral("clear"));
    QCOMPARE(canvas.calls[2].op, QStringLiteral("setBackColor"));
    // The recorded pen already includes the effect of the call it is stored with.
    QCOMPARE(canvas.calls[2].pen.backColor, colors[kColorMapBg].rgb);
    QCOMPARE(canvas.calls.back().op, QStringLiteral("setBusyPointer"));
    QCOMPARE(canvas.calls.back().args[0], 0.0);
    // Together with the first and last call this shows that the pointer is switched on once and
    // off once, with all drawing in between.
    QCOMPARE(canvas.count(QStringLiteral("setBusyPointer")), 2);
    // Each tile of each layer, in the order of the tile list.
    const auto coast = canvas.segments(colors[kColorCoast].rgb);
    // Two tiles of two segments each: indexes 0 and 1 come from IC at latitude 10, indexes 2 and 3
    // from IE at latitude 12.
    QCOMPARE(coast.size(), std::size_t(4));
    QCOMPARE(coast[0].y1, 100.0);
    QCOMPARE(coast[2].y1, 120.0);

    // Switched-off airport layers draw nothing.
    RecordingCanvas plain;
    DrawWorld(plain, view, SceneOf(colors, LayerSwitches{}, sources.all(), airports));
    // The coast has no switch, so it remains when all of them are off.
    QCOMPARE(LayerOrder(plain, colors), (QStringList{"background", "COAST"}));
}

void MapDrawTest::linesAreThinSolidCopyWhateverCameBefore() {
    Sources sources;
    MapView view = HiResView();
    RecordingCanvas canvas;
    // As a rubber band might leave it.
    canvas.setLineWidth(3);
    canvas.setLineStyle(LineStyle::Dot);
    canvas.setDrawMode(DrawMode::Xor);
    DrawWorld(canvas, view,
              SceneOf(TestColors(), LayerSwitches{true, true, true, false, false}, sources.all()));
    const auto segments = canvas.segments();
    // Four arms of the centre mark, plus three layers of two tiles with two segments each. The
    // circle of the mark is not a segment.
    QCOMPARE(segments.size(), std::size_t(4 + 12));
    for (const auto& s : segments) {
        QCOMPARE(s.lineWidth, 1);
        QCOMPARE(s.lineStyle, LineStyle::Solid);
        QCOMPARE(s.drawMode, DrawMode::Copy);
    }
}

void MapDrawTest::centreMark() {
    const ColorTable colors = TestColors();
    MapView view = PlainView();
    view.MapWidth = 1001;  // the centre is rounded down
    view.MapHeight = 501;
    RecordingCanvas canvas;
    // Without map sources, the only lines on the canvas are those of the mark.
    DrawWorld(canvas, view, SceneOf(colors, LayerSwitches{true}, MapSources{}));
    // Points into canvas.calls, so nothing more may be drawn on this canvas while the list is in
    // use.
    std::vector<const RecordingCanvas::Call*> mark;
    for (const auto& call : canvas.calls) {
        if (call.op == QLatin1String("circle") || call.op == QLatin1String("line")) {
            mark.push_back(&call);
        }
    }
    // QCOMPARE leaves the test on a mismatch, so the indexing below is reached only with five
    // entries.
    QCOMPARE(mark.size(), std::size_t(5));
    QCOMPARE(mark[0]->op, QStringLiteral("circle"));
    // Half of 1001 is 500.5 and half of 501 is 250.5; both lose the fraction.
    QCOMPARE(mark[0]->args, (std::vector<double>{500, 250, 60}));
    QCOMPARE(mark[0]->pen.fillStyle, FillStyle::Transparent);
    // From the centre to the right, down, left and up, with y growing downwards. Each arm is 60
    // long and so ends on the circle: 500 + 60 = 560.
    const std::vector<std::vector<double>> arms{
        {500, 250, 560, 250}, {500, 250, 500, 310}, {500, 250, 440, 250}, {500, 250, 500, 190}};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(mark[i + 1]->args, arms[i]);
        QCOMPARE(mark[i + 1]->pen.foreColor, colors[kColorCentre].rgb);
    }
}

void MapDrawTest::riversAndBoundariesOnlyInHighResolution_data() {
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<bool>("rivers");
    QTest::addColumn<bool>("boundaries");
    QTest::addColumn<QStringList>("layers");

    QTest::newRow("low resolution, both ticked")
        << false << true << true << QStringList{"background", "COAST"};
    QTest::newRow("high resolution, both ticked")
        << true << true << true << QStringList{"background", "COAST", "RIVER", "IBOUND"};
    QTest::newRow("high resolution, rivers only")
        << true << true << false << QStringList{"background", "COAST", "RIVER"};
    QTest::newRow("high resolution, boundaries only")
        << true << false << true << QStringList{"background", "COAST", "IBOUND"};
    QTest::newRow("high resolution, none ticked")
        << true << false << false << QStringList{"background", "COAST"};
}

void MapDrawTest::riversAndBoundariesOnlyInHighResolution() {
    QFETCH(bool, hiRes);
    QFETCH(bool, rivers);
    QFETCH(bool, boundaries);
    QFETCH(QStringList, layers);
    Sources sources;
    const ColorTable colors = TestColors();
    MapView view = hiRes ? HiResView() : PlainView();
    if (!hiRes) view.DetailTiles = QStringList{QStringLiteral("IC")};  // must not be used
    RecordingCanvas canvas;
    DrawWorld(canvas, view,
              SceneOf(colors, LayerSwitches{false, rivers, boundaries}, sources.all()));
    QCOMPARE(LayerOrder(canvas, colors), layers);
    // The coast comes from the world table in low resolution, from the tiles in high.
    const auto coast = canvas.segments(colors[kColorCoast].rgb);
    // Latitude 10 of the tile IC gives 100, latitude 5 of wcl gives 50. With the tile name set in
    // the low resolution view as well, a redraw that used it would show 100 here.
    QCOMPARE(coast.front().y1, hiRes ? 100.0 : 50.0);
}

void MapDrawTest::absentSourcesAndTablesAreSkipped() {
    FakePlatform platform;
    const ColorTable colors = TestColors();
    // The view lists IC before IE, so the first tile it asks for is absent; the redraw must go on
    // to the second.
    MapLayerSource coast;  // holds only wdb2IE
    coast.put(QStringLiteral("wdb2IE"), Stroke(12));
    MapView view = HiResView();
    RecordingCanvas canvas;
    DrawWorld(canvas, view,
              SceneOf(colors, LayerSwitches{false, true, true},
                      MapSources{&coast, nullptr, nullptr}, AirportSources{}));
    QCOMPARE(LayerOrder(canvas, colors), (QStringList{"background", "COAST"}));
    QCOMPARE(canvas.segments(colors[kColorCoast].rgb).front().y1, 120.0);
    // Absent tables are a normal case and must not bring up a message for the user.
    QVERIFY(platform.messages.empty());
}

void MapDrawTest::windowWithoutAreaDrawsNothing() {
    Sources sources;
    MapView view = PlainView();
    view.MapHeight = 0;
    AirportSource all = OneAirport("ALL");
    RecordingCanvas canvas;
    DrawWorld(canvas, view,
              SceneOf(TestColors(), LayerSwitches{true, true, true, true, true}, sources.all(),
                      AirportSources{&all, &all}));
    // Not even the busy pointer or the clearing is recorded, so the size has to be checked before
    // anything else is done.
    QVERIFY(canvas.calls.empty());
}

void MapDrawTest::busyPointerIsTakenAwayWhenAnAirportTableFails() {
    // A destination table that lacks a field cannot be decoded in the middle of the redraw.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vmadata.mdb"));
    fixture::CreateDatabase(path, QStringLiteral("CREATE TABLE dest (AP TEXT, AP_Lon REAL);\n"
                                                 "INSERT INTO dest VALUES ('VMH', 185.5);\n"));
    auto database = Database::open(path);
    auto records = database->openRecordset(QStringLiteral("dest"));
    // Built outside the check for the exception, so the table must not be decoded here but only
    // when the redraw first needs it.
    AirportSource broken(*records);
    Sources sources;
    MapView view = PlainView();
    RecordingCanvas canvas;
    QVERIFY_THROWS_EXCEPTION(
        DataError, DrawWorld(canvas, view,
                             SceneOf(TestColors(), LayerSwitches{false, false, false, false, true},
                                     sources.all(), AirportSources{nullptr, &broken})));
    // The exception leaves DrawWorld, yet the last call is still the one that takes the busy
    // pointer away; without it the pointer would stay busy after a failed redraw.
    QCOMPARE(canvas.calls.back().op, QStringLiteral("setBusyPointer"));
    QCOMPARE(canvas.calls.back().args[0], 0.0);
}

void MapDrawTest::tablesFromTheStore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(
        path, fixture::MapTableSql(QStringLiteral("wcl")) +
                  QStringLiteral("INSERT INTO wcl VALUES (181500000, 40250000), (-1000000, 0),"
                                 " (359999999, 179999999), (1, 0);\n"));
    auto database = Database::open(path);
    MapLayerSource source(*database);
    const PointTable* table = source.table(QStringLiteral("wcl"));
    QVERIFY(table);
    // The store holds whole millionths of a degree: 181500000 becomes 181.5 and -1000000 the
    // separator -1. Narrowing to float rounds 359.999999 to 360 and 179.999999 to 180, so the
    // expected values go through the same conversion.
    QCOMPARE(std::vector<float>(table->x().begin(), table->x().end()),
             (std::vector<float>{181.5f, -1.0f, float(359.999999), float(0.000001)}));
    QCOMPARE(std::vector<float>(table->y().begin(), table->y().end()),
             (std::vector<float>{40.25f, 0.0f, float(179.999999), 0.0f}));
    QCOMPARE(source.table(QStringLiteral("wcl")), table);  // read once, then kept

    // A table without the point fields gives no points and no failure.
    const QString broken = dir.filePath(QStringLiteral("broken.mdb"));
    fixture::CreateDatabase(broken, QStringLiteral("CREATE TABLE wdb2AA (Lon INTEGER);\n"
                                                   "INSERT INTO wdb2AA VALUES (5000000);\n"));
    auto brokenDatabase = Database::open(broken);
    MapLayerSource brokenSource(*brokenDatabase);
    const PointTable* nothing = brokenSource.table(QStringLiteral("wdb2AA"));
    // A table that exists but cannot give points yields an empty table, not null; null means that
    // the store has no such table. The empty result is kept as well, as the repeated call shows.
    QVERIFY(nothing);
    QCOMPARE(nothing->size(), std::size_t(0));
    QCOMPARE(brokenSource.table(QStringLiteral("wdb2AA")), nothing);
}

void MapDrawTest::missingTileInTheStoreIsSkippedSilently() {
    FakePlatform platform;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(path, fixture::MapTableSql(QStringLiteral("wdb2IE")) +
                                      QStringLiteral("INSERT INTO wdb2IE VALUES (10000000, "
                                                     "12000000), (20000000, 12000000);\n"));
    auto database = Database::open(path);
    MapLayerSource coast(*database);
    const ColorTable colors = TestColors();
    // The second redraw uses the same source, so a tile already found absent must stay silent and
    // leave the other tile's line intact.
    for (int redraw = 0; redraw < 2; ++redraw) {
        MapView view = HiResView();
        RecordingCanvas canvas;
        DrawWorld(canvas, view, SceneOf(colors, LayerSwitches{}, MapSources{&coast}));
        const auto segments = canvas.segments(colors[kColorCoast].rgb);
        // Two stored points give one segment, from 10,12 to 20,12 in degrees and 100,120 to
        // 200,120 in the window.
        QCOMPARE(segments.size(), std::size_t(1));
        QCOMPARE(segments.front(),
                 (RecordingCanvas::Segment{100, 120, 200, 120, colors[kColorCoast].rgb}));
    }
    QVERIFY(!coast.table(QStringLiteral("wdb2IC")));
    QVERIFY(platform.messages.empty());
}

// The test class is defined in a source file and not in a header, so the moc output is included
// after it, where the class is known.
QTEST_MAIN(MapDrawTest)
#include "map_draw_test.moc"
