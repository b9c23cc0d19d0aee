#include <QFileInfo>
#include <QTest>
#include <algorithm>
#include <memory>

#include "data/databases.h"
#include "data/referenceloaders.h"
#include "flights/flightline.h"
#include "map/labelqueue.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"
#include "support/flightdrawing.h"
#include "support/viewrequest.h"

// The readable map: with overlapping labels left out, every label and aircraft symbol comes
// after the lines and dots, none overlaps another, the important ones keep their place, and
// a leg entering from outside the view gets its marks only inside it; with shared legs drawn
// apart, one line per service and pair of airports, side by side in the services' order, one
// label for the line and a tool tip that lists its flights.

namespace {

using namespace flightdrawing;

const Rgb kBlue{0, 0, 255};

// What a redraw drew of labels and symbols, as boxes in window units, in drawing order.
struct DrawnLabel {
    QString what;  // the label's text, or "symbol"
    LabelBox box;
};

std::vector<DrawnLabel> DrawnLabels(RecordingCanvas& canvas, Rgb symbolColor) {
    std::vector<DrawnLabel> drawn;
    const auto& calls = canvas.calls;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        const auto& call = calls[i];
        if (call.op == QLatin1String("print") && !IsHalo(call)) {
            const QSizeF size = canvas.textSize(call.text);
            const float x = call.pen.currentX;
            const float y = call.pen.currentY;
            drawn.push_back({call.text, {x, y, x + float(size.width()), y + float(size.height())}});
        }
        // A symbol is three strokes: the fuselage 3 pixels wide, then wings and tail plane.
        if (call.op != QLatin1String("line") || call.pen.foreColor != symbolColor ||
            call.pen.lineWidth != 3)
            continue;
        LabelBox box{float(call.args[0]), float(call.args[1]), float(call.args[0]),
                     float(call.args[1])};
        for (std::size_t k = i; k < calls.size() && k < i + 5; ++k) {
            if (calls[k].op != QLatin1String("line")) continue;
            for (int end = 0; end < 2; ++end) {
                const float x = float(calls[k].args[std::size_t(2 * end)]);
                const float y = float(calls[k].args[std::size_t(2 * end + 1)]);
                const float half = 7.5f * float(calls[k].pen.lineWidth);  // pixels of 15
                box = {std::min(box.left, x - half), std::min(box.top, y - half),
                       std::max(box.right, x + half), std::max(box.bottom, y + half)};
            }
        }
        drawn.push_back({QStringLiteral("symbol"), box});
    }
    return drawn;
}

// Pairs of drawn labels that overlap, "A / B".
QStringList Overlaps(const std::vector<DrawnLabel>& drawn) {
    QStringList overlaps;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        for (std::size_t k = i + 1; k < drawn.size(); ++k) {
            if (drawn[i].box.overlaps(drawn[k].box))
                overlaps << drawn[i].what + QStringLiteral(" / ") + drawn[k].what;
        }
    }
    return overlaps;
}

// The first print or symbol stroke comes after every leg, dot and other line.
bool LabelsComeLast(const RecordingCanvas& canvas, Rgb symbolColor) {
    bool labelSeen = false;
    for (const auto& call : canvas.calls) {
        const bool label = call.op == QLatin1String("print") ||
                           (call.op == QLatin1String("line") && call.pen.foreColor == symbolColor);
        const bool drawing = call.op == QLatin1String("line") ||
                             call.op == QLatin1String("circle") ||
                             call.op == QLatin1String("lineTo");
        if (label) labelSeen = true;
        if (labelSeen && drawing && !label) return false;
    }
    return true;
}

FlightLayerOptions Everything() { return Options(true, false, true, true); }

// A hub with legs out to every side, route airports, all airports around it: labels that
// would overprint each other in every way.
std::unique_ptr<Drawing> Busy() {
    std::vector<AirportRecord> airports{Airport("HUB", 50, 25)};
    std::vector<FlightRecord> flights;
    const char* codes[] = {"AAA", "BBB", "CCC", "DDD", "EEE", "FFF", "GGG", "HHH"};
    const float spots[][2] = {{10, 5}, {90, 5},  {10, 45},  {90, 45},
                              {48, 2}, {52, 48}, {-20, 20}, {130, 30}};
    for (int i = 0; i < 8; ++i) {
        airports.push_back(Airport(codes[i], spots[i][0], spots[i][1]));
        const QByteArray number = "VM " + QByteArray::number(100 + i);
        flights.push_back(Flight(number.constData(), i < 4 ? "EX" : "RG", "HUB", {}, codes[i]));
        flights.push_back(Flight(number.constData(), i < 4 ? "EX" : "RG", codes[i], {}, "HUB"));
    }
    std::stable_sort(
        flights.begin(), flights.end(),
        [](const FlightRecord& a, const FlightRecord& b) { return a.service < b.service; });
    // 400 by 200 pixels.
    auto d = std::make_unique<Drawing>(std::move(airports), std::move(flights),
                                       ViewFor(ViewRequest{6000, 3000, 0, 0, 100, 50}));
    d->scene.flights.options = Everything();
    d->scene.layers.destinations = true;
    return d;
}

// The program's default data, when it has been built: the destinations, all airports and
// the flights, as the program decodes them.
struct DefaultData {
    Databases databases;
    ReferenceTables tables;
    FlightTable flights;
    std::unique_ptr<AirportSource> all;
    std::unique_ptr<AirportSource> destinations;

    bool open() {
        const QString folder = QStringLiteral(SKYLOOM_DEFAULT_PROGRAM_DIR "/");
        if (!QFileInfo::exists(folder + QStringLiteral("app_data/vmadata.mdb"))) return false;
        if (!OpenDatabases(databases, folder, false, false).ok) return false;
        if (!LoadFlightServices(tables, databases).ok) return false;
        flights = ReadFlightTable(*databases.flit);
        all = std::make_unique<AirportSource>(*databases.allaprt);
        destinations = std::make_unique<AirportSource>(*databases.dest);
        for (FSrvEntry& service : tables.flightServices) service.show = true;
        return true;
    }
};

}  // namespace

Q_DECLARE_METATYPE(MapLeg)
Q_DECLARE_METATYPE(std::vector<FSrvEntry>)

class MapDeclutterTest : public QObject {
    Q_OBJECT

  private slots:
    void noLabelOverlapsAnother_data();
    void noLabelOverlapsAnother();
    void defaultDataWorldHasNoOverlaps();
    void destinationsRankByTheirFlights();
    void flightMarksRankByLegLength();
    void flightLabelsBeforeAllAirportsAfterRouteAirports();
    void marksOfALegFromOutside_data();
    void marksOfALegFromOutside();
    void sharedLegsSideBySide_data();
    void sharedLegsSideBySide();
    void bundleLabels_data();
    void bundleLabels();
    void hoverListsTheFlightsOfTheLine();
};

void MapDeclutterTest::noLabelOverlapsAnother_data() {
    QTest::addColumn<bool>("apart");
    QTest::newRow("legs where they lie") << false;
    QTest::newRow("shared legs apart") << true;
}

void MapDeclutterTest::noLabelOverlapsAnother() {
    QFETCH(bool, apart);
    const std::unique_ptr<Drawing> busy = Busy();
    Drawing& d = *busy;
    d.scene.labels.sharedLegsApart = apart;

    d.scene.labels.hideOverlapping = false;
    d.draw();
    QVERIFY(!Overlaps(DrawnLabels(d.canvas, kSymbol)).isEmpty());  // the fixture does overlap

    d.scene.labels.hideOverlapping = true;
    d.draw();
    const std::vector<DrawnLabel> drawn = DrawnLabels(d.canvas, kSymbol);
    QCOMPARE(Overlaps(drawn), QStringList());
    QVERIFY(LabelsComeLast(d.canvas, kSymbol));
    // Each text on its halo: printed first in the background colour a pixel off to each
    // corner.
    QStringList halos;
    for (const auto& call : d.canvas.calls) {
        if (call.op != QLatin1String("print")) continue;
        if (IsHalo(call)) {
            halos << QStringLiteral("%1,%2").arg(call.pen.currentX).arg(call.pen.currentY);
            continue;
        }
        const float x = call.pen.currentX;
        const float y = call.pen.currentY;
        QCOMPARE(halos, (QStringList{QStringLiteral("%1,%2").arg(x - 15).arg(y - 15),
                                     QStringLiteral("%1,%2").arg(x + 15).arg(y - 15),
                                     QStringLiteral("%1,%2").arg(x - 15).arg(y + 15),
                                     QStringLiteral("%1,%2").arg(x + 15).arg(y + 15)}));
        halos.clear();
    }
    // The hub keeps its label, and some flight labels and symbols stay.
    QCOMPARE(std::count_if(drawn.begin(), drawn.end(),
                           [](const DrawnLabel& l) { return l.what == QLatin1String("HUB"); }),
             1);
    QVERIFY(std::any_of(drawn.begin(), drawn.end(),
                        [](const DrawnLabel& l) { return l.what.startsWith(u"VM "); }));
    QVERIFY(std::any_of(drawn.begin(), drawn.end(),
                        [](const DrawnLabel& l) { return l.what == QLatin1String("symbol"); }));
}

void MapDeclutterTest::defaultDataWorldHasNoOverlaps() {
    DefaultData data;
    if (!data.open()) QSKIP("no default data in program/");
    // The world view with every airport and every flight labelled, real fonts measuring.
    QImageCanvas image(QSize(1920, 1080));
    RecordingCanvas canvas(float(1920 * 15), float(1080 * 15), &image);
    MapView view = ViewFor(ViewRequest{1920 * 15, 1080 * 15, 0, 0, 360, 180});
    MapScene scene;
    for (int i = 0; i < kColorCount; ++i) scene.colors[i].rgb = Rgb{std::uint8_t(20 * i), 0, 0};
    scene.fonts[kFontLoRes] = FontEntry{"LORES", "DejaVu Sans", 7, {}};
    scene.fonts[kFontHiRes] = FontEntry{"HIRES", "DejaVu Sans", 8, {}};
    scene.layers = LayerSwitches{false, false, false, true, true};
    scene.airports = AirportSources{data.all.get(), data.destinations.get()};
    scene.criteria = DelimitationSets{DefaultDelimitation(), DefaultDelimitation()};
    scene.flights.table = &data.flights;
    scene.flights.services = data.tables.flightServices;
    scene.flights.options = Everything();
    scene.labels = LabelOptions{true, true};
    DrawWorld(canvas, view, scene);
    const Rgb symbol = scene.colors[kColorAcSymb].rgb;
    const std::vector<DrawnLabel> drawn = DrawnLabels(canvas, symbol);
    QVERIFY(drawn.size() > 500);
    QCOMPARE(Overlaps(drawn).mid(0, 5), QStringList());
    QVERIFY(LabelsComeLast(canvas, symbol));
}

void MapDeclutterTest::destinationsRankByTheirFlights() {
    // OTH comes first in the table, and its label overlaps the hub's; the hub has more
    // flights through it (shown or not), so it keeps its label.
    Drawing d({Airport("OTH", 51, 21), Airport("HUB", 50, 20), Airport("FAR", 90, 40)},
              {Flight("VM 1", "EX", "HUB", {}, "FAR"), Flight("VM 2", "EX", "FAR", {"HUB"}, "OTH"),
               Flight("VM 3", "EX", "HUB", {}, "FAR")},
              PlainView(0, 100));
    for (FSrvEntry& service : d.scene.flights.services) service.show = false;
    d.scene.layers.destinations = true;
    d.scene.labels.hideOverlapping = true;
    d.draw();
    QCOMPARE(d.prints(), (QStringList{"HUB@550,250/255", "FAR@950,450/255"}));

    // Without the flights, table order decides.
    d.scene.flights.table = nullptr;
    d.draw();
    QCOMPARE(d.prints(), (QStringList{"OTH@560,260/255", "FAR@950,450/255"}));
}

void MapDeclutterTest::flightMarksRankByLegLength() {
    // The short leg's label (390, 140) and the long leg's (380, 150) overlap; the short leg's
    // flight comes first, the long leg keeps its label's place and the short one's moves.
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 30, 10), Airport("CCC", 2, 11),
               Airport("DDD", 50, 11)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB"), Flight("VM 2", "EX", "CCC", {}, "DDD")},
              PlainView(0, 100));
    d.scene.flights.options = Options(true, false, false, false);
    d.scene.labels.hideOverlapping = true;
    d.draw();
    const QStringList prints = d.prints();
    QCOMPARE(prints.size(), 2);
    QCOMPARE(prints[0], QStringLiteral("VM 2@380,150/255"));
    QVERIFY2(prints[1].startsWith(u"VM 1@") && prints[1] != QLatin1String("VM 1@390,140/255"),
             qPrintable(prints[1]));
}

void MapDeclutterTest::flightLabelsBeforeAllAirportsAfterRouteAirports() {
    // VM 1's label (540, 140) overlaps the label of airport ALL (drawn first, all airports)
    // and that of the route airport RTE of VM 2.
    Drawing d({Airport("AAA", 10, 10), Airport("BBB", 90, 10), Airport("RTE", 58, 12),
               Airport("TOP", 58, 40)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB"), Flight("VM 2", "RG", "RTE", {}, "TOP")},
              PlainView(0, 100));
    AirportSource all(AirportTable({Airport("ALL", 50, 10)}));
    d.scene.airports.all = &all;
    d.scene.layers.allAirports = true;
    d.scene.flights.options = Options(true, false, false, true);
    d.scene.labels.hideOverlapping = true;
    d.draw();
    const QStringList prints = d.prints();
    QVERIFY2(prints.contains(QStringLiteral("RTE@630,170/255")), qPrintable(prints.join(u' ')));
    QVERIFY2(!prints.contains(QStringLiteral("VM 1@540,140/255")), qPrintable(prints.join(u' ')));
    QVERIFY2(!std::any_of(prints.begin(), prints.end(),
                          [](const QString& p) { return p.startsWith(u"ALL@"); }),
             qPrintable(prints.join(u' ')));
    // Without RTE's label in the way, VM 1 keeps its place and ALL still yields.
    d.scene.flights.options.showAirports = false;
    d.draw();
    QVERIFY(d.prints().contains(QStringLiteral("VM 1@540,140/255")));
    QVERIFY(!d.prints().join(u' ').contains(u"ALL@"));
}

void MapDeclutterTest::marksOfALegFromOutside_data() {
    QTest::addColumn<float>("east");  // of the view 0..east by 0..50, 10 window units a degree
    QTest::addColumn<MapLeg>("leg");
    QTest::addColumn<bool>("symbol");
    QTest::addColumn<QString>("label");
    // Symbols reach 75 across the leg; labels are 280 by 140.
    QTest::newRow("from outside, everything fits: as without the option")
        << 100.f << MapLeg{-10, 25, 50, 25} << true << "VM 1@365,290/255";
    QTest::newRow("from outside near the bottom: no symbol, the label on a corner inside")
        << 100.f << MapLeg{-10, 48, 50, 48} << false << "VM 1@405,300/255";
    QTest::newRow("from outside into a view too narrow for either: nothing")
        << 20.f << MapLeg{-10, 25, 10, 25} << false << "";
    QTest::newRow("from inside near the bottom: both, even beyond the edge")
        << 100.f << MapLeg{40, 48, 110, 48} << true << "VM 1@790,520/255";
}

void MapDeclutterTest::marksOfALegFromOutside() {
    QFETCH(float, east);
    QFETCH(MapLeg, leg);
    QFETCH(bool, symbol);
    QFETCH(QString, label);
    Drawing d({Airport("AAA", leg.x1, leg.y1), Airport("BBB", leg.x2, leg.y2)},
              {Flight("VM 1", "EX", "AAA", {}, "BBB")}, PlainView(0, east));
    d.scene.flights.options = Options(true, false, true, false);
    d.scene.labels.hideOverlapping = true;
    d.draw();
    QCOMPARE(d.canvas.segments(kSymbol).size(), std::size_t(symbol ? 3 : 0));
    QCOMPARE(d.prints(), label.isEmpty() ? QStringList() : QStringList{label});
}

void MapDeclutterTest::sharedLegsSideBySide_data() {
    QTest::addColumn<std::vector<FSrvEntry>>("services");
    QTest::addColumn<QStringList>("red");    // EX
    QTest::addColumn<QStringList>("green");  // RG
    QTest::addColumn<QStringList>("blue");   // CH
    const std::vector<FSrvEntry> inOrder{FSrvEntry{"EX", "Express", true, kRed, true},
                                         FSrvEntry{"RG", "Regional", true, kGreen, true},
                                         FSrvEntry{"CH", "Charter", true, kBlue, true}};
    // AAA-BBB lies at window y 200; three lines 30 apart, the middle one on the true leg, in
    // the services' order upwards, whichever way each service's first flight flies. EX's
    // two flights make one line, drawn as its first flight (BBB to AAA) flies. CCC-DDD has
    // one service: on the true leg.
    QTest::newRow("in list order")
        << inOrder << QStringList{Segment(900, 230, 100, 230)}
        << QStringList{Segment(100, 200, 900, 200), Segment(100, 400, 900, 400)}
        << QStringList{Segment(100, 170, 900, 170)};
    QTest::newRow("list reversed")
        << std::vector<FSrvEntry>(inOrder.rbegin(), inOrder.rend())
        << QStringList{Segment(900, 170, 100, 170)}
        << QStringList{Segment(100, 200, 900, 200), Segment(100, 400, 900, 400)}
        << QStringList{Segment(100, 230, 900, 230)};
}

void MapDeclutterTest::sharedLegsSideBySide() {
    QFETCH(std::vector<FSrvEntry>, services);
    QFETCH(QStringList, red);
    QFETCH(QStringList, green);
    QFETCH(QStringList, blue);
    Drawing d({Airport("AAA", 10, 20), Airport("BBB", 90, 20), Airport("CCC", 10, 40),
               Airport("DDD", 90, 40)},
              {Flight("VM 2", "EX", "BBB", {}, "AAA"), Flight("VM 3", "EX", "AAA", {}, "BBB"),
               Flight("VM 1", "RG", "AAA", {}, "BBB"), Flight("VM 4", "RG", "CCC", {}, "DDD"),
               Flight("VM 5", "CH", "AAA", {}, "BBB")},
              PlainView(0, 100));
    d.scene.flights.services = services;
    d.scene.labels.sharedLegsApart = true;
    d.draw();
    QCOMPARE(d.legs(kRed), red);
    QCOMPARE(d.legs(kGreen), green);
    QCOMPARE(d.legs(kBlue), blue);

    // Off: every flight's leg on the true line.
    d.scene.labels.sharedLegsApart = false;
    d.draw();
    QCOMPARE(d.legs(kRed), (QStringList{Segment(900, 200, 100, 200), Segment(100, 200, 900, 200)}));
}

void MapDeclutterTest::bundleLabels_data() {
    QTest::addColumn<bool>("legNumbers");
    QTest::addColumn<QStringList>("selected");  // keys; none: every flight by service
    QTest::addColumn<QStringList>("labels");
    // VM 6036, 6038 and 6040 fly KIN-LON (one of them back), VM 6050 KIN-LON-ZRH; VM 7000
    // of the other service flies KIN-LON too.
    QTest::newRow("the first in table order and how many more")
        << false << QStringList{} << QStringList{"VM 6036 +3", "VM 6050", "VM 7000"};
    QTest::newRow("with leg numbers: those of the first flight")
        << true << QStringList{}
        << QStringList{"VM 6036 (1/1) +3", "VM 6050 (2/2)", "VM 7000 (1/1)"};
    QTest::newRow("a selection in another order: still table order")
        << false << QStringList{"EX-VM 6040", "RG-VM 7000", "EX-VM 6036"}
        << QStringList{"VM 6036 +1", "VM 7000"};
    QTest::newRow("one flight alone: its own label")
        << false << QStringList{"EX-VM 6040"} << QStringList{"VM 6040"};
}

void MapDeclutterTest::bundleLabels() {
    QFETCH(bool, legNumbers);
    QFETCH(QStringList, selected);
    QFETCH(QStringList, labels);
    Drawing d(
        {Airport("KIN", 10, 40), Airport("LON", 60, 10), Airport("ZRH", 80, 20)},
        {Flight("VM 6036", "EX", "KIN", {}, "LON"), Flight("VM 6038", "EX", "LON", {}, "KIN"),
         Flight("VM 6040", "EX", "KIN", {}, "LON"), Flight("VM 6050", "EX", "KIN", {"LON"}, "ZRH"),
         Flight("VM 7000", "RG", "KIN", {}, "LON")},
        PlainView(0, 100));
    d.scene.flights.options = Options(true, legNumbers, false, false);
    d.scene.labels.sharedLegsApart = true;
    if (!selected.isEmpty()) {
        d.scene.flights.ShowFSrvFlit = false;
        d.scene.flights.SeleFlitList = selected;
    }
    d.draw();
    QStringList printed;
    for (const auto& call : d.canvas.calls) {
        if (call.op == QLatin1String("print") && !IsHalo(call)) printed << call.text;
    }
    QCOMPARE(printed, labels);
}

void MapDeclutterTest::hoverListsTheFlightsOfTheLine() {
    // Twelve flights of one service KIN-LON, one of another: the line under the mouse is the
    // first service's, and its tool tip lists ten flights, then how many more.
    std::vector<FlightRecord> flights;
    for (int i = 0; i < 12; ++i) {
        const QByteArray number = "VM " + QByteArray::number(6000 + i);
        flights.push_back(
            Flight(number.constData(), "EX", i % 2 ? "LON" : "KIN", {}, i % 2 ? "KIN" : "LON"));
    }
    flights.push_back(Flight("VM 7000", "RG", "KIN", {}, "LON"));
    Drawing d({Airport("KIN", 10, 20), Airport("LON", 90, 20)}, std::move(flights),
              PlainView(0, 100));
    d.scene.labels.sharedLegsApart = true;
    d.draw();
    QCOMPARE(d.drawn.legs().size(), std::size_t(2));
    // EX lies 15 below the true leg, RG 15 above.
    const DrawnMap::Leg* ex = d.drawn.legAt(500, 214, 60);
    QVERIFY(ex);
    const std::vector<FlightLeg> listed = d.drawn.flightsOf(*ex);
    QCOMPARE(listed.size(), std::size_t(12));
    QCOMPARE(listed.front().flight->number, QStringLiteral("VM 6000"));
    QCOMPARE(listed.back().flight->number, QStringLiteral("VM 6011"));
    const DrawnMap::Leg* rg = d.drawn.legAt(500, 186, 60);
    QVERIFY(rg);
    QCOMPARE(d.drawn.flightsOf(*rg).size(), std::size_t(1));

    const DestinationList destinations({{"KIN", "Norman Manley", "Kingston"}});
    const QString text = FlightLegsText(listed, d.scene.flights.services, destinations);
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 12);
    QCOMPARE(lines[0], QStringLiteral("VM 6000 - Kingston KIN -> LON (Leg 1/1)"));
    QCOMPARE(lines[1], QStringLiteral("VM 6001 - LON -> Kingston KIN (Leg 1/1)"));
    QCOMPARE(lines[9], QStringLiteral("VM 6009 - LON -> Kingston KIN (Leg 1/1)"));
    QCOMPARE(lines[10], QStringLiteral("and 2 more"));
    QCOMPARE(lines[11], QStringLiteral("Flight service: 12 - Express"));
    // A line of one flight keeps the tool tip of a single leg.
    QCOMPARE(
        FlightLegsText(d.drawn.flightsOf(*rg), d.scene.flights.services, destinations),
        QStringLiteral("VM 7000 - Kingston KIN -> LON\nFlight service: 7 - Regional\nLeg 1/1"));
}

QTEST_MAIN(MapDeclutterTest)
#include "map_declutter_test.moc"
