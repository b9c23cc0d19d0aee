#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolTip>
#include <QtTest>

#include "app/mainwindow.h"
#include "app/mapexport.h"
#include "data/flighttable.h"
#include "map/drawnmap.h"
#include "map/mapwindow.h"
#include "map/qimagecanvas.h"
#include "settings/settings.h"
#include "support/fixturedata.h"
#include "support/fixtureexport.h"
#include "support/startedprogram.h"

// The flights in the running program and in the image export: a shown service's legs in the
// window's redraw, the tool tip of a leg, the service legend as a saved check mark, and
// --export with --flights.

namespace {

const QRgb kExpress = qRgb(255, 0, 0);  // EX of the fixture
const QRgb kRegional = qRgb(0, 128, 0);

// The running program (StartedProgram::startMain) and what its map window shows.
struct Program : StartedProgram {
    // Pixels of the colour in the map image within the box (pixels).
    int pixelsOf(QRgb color, const QRect& box) const {
        const QImage& image = map().imageCanvas().image();
        int found = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                if (image.rect().contains(x, y) && image.pixel(x, y) == color) ++found;
            }
        }
        return found;
    }

    // The window pixel a third of the way along a drawn leg.
    QPoint alongLeg(const DrawnMap::Leg& leg) const {
        const double twips = map().twipsPerPixel();
        return QPoint(int((leg.x1 + (leg.x2 - leg.x1) / 3) / twips),
                      int((leg.y1 + (leg.y2 - leg.y1) / 3) / twips));
    }

    QString tipAt(const QPoint& at) const {
        QHelpEvent help(QEvent::ToolTip, at, map().mapToGlobal(at));
        QApplication::sendEvent(&map(), &help);
        return QToolTip::text();
    }

    // The lower left corner of the map itself (it may have margins), 60 pixels each way.
    QRect mapCorner() const {
        const MapView& view = state.view;
        const double twips = map().twipsPerPixel();
        const int left = int((double(view.MapScale) * view.MapFromLon + view.MapOffX) / twips);
        const int bottom = int((double(view.MapScale) * view.MapToLat + view.MapOffY) / twips);
        return QRect(std::max(0, left), bottom - 60, 60, 60);
    }
};

// Pixels of the colour in a box of the image.
int BoxPixels(const QImage& image, const QRect& box, QRgb color) {
    int found = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) found += image.pixel(x, y) == color;
    }
    return found;
}

}  // namespace

Q_DECLARE_METATYPE(std::optional<ExportFlights>)

class AppFlightDrawTest : public QObject {
    Q_OBJECT

  private slots:
    void theWindowDrawsAShownServicesLegs();
    void aLegUnderTheMouseNamesItsFlight();
    void theLegendIsASavedCheckMark();
    void parsesFlightLists_data();
    void parsesFlightLists();
    void exportDrawsTheFlightsAsked_data();
    void exportDrawsTheFlightsAsked();
    void commandLineTakesFlights();
};

void AppFlightDrawTest::theWindowDrawsAShownServicesLegs() {
    Program program;
    QVERIFY(program.startMain());
    QVERIFY(program.map().drawnMap().legs().empty());
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    program.action("mnuFlitFSrv_1")->trigger();  // 12 - Express
    QCOMPARE(drawn.count(), 1);
    QStringList flights;
    for (const DrawnMap::Leg& leg : program.map().drawnMap().legs())
        flights << leg.flight->number + QStringLiteral(" %1/%2").arg(leg.leg).arg(leg.legs);
    // In index order; both fly between PRT and VMH.
    QCOMPARE(flights, (QStringList{"VM101 1/1", "VM102 1/1"}));
    const QPoint on = program.alongLeg(program.map().drawnMap().legs().front());
    QVERIFY(program.pixelsOf(kExpress, QRect(on - QPoint(1, 1), QSize(3, 3))) > 0);

    // Another service instead: the map follows.
    program.action("mnuFlitFSrv_1")->trigger();
    program.action("mnuFlitFSrv_2")->trigger();  // 7 - Regional
    QCOMPARE(program.map().drawnMap().legs().size(), std::size_t(2));
    QCOMPARE(program.pixelsOf(kExpress, QRect(on - QPoint(1, 1), QSize(3, 3))), 0);
}

void AppFlightDrawTest::aLegUnderTheMouseNamesItsFlight() {
    Program program;
    QVERIFY(program.startMain());
    program.action("mnuFlitFSrv_2")->trigger();  // VM201 VMH - NRK - SEL
    const std::vector<DrawnMap::Leg>& legs = program.map().drawnMap().legs();
    QCOMPARE(legs.size(), std::size_t(2));
    // NRK (64.5° N, 15° E) to SEL (40° N, 20° E) on the WGS84 ellipsoid: 2,745,390 m by
    // Vincenty's inverse formula, worked out apart from the program.
    QCOMPARE(program.tipAt(program.alongLeg(legs[1])),
             QStringLiteral("VM201 - Velmora VMH -> Nordvik NRK -> Selbrook SEL\n"
                            "Flight service: 7 - Regional\nLeg 2/2\n"
                            "Distance: 2745 km (1482 nm)"));
    // On a route airport's dot the airport is named, not the leg that ends there.
    const DrawnMap::Dot& nrk = program.map().drawnMap().dots().at(1);
    QCOMPARE(nrk.airport->code, QStringLiteral("NRK"));
    const double twips = program.map().twipsPerPixel();
    QVERIFY(program.tipAt(QPoint(int(nrk.x / twips), int(nrk.y / twips)))
                .startsWith(QStringLiteral("NRK - Nordvik")));
}

void AppFlightDrawTest::theLegendIsASavedCheckMark() {
    Program program;
    QVERIFY(program.startMain("Save=1\nShowFlightServiceLegend=1\n"));
    QVERIFY(program.action("mnuFlitLegend")->isChecked());
    QVERIFY(program.action("mnuPopFlitLegend")->isChecked());
    QVERIFY(program.state.flightDisplay.options.showLegend);
    program.action("mnuFlitFSrv_2")->trigger();
    // The lower left corner of the map holds the legend's bar in the service's colour.
    const QRect corner = program.mapCorner();
    QVERIFY(program.pixelsOf(kRegional, corner) > 0);

    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    program.action("mnuPopFlitLegend")->trigger();
    QCOMPARE(drawn.count(), 1);
    QVERIFY(!program.action("mnuFlitLegend")->isChecked());
    QCOMPARE(program.pixelsOf(kRegional, corner), 0);
    program.window->unload();
    QString stored;
    QVERIFY(ReadIniValue(program.iniFile(), keys::MenuEntryChecked::ShowLegend, stored));
    QCOMPARE(stored, QStringLiteral("0"));

    Program unsaved;
    QVERIFY(unsaved.startMain("Save=0\nShowFlightServiceLegend=1\n"));
    QVERIFY(!unsaved.action("mnuFlitLegend")->isChecked());
}

void AppFlightDrawTest::parsesFlightLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<ExportFlights>>("flights");
    QTest::newRow("all") << "all" << std::optional(ExportFlights{true, {}});
    QTest::newRow("codes, spaced")
        << " EX, RG " << std::optional(ExportFlights{false, {"EX", "RG"}});
    QTest::newRow("one code") << "CH" << std::optional(ExportFlights{false, {"CH"}});
    QTest::newRow("empty") << "" << std::optional<ExportFlights>();
    QTest::newRow("empty code") << "EX,,RG" << std::optional<ExportFlights>();
}

void AppFlightDrawTest::parsesFlightLists() {
    QFETCH(QString, text);
    QFETCH(std::optional<ExportFlights>, flights);
    QCOMPARE(ParseExportFlights(text), flights);
}

void AppFlightDrawTest::exportDrawsTheFlightsAsked_data() {
    QTest::addColumn<std::optional<ExportFlights>>("flights");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("express");   // the leg between PRT and VMH
    QTest::addColumn<bool>("regional");  // the leg between VMH and NRK
    QTest::newRow("none asked: no flights")
        << std::optional<ExportFlights>() << 0 << false << false;
    QTest::newRow("all") << std::optional(ExportFlights{true, {}}) << 0 << true << true;
    QTest::newRow("one service") << std::optional(ExportFlights{false, {"RG"}}) << 0 << false
                                 << true;
    QTest::newRow("an unknown code: status 2, no image")
        << std::optional(ExportFlights{false, {"EX", "XX"}}) << 2 << false << false;
}

void AppFlightDrawTest::exportDrawsTheFlightsAsked() {
    QFETCH(std::optional<ExportFlights>, flights);
    QFETCH(int, status);
    QFETCH(bool, express);
    QFETCH(bool, regional);
    const FixtureExport result = ExportFixture("[MenuEntryChecked]\nSave=0\n", {}, flights);
    QCOMPARE(result.status, status);
    if (status != 0) {
        QVERIFY(result.image.isNull());
        QCOMPARE(result.messages,
                 QStringList{"There is no flight service with the code 'XX'. The codes are: "
                             "EX, RG, CH."});
        return;
    }
    QVERIFY(result.messages.isEmpty());
    // PRT (102, 187) to VMH (255, 202) crosses column 178 near row 195; NRK (350, 55) to SEL
    // (400, 300) crosses row 202 near column 380.
    QCOMPARE(BoxPixels(result.image, QRect(178, 190, 1, 9), kExpress) > 0, express);
    QCOMPARE(BoxPixels(result.image, QRect(374, 202, 13, 1), kRegional) > 0, regional);
}

void AppFlightDrawTest::commandLineTakesFlights() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    fixture::WriteFile(dir.filePath("skyloom.ini"),
                       "[MenuEntryChecked]\nSave=1\nShowFlightServiceLegend=1\n");
    const QString program = QCoreApplication::applicationDirPath() + "/../src/skyloom";
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        process.waitForFinished(60000);
        return std::make_pair(process.exitCode(),
                              QString::fromUtf8(process.readAllStandardError()));
    };
    const auto [ok, okText] = run({"--export", "poster.png", "--size", "800x400", "--view",
                                   "160,20,240,60", "--flights", "all"});
    QCOMPARE(ok, 0);
    const QImage poster(dir.filePath("poster.png"));
    QVERIFY(BoxPixels(poster, QRect(178, 190, 1, 9), kExpress) > 0);
    // The saved legend: the bars in the lower left corner.
    QVERIFY(BoxPixels(poster, QRect(15, 300, 1, 100), kExpress) > 0);

    const auto [unknown, unknownText] = run({"--export", "other.png", "--flights", "EX,QQ"});
    QCOMPARE(unknown, 2);
    QVERIFY(unknownText.contains("'QQ'"));
    QVERIFY(!QFile::exists(dir.filePath("other.png")));

    const auto [alone, aloneText] = run({"--flights", "all"});
    QCOMPARE(alone, 2);
    QVERIFY(aloneText.contains("--flights go with --export"));
}

QTEST_MAIN(AppFlightDrawTest)
#include "app_flightdraw_test.moc"
