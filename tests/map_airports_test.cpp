/*
 * Builds small airport tables in memory, has DrawWorld draw them on a canvas that records each
 * call with its pen state, and compares the recorded calls with expected text, positions and
 * colours. The helpers make records, wrap them in an AirportSource and put pointers to the sources
 * into a MapScene; Labels and Dots then boil the recording down to short strings. Most expected
 * positions come from a view of 0..100 by 0..50 degrees at 10 window units a degree. The last test
 * fills a temporary database instead and checks what decoding makes of its rows.
 */
#include <QTemporaryDir>
#include <QTest>

#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/drawnmap.h"
#include "map/drawworld.h"
#include "map/mapview.h"
#include "support/fixturedata.h"
#include "support/recordingcanvas.h"
#include "support/viewrequest.h"

// The airport layers against a recording canvas: labels, the dot-and-label calls, the view's
// edge, the two layers and their criteria, records without values, hidden overlapping labels,
// the look-up under the mouse, and the tables decoded from the store.

namespace {

// The two colours differ in red (192 against 255), and that channel alone tells the layers apart
// in the strings of Labels and Dots. Keep the red values distinct when changing them.
const Rgb kAll{192, 192, 192};
const Rgb kDest{255, 255, 0};

// Only the elevation has to be given; std::nullopt stands for a record that has none. The other
// defaults are ordinary values, so a test that filters by elevation depends on nothing else.
AirportCriteriaFields Fields(std::optional<std::int32_t> elevation, std::int32_t runways = 2,
                             std::int32_t length = 8000, const char* ils = "1") {
    return AirportCriteriaFields{elevation, runways, length, QString::fromLatin1(ils)};
}

// Dereferences the result of MakeAirportRecord unchecked, so the code must not be empty. Name and
// city are derived: ALC becomes "Name ALC" in "City", and because that name does not contain the
// city, the long label reads "ALC - Name ALC (City)".
AirportRecord Airport(const char* code, float x, float y,
                      AirportCriteriaFields criteria = Fields(100)) {
    return *MakeAirportRecord(std::move(criteria), QString::fromLatin1(code),
                              QStringLiteral("Name ") + QLatin1String(code), QStringLiteral("City"),
                              x, y);
}

// A null source also switches its layer off, so passing nullptr is how a test leaves a layer out.
// The scene holds plain pointers, so the sources must outlive it. The first criteria set belongs
// to all airports, the second to the destinations.
MapScene SceneOf(AirportSource* all, AirportSource* destinations,
                 DelimitationSets criteria = {DefaultDelimitation(), DefaultDelimitation()}) {
    MapScene scene;
    scene.colors[kColorApAll].rgb = kAll;
    scene.colors[kColorApDest].rgb = kDest;
    // The two fonts differ in face and size, so a test can tell from the recorded pen which
    // resolution was used.
    scene.fonts[kFontLoRes] = FontEntry{"LORES", "Lo Face", 7, {}};
    scene.fonts[kFontHiRes] = FontEntry{"HIRES", "Hi Face", 9, {}};
    scene.layers = LayerSwitches{false, false, false, all != nullptr, destinations != nullptr};
    scene.airports = AirportSources{all, destinations};
    scene.criteria = criteria;
    return scene;
}

AirportSource SourceOf(std::vector<AirportRecord> records) {
    return AirportSource(AirportTable(std::move(records)));
}

// The printed labels in order, each with the colour it was printed in: "DST@255".
QStringList Labels(const RecordingCanvas& canvas) {
    QStringList labels;
    for (const auto& call : canvas.calls) {
        // Halo prints are skipped, otherwise a label with a halo would be listed several times.
        if (call.op == QLatin1String("print") && !IsHalo(call))
            labels << call.text + u'@' + QString::number(call.pen.foreColor.red);
    }
    return labels;
}

// Dots drawn, "x,y@red".
QStringList Dots(const RecordingCanvas& canvas) {
    QStringList dots;
    for (const auto& call : canvas.calls) {
        if (call.op == QLatin1String("circle"))
            dots << QStringLiteral("%1,%2@%3")
                        .arg(call.args[0])
                        .arg(call.args[1])
                        .arg(call.pen.foreColor.red);
    }
    return dots;
}

// Starts from the default set, switches the elevation criterion on and swaps its option from Zw to
// Gr with a lower bound. With 1000, an airport at 50 is left out and one at 2000 stays.
DelimitationSet ElevationAtLeast(std::int32_t feet) {
    DelimitationSet set = DefaultDelimitation();
    set.on(Criterion::Elev) = 1;
    set.option(Criterion::Elev, Option::Zw) = false;
    set.option(Criterion::Elev, Option::Gr) = true;
    set.value(Criterion::Elev, Option::Gr, Bound::Von) = feet;
    return set;
}

}  // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name without the ending. The two names must stay in step, or the test runs
// without its rows.
class MapAirportsTest : public QObject {
    Q_OBJECT

  private slots:
    void labelText_data();
    void labelText();
    void dotAndLabelCalls_data();
    void dotAndLabelCalls();
    void edgesOfTheViewAreInside_data();
    void edgesOfTheViewAreInside();
    void layersInOrderDestinationsOnTop();
    void criteriaApplyPerLayer();
    void recordsWithoutValues();
    void hiddenOverlappingLabelsLeaveDestinationsTheirs();
    void theMouseFindsTheDotDrawn();
    void tooltipText();
    void tablesDecodedFromTheStore();
};

void MapAirportsTest::labelText_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("city");
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<QString>("label");
    QTest::newRow("name contains the city") << "Alpha Central"
                                            << "Alpha" << true << "ALC - Alpha Central";
    QTest::newRow("case-sensitive: city appended")
        << "Alpha Central"
        << "alpha" << true << "ALC - Alpha Central (alpha)";
    QTest::newRow("city elsewhere") << "Kessering"
                                    << "Bram" << true << "ALC - Kessering (Bram)";
    // Every string contains the empty one, so an empty city must not leave a bare "()" behind the
    // name.
    QTest::newRow("empty city counts as found") << "Alpha Central"
                                                << "" << true << "ALC - Alpha Central";
    QTest::newRow("low resolution: the code alone") << "Alpha Central"
                                                    << "Bram" << false << "ALC";
}

void MapAirportsTest::labelText() {
    QFETCH(QString, name);
    QFETCH(QString, city);
    QFETCH(bool, hiRes);
    QFETCH(QString, label);
    QCOMPARE(AirportLabelText(QStringLiteral("ALC"), name, city, hiRes), label);
    // The record carries both labels from its creation. Comparing the matching field as well
    // ensures that it was built by the same rule as the free function.
    const AirportRecord record = *MakeAirportRecord({}, "ALC", name, city, 1.0f, 1.0f);
    QCOMPARE(hiRes ? record.hiResLabel : record.loResLabel, label);
}

void MapAirportsTest::dotAndLabelCalls_data() {
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<double>("radius");
    QTest::addColumn<QString>("font");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("label");
    QTest::newRow("low resolution") << false << 20.0 << "Lo Face" << 7 << "ALC";
    QTest::newRow("high resolution") << true << 30.0 << "Hi Face" << 9 << "ALC - Name ALC (City)";
}

// Checks the exact run of canvas calls for one airport, then the pen state captured at the circle
// and at the print. It needs exactly one airport in the scene, since the list of calls is compared
// to its end.
void MapAirportsTest::dotAndLabelCalls() {
    QFETCH(bool, hiRes);
    QFETCH(double, radius);
    QFETCH(QString, font);
    QFETCH(int, size);
    QFETCH(QString, label);
    AirportSource all = SourceOf({Airport("ALC", 12.5f, 20)});
    MapView view = PlainView();
    view.HiResMode = hiRes;
    RecordingCanvas canvas;
    canvas.setFont(QStringLiteral("Somebody Else's"), 30, true);  // DrawWorld sets the map font
    DrawWorld(canvas, view, SceneOf(&all, nullptr));

    const QStringList ops = canvas.ops();
    // Three pen settings come before the circle, so the airport's run starts three calls earlier.
    // Counted from there, the circle is at offset 3 and the print at offset 7.
    const auto first = ops.indexOf(QStringLiteral("circle")) - 3;
    // The slice reaches to the end of the recording, so any extra call after the label fails the
    // test too.
    QCOMPARE(ops.mid(first),
             (QStringList{"setForeColor", "setFillStyle", "setFillColor", "circle", "setFillStyle",
                          "setFillColor", "setCurrentPosition", "print", "setBusyPointer"}));
    const auto& circle = canvas.calls[std::size_t(first + 3)];
    // The dot's centre is the position times 10: 12.5 and 20 degrees give 125 and 200.
    QCOMPARE(circle.args, (std::vector<double>{125, 200, radius}));
    QCOMPARE(circle.pen.foreColor, kAll);
    QCOMPARE(circle.pen.fillStyle, FillStyle::Solid);
    QCOMPARE(circle.pen.fillColor, kAll);
    const auto& print = canvas.calls[std::size_t(first + 7)];
    QCOMPARE(print.text, label);
    // The label starts 50 units right of and below the dot's centre: 125 + 50 = 175 and 200 + 50 =
    // 250.
    QCOMPARE(print.pen.currentX, 175.0f);
    QCOMPARE(print.pen.currentY, 250.0f);
    QCOMPARE(print.pen.foreColor, kAll);
    // The solid fill used for the dot has to be undone before the label is printed, so the pen is
    // back to a transparent, black fill here.
    QCOMPARE(print.pen.fillStyle, FillStyle::Transparent);
    QCOMPARE(print.pen.fillColor, (Rgb{0, 0, 0}));
    QCOMPARE(print.pen.fontName, font);
    QCOMPARE(print.pen.fontSize, size);
    QCOMPARE(print.pen.fontBold, false);
}

// The view covers 0..100 by 0..50, and a dot exactly on a limit still counts as inside. The last
// two rows go 0.01 degrees past a limit and expect nothing.
void MapAirportsTest::edgesOfTheViewAreInside_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<bool>("drawn");
    QTest::newRow("on the west edge") << 0.0f << 20.0f << true;
    QTest::newRow("on the east edge") << 100.0f << 20.0f << true;
    QTest::newRow("on the top edge") << 50.0f << 0.0f << true;
    QTest::newRow("on the bottom corner") << 100.0f << 50.0f << true;
    QTest::newRow("just west") << -0.01f << 20.0f << false;
    QTest::newRow("just below") << 50.0f << 50.01f << false;
}

void MapAirportsTest::edgesOfTheViewAreInside() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(bool, drawn);
    AirportSource all = SourceOf({Airport("EDG", x, y)});
    MapView view = PlainView();
    RecordingCanvas canvas;
    DrawWorld(canvas, view, SceneOf(&all, nullptr));
    // Dot and label go together: an airport outside the view gets neither.
    QCOMPARE(canvas.count(QStringLiteral("circle")), drawn ? 1 : 0);
    QCOMPARE(canvas.count(QStringLiteral("print")), drawn ? 1 : 0);
}

void MapAirportsTest::layersInOrderDestinationsOnTop() {
    // Table order within a layer; a destination that is also in allaprt is drawn twice, the
    // destination after every airport of the other layer.
    AirportSource all = SourceOf({Airport("ZZZ", 10, 10), Airport("VMH", 20, 20),
                                  Airport("AAA", 30, 30), Airport("OUT", 200, 20)});
    // VMH stands in both tables, so it shows up once in each colour. In the other table, OUT at x
    // 200 lies beyond the view's limit of 100 and appears in neither list.
    AirportSource destinations = SourceOf({Airport("VMH", 20, 20), Airport("SEL", 40, 10)});
    MapView view = PlainView();
    RecordingCanvas canvas;
    DrawWorld(canvas, view, SceneOf(&all, &destinations));
    // ZZZ before AAA shows that the layer keeps the table's order and does not sort by code.
    QCOMPARE(Labels(canvas), (QStringList{"ZZZ@192", "VMH@192", "AAA@192", "VMH@255", "SEL@255"}));
    QCOMPARE(Dots(canvas), (QStringList{"100,100@192", "200,200@192", "300,300@192", "200,200@255",
                                        "400,100@255"}));
}

// Each layer gets one airport at 50 and one at 2000, and the limit of 1000 is applied to one layer
// at a time. The other layer must keep both of its airports.
void MapAirportsTest::criteriaApplyPerLayer() {
    AirportSource all =
        SourceOf({Airport("LOW", 10, 10, Fields(50)), Airport("HIG", 20, 10, Fields(2000))});
    AirportSource destinations =
        SourceOf({Airport("DLO", 30, 10, Fields(50)), Airport("DHI", 40, 10, Fields(2000))});
    MapView view = PlainView();

    RecordingCanvas allDelimited;
    DrawWorld(allDelimited, view,
              SceneOf(&all, &destinations, {ElevationAtLeast(1000), DefaultDelimitation()}));
    QCOMPARE(Labels(allDelimited), (QStringList{"HIG@192", "DLO@255", "DHI@255"}));

    RecordingCanvas destDelimited;
    DrawWorld(destDelimited, view,
              SceneOf(&all, &destinations, {DefaultDelimitation(), ElevationAtLeast(1000)}));
    QCOMPARE(Labels(destDelimited), (QStringList{"LOW@192", "HIG@192", "DHI@255"}));
}

void MapAirportsTest::recordsWithoutValues() {
    // No elevation: drawn while the elevation is not asked about, left out when it is.
    AirportSource all = SourceOf(
        {Airport("NUL", 10, 10, Fields(std::nullopt)), Airport("HIG", 20, 10, Fields(2000))});
    MapView view = PlainView();
    RecordingCanvas open;
    DrawWorld(open, view, SceneOf(&all, nullptr));
    QCOMPARE(Labels(open), (QStringList{"NUL@192", "HIG@192"}));
    RecordingCanvas delimited;
    // A limit of 0 is the telling case: a missing elevation read as 0 could slip through, but NUL
    // must be left out. The second, empty set goes to the destinations, which are not drawn here.
    DrawWorld(delimited, view, SceneOf(&all, nullptr, {ElevationAtLeast(0), {}}));
    QCOMPARE(Labels(delimited), (QStringList{"HIG@192"}));

    // Neither a record without a code nor one without coordinates can be drawn.
    QVERIFY(!MakeAirportRecord({}, QString(), "Name", "City", 1.0f, 1.0f));
    // The check before used a null string; an empty one that is not null must be refused as well.
    QVERIFY(!MakeAirportRecord({}, "", "Name", "City", 1.0f, 1.0f));
    QVERIFY(!MakeAirportRecord({}, "NOX", "Name", "City", std::nullopt, 1.0f));
    QVERIFY(!MakeAirportRecord({}, "NOY", "Name", "City", 1.0f, std::nullopt));
}

void MapAirportsTest::hiddenOverlappingLabelsLeaveDestinationsTheirs() {
    // Labels are font size × 10 per character wide (3 characters, 7 points: 210) and 140
    // high, at +50/+50 from the dot. AAA and BBB overlap each other; BBB also overlaps the
    // destination DST, whose dot is drawn after every airport but whose label is placed
    // first; CCC stands free. Every label comes after every dot.
    AirportSource all = SourceOf({Airport("AAA", 5, 10), Airport("BBB", 15, 11),
                                  Airport("CCC", 60, 40), Airport("DDD", 30, 12)});
    AirportSource destinations = SourceOf({Airport("DST", 30, 12), Airport("DS2", 80, 10)});
    MapView view = PlainView();
    // In window units the label boxes start at x 100 (AAA), 200 (BBB), 350 (DST and DDD), 650
    // (CCC) and 850 (DS2), each 210 wide. AAA ends at 310, just clear of DST at 350, while BBB
    // reaches 410 and runs into it.
    MapScene scene = SceneOf(&all, &destinations);

    RecordingCanvas everything;
    DrawWorld(everything, view, scene);
    QCOMPARE(everything.count(QStringLiteral("print")), 6);

    scene.labels.hideOverlapping = true;
    RecordingCanvas canvas;
    DrawWorld(canvas, view, scene);
    // Destinations are placed first, then the other airports in table order. BBB is dropped for
    // overlapping, and DDD because it lies on the same spot as DST.
    QCOMPARE(Labels(canvas), (QStringList{"DST@255", "DS2@255", "AAA@192", "CCC@192"}));
    QCOMPARE(canvas.count(QStringLiteral("circle")), 6);  // every dot is drawn
    QStringList ops;
    for (const auto& call : canvas.calls) {
        if (call.op == QLatin1String("circle") || call.op == QLatin1String("print")) ops << call.op;
    }
    // There are six dots, so a last circle at index 5 means that all of them come before the first
    // print.
    QCOMPARE(ops.lastIndexOf(QStringLiteral("circle")), 5);

    // No two labels printed overlap.
    std::vector<QRectF> boxes;
    for (const auto& call : canvas.calls) {
        if (call.op != QLatin1String("print") || IsHalo(call)) continue;
        // Rebuilds each label's box from the recorded position and font, by the measure given
        // above: 3 characters at 7 points make 3 × 7 × 10 = 210 wide and 7 × 20 = 140 high.
        const QRectF box(call.pen.currentX, call.pen.currentY,
                         call.text.size() * call.pen.fontSize * 10.0, call.pen.fontSize * 20.0);
        for (const QRectF& other : boxes) QVERIFY(!box.intersects(other));
        boxes.push_back(box);
    }
}

void MapAirportsTest::theMouseFindsTheDotDrawn() {
    AirportSource all =
        SourceOf({Airport("ONE", 10, 10), Airport("TWO", 20, 10), Airport("OUT", 150, 10)});
    AirportSource destinations = SourceOf({Airport("TWO", 20, 10)});
    MapView view = PlainView();
    RecordingCanvas canvas;
    DrawnMap drawn;
    drawn.addAirport(1, 1, 20, all.table().records()[2]);  // a previous redraw's dot goes
    DrawWorld(canvas, view, SceneOf(&all, &destinations), &drawn);
    // ONE, TWO and the destination TWO make three dots. OUT lies outside the view, and the dot
    // added beforehand is cleared by the redraw.
    QCOMPARE(drawn.dots().size(), std::size_t(3));

    // The point is 5 and 2 units off the dot at 100,100, about 5.4 away and so within the reach of
    // 10.
    const AirportRecord* one = drawn.airportAt(105, 98, 10);
    QVERIFY(one);
    QCOMPARE(one->code, QStringLiteral("ONE"));
    // Drawn in both layers: the destination's record, the dot on top.
    QCOMPARE(drawn.airportAt(200, 100, 10), &destinations.table().records()[0]);
    QVERIFY(!drawn.airportAt(150, 100, 10));  // between the two dots
    QVERIFY(!drawn.airportAt(1, 1, 10));
    // The nearer of two dots within reach.
    QCOMPARE(drawn.airportAt(135, 100, 80)->code, QStringLiteral("ONE"));
    // Both dots are within 80 of the point: ONE is 65 away and TWO 35, so distance decides. The
    // check before mirrors it with 35 and 65.
    QCOMPARE(drawn.airportAt(165, 100, 80)->code, QStringLiteral("TWO"));
}

// The first record has every value, the second lacks some. An empty city drops its whole line,
// whereas a missing elevation or runway length keeps its line and reads "unknown".
void MapAirportsTest::tooltipText() {
    const AirportRecord known =
        *MakeAirportRecord(AirportCriteriaFields{120, 3, 12000, QStringLiteral("1")}, "VMH",
                           "Velmora Central", "Velmora", 185.5f, 40.25f);
    QCOMPARE(AirportTooltipText(known),
             QStringLiteral("VMH - Velmora Central\nVelmora\nElevation: 120 ft\n"
                            "Runways: 3, longest 12000 ft\nILS: yes"));
    const AirportRecord sparse = *MakeAirportRecord(
        AirportCriteriaFields{std::nullopt, 1, std::nullopt, QStringLiteral("0")}, "NRK", "Nordvik",
        "", 1.0f, 1.0f);
    QCOMPARE(AirportTooltipText(sparse),
             QStringLiteral("NRK - Nordvik\nElevation: unknown\nRunways: 1, longest unknown\n"
                            "ILS: no"));
}

void MapAirportsTest::tablesDecodedFromTheStore() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("allaprt.mdb"));
    // The rows are stored out of order and mix good ones with ones that cannot be drawn. In index
    // order they run: the two without a code, ALD, ALD, KES, NOL, SEL. That makes NOL row 6 in the
    // message checked at the end, because rows that are left out count too.
    fixture::CreateDatabase(
        path,
        fixture::SchemaSql(QStringLiteral("allaprt")) +
            QStringLiteral("INSERT INTO allaprt VALUES\n"
                           "  ('SEL', 'Selbrook', 'Selbrook', 200.0, 50.0, 50, 2, 10500, 1),\n"
                           "  ('ALD', 'Aldmoor', NULL, 160.0, 45.0, NULL, 1, 5000, NULL),\n"
                           "  ('', 'No Code', 'X', 1.0, 1.0, 1, 1, 1, '1'),\n"
                           "  (NULL, 'Null Code', 'X', 1.0, 1.0, 1, 1, 1, '1'),\n"
                           "  ('NOL', 'No Longitude', 'X', NULL, 1.0, 1, 1, 1, '1'),\n"
                           "  ('KES', 'Kessering', 'Bram', 210.5, 30.0, 2400.5, 2, 8600, '0'),\n"
                           "  ('ALD', 'Aldmoor Two', 'Aldmoor', 161.0, 46.0, 1, 1, 1, '1');\n"));
    auto database = Database::open(path);
    auto records = database->openRecordset(QStringLiteral("allaprt"));
    // The index has to be set before the table is decoded, as it decides the order of the records
    // and which of two equal codes comes first.
    records->setIndex(QStringLiteral("aprt"));
    AirportSource source(*records);
    const AirportTable& table = source.table();
    QCOMPARE(&source.table(), &table);  // decoded once

    QStringList codes;
    for (const AirportRecord& record : table.records()) codes << record.code;
    // Index order, equal codes in stored order; no code or no coordinate: left out.
    QCOMPARE(codes, (QStringList{"ALD", "ALD", "KES", "SEL"}));

    const AirportRecord& ald = table.records()[0];
    QCOMPARE(ald.city, QString());
    // A NULL city acts like an empty one: the label gets no brackets.
    QCOMPARE(ald.hiResLabel, QStringLiteral("ALD - Aldmoor"));
    // NULL stays a missing value and does not turn into 0 or an empty text, which is what lets the
    // criteria and the tool tip treat it as unknown.
    QVERIFY(!ald.criteria.elevation);
    QVERIFY(!ald.criteria.ils);
    QCOMPARE(ald.criteria.runways, std::optional<std::int32_t>(1));
    QCOMPARE(ald.x, 160.0f);
    QCOMPARE(ald.y, 45.0f);
    const AirportRecord* kes = table.find(QStringLiteral("KES"));
    QVERIFY(kes);
    QCOMPARE(kes->criteria.elevation, std::optional<std::int32_t>(2400));  // half to even
    QCOMPARE(kes->hiResLabel, QStringLiteral("KES - Kessering (Bram)"));
    // SEL's value was inserted as the number 1 and KES's as the text '0'; the record holds it as
    // text either way.
    QCOMPARE(table.find(QStringLiteral("SEL"))->criteria.ils, std::optional(QStringLiteral("1")));
    // Compares addresses, not contents, so it proves that the look-up returns the first of the two
    // ALD records.
    QCOMPARE(table.find(QStringLiteral("ALD")), &ald);  // the first, as a seek finds it
    QVERIFY(!table.find(QStringLiteral("NOL")));
    // The look-up is case-sensitive: "SEL" is found above, "sel" is not.
    QVERIFY(!table.find(QStringLiteral("sel")));
    // The left-out coordinate is told, naming the row in index order; a missing code is not.
    QVERIFY2(table.problem().endsWith(QStringLiteral(
                 "(table 'allaprt'): row 6 (airport 'NOL'): AP_Lon holds no number, so the "
                 "airport is left out.")),
             qPrintable(table.problem()));
}

// Supplies main() for the test program. The class is declared in a .cpp file with Q_OBJECT, so the
// moc output has to be included below it.
QTEST_MAIN(MapAirportsTest)
#include "map_airports_test.moc"
