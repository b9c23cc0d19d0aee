/*
 * Drives the main window through its menu entries, tool buttons and mouse moves and compares the
 * status labels and the view with what the view itself yields. ShownProgram starts the program,
 * and its show() has to succeed before the other helpers are used, since it sets the map pointer
 * they follow. pixelOf and positionAt convert in opposite directions between map points and window
 * pixels, with twips as the step between. Expected label texts are computed from the view after
 * the command, so a label that was not refreshed is noticed.
 */
#include <QAction>
#include <QCursor>
#include <QLabel>
#include <QToolButton>
#include <QtTest>

#include "map/mapinteraction.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "map/qimagecanvas.h"
#include "support/startedprogram.h"

// The zoom commands, the status strip and the map window's redraw as the main window wires
// them, checked against what the view says they must show.

namespace {

// A started and shown program whose map shows 60 × 40 degrees around (180, 90): far from the
// poles and the 350-degree limit, so every zoom changes both spans by its factor.
struct ShownProgram : StartedProgram {
    // Null until show() has set it; the window owns the object.
    MapWindow* map = nullptr;

    bool show() {
        if (!start(QByteArray())) return false;
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) return false;
        map = &window->mapWindow();
        // Longitudes 150 to 210 and latitudes 70 to 110 give the 60 × 40 degrees. The request is
        // made first, then viewChanged() lets the map window take it up.
        SetRequestedView(state.view, 150, 70, 210, 110);
        map->viewChanged();
        return state.view.MapWidth > 0;
    }
    // The name must be that of an existing label, as the pointer found is used directly.
    QString label(const char* name) const { return window->findChild<QLabel*>(name)->text(); }
    // The map position under a pixel of the map window.
    MapMouseResult positionAt(QPoint pixel) const {
        const double twips = map->twipsPerPixel();
        return MapPositionAt(state.view, float(pixel.x() * twips), float(pixel.y() * twips));
    }
    // The window pixel that shows a map point of the view.
    QPoint pixelOf(double x, double y) const {
        const MapView& view = state.view;
        // In a view that crosses the seam, points left of its start lie one turn further on: with
        // MapFromLon 200, x = 10 becomes 370.
        if (view.MapWraps && x < view.MapFromLon) x += 360;
        const double twips = map->twipsPerPixel();
        // Scale and offset give twips, the division pixels. The cast drops the fraction, so
        // converting back with positionAt can give a slightly different map point.
        return QPoint(int((x * view.MapScale + view.MapOffX) / twips),
                      int((y * view.MapScale + view.MapOffY) / twips));
    }
    void moveMouse(QPoint pixel) const {
        // Delivers the event at once but leaves the real pointer where it is; code that asks
        // QCursor does not notice this move.
        QMouseEvent move(QEvent::MouseMove, QPointF(pixel), map->mapToGlobal(QPointF(pixel)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(map, &move);
    }
};

// Relative tolerance of one thousandth, for spans held as float: around 48 it allows 0.048. Below
// 1 the tolerance stays at 0.001.
bool near(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::max(1.0, std::fabs(b)); }

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void zoomCommandsChangeTheSpans_data();
    void zoomCommandsChangeTheSpans();
    void positionShowsTheHemispheres_data();
    void positionShowsTheHemispheres();
    void positionFollowsTheViewUnderAStillMouse_data();
    void positionFollowsTheViewUnderAStillMouse();
    void redrawTakesTheDirectPath();
};

void CommandsTest::zoomCommandsChangeTheSpans_data() {
    QTest::addColumn<QString>("control");  // menu entry or tool button
    QTest::addColumn<double>("factor");    // 0: reset to the whole world
    const std::pair<const char*, double> commands[] = {
        {"ZoomIn", 0.8}, {"ZoomIn2", 0.5}, {"ZoomReset", 0}, {"ZoomOut2", 1.5}, {"ZoomOut", 1.2}};
    // Two kinds by five commands give ten rows, such as "mnuZoomIn" and "cmdZoomIn", so menu and
    // tool button are held to the same factor.
    for (const char* kind : {"mnu", "cmd"}) {
        for (const auto& [command, factor] : commands) {
            const QString control = QLatin1String(kind) + QLatin1String(command);
            QTest::newRow(qPrintable(control)) << control << factor;
        }
    }
}

void CommandsTest::zoomCommandsChangeTheSpans() {
    QFETCH(QString, control);
    QFETCH(double, factor);
    ShownProgram program;
    QVERIFY(program.show());
    const MapView& view = program.state.view;
    // Copied before the command, because view is a reference and shows the new spans afterwards.
    const double spanLon = view.MapSpanLon;
    const double spanLat = view.MapSpanLat;
    // At least, not exactly: the view may be wider or higher than requested.
    QVERIFY(spanLon >= 60 && spanLat >= 40);

    if (control.startsWith(u"cmd")) {
        program.window->findChild<QToolButton*>(control)->click();
    } else {
        program.action(qPrintable(control))->trigger();
    }
    // Factor 0 is no multiplier but marks the reset, which has fixed spans. For the others, a span
    // of 60 becomes 48 with 0.8 and 90 with 1.5.
    if (factor == 0) {
        QCOMPARE(view.MapSpanLon, 350.0f);
        QCOMPARE(view.MapSpanLat, 180.0f);
    } else {
        QVERIFY2(near(view.MapSpanLon, spanLon * factor),
                 qPrintable(QString::number(view.MapSpanLon)));
        QVERIFY2(near(view.MapSpanLat, spanLat * factor),
                 qPrintable(QString::number(view.MapSpanLat)));
    }
    QCOMPARE(program.label("lblMapSize"), MapSizeText(view));
}

void CommandsTest::positionShowsTheHemispheres_data() {
    QTest::addColumn<double>("mapX");
    QTest::addColumn<double>("mapY");
    QTest::addColumn<QString>("lat");  // hemisphere letters
    QTest::addColumn<QString>("lon");
    // Map x 180 divides W from E and map y 90 divides N from S, with y growing southwards; (170,
    // 80) is therefore north-west.
    QTest::newRow("north-west") << 170.0 << 80.0 << "N"
                                << "W";
    QTest::newRow("north-east") << 190.0 << 80.0 << "N"
                                << "E";
    QTest::newRow("south-west") << 170.0 << 100.0 << "S"
                                << "W";
    QTest::newRow("south-east") << 190.0 << 100.0 << "S"
                                << "E";
}

void CommandsTest::positionShowsTheHemispheres() {
    QFETCH(double, mapX);
    QFETCH(double, mapY);
    QFETCH(QString, lat);
    QFETCH(QString, lon);
    ShownProgram program;
    QVERIFY(program.show());
    const QPoint pixel = program.pixelOf(mapX, mapY);
    program.moveMouse(pixel);
    // Computed from the whole pixel and not from mapX and mapY, since the label can only show the
    // position of the pixel the mouse is on.
    const MapMouseResult expected = program.positionAt(pixel);
    QVERIFY(expected.positionChanged);
    QCOMPARE(program.label("lblPosY"), expected.latText);
    QCOMPARE(program.label("lblPosX"), expected.lonText);
    // The expected texts come from the program's own conversion, so the letters from the table
    // check the hemispheres independently of it.
    QVERIFY2(program.label("lblPosY").startsWith(lat), qPrintable(program.label("lblPosY")));
    QVERIFY2(program.label("lblPosX").startsWith(lon), qPrintable(program.label("lblPosX")));
    QCOMPARE(program.label("lblMapSize"), MapSizeText(program.state.view));
}

void CommandsTest::positionFollowsTheViewUnderAStillMouse_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("offTheMap");  // the mouse leaves the map before the command
    QTest::newRow("zoom, mouse on the map") << "mnuZoomIn2" << false;
    QTest::newRow("zoom, mouse off the map: cleared") << "mnuZoomIn2" << true;
    QTest::newRow("region, mouse off the map: cleared") << "mnuRegWorld" << true;
}

void CommandsTest::positionFollowsTheViewUnderAStillMouse() {
    QFETCH(QString, command);
    QFETCH(bool, offTheMap);
    ShownProgram program;
    QVERIFY(program.show());
    // A quarter of the way in: zooming moves the map under it.
    const QPoint pixel(program.map->width() / 4, program.map->height() / 4);
    // The real pointer is placed as well, because the command later has to find the mouse without
    // a new move event. Where the platform ignores setPos, the test is skipped.
    QCursor::setPos(program.map->mapToGlobal(pixel));
    if (program.map->mapFromGlobal(QCursor::pos()) != pixel)
        QSKIP("this platform cannot place the mouse pointer");
    program.moveMouse(pixel);
    const QString before = program.label("lblPosX");
    QVERIFY(!before.isEmpty());
    // Only the pointer moves and no event is sent to the map, so the labels still hold the old
    // position until the command clears them.
    if (offTheMap) QCursor::setPos(program.map->mapToGlobal(QPoint(-20, -20)));

    program.action(command)->trigger();
    if (offTheMap) {
        QCOMPARE(program.label("lblPosX"), QString());
        QCOMPARE(program.label("lblPosY"), QString());
        return;
    }
    const MapMouseResult expected = program.positionAt(pixel);
    QVERIFY(expected.positionChanged);
    // Without this a label left unrefreshed could pass. With 60 degrees centred on 180, a quarter
    // of the way in is 165; after halving the span around the same centre it is 172.5.
    QVERIFY(expected.lonText != before);
    QCOMPARE(program.label("lblPosX"), expected.lonText);
    QCOMPARE(program.label("lblPosY"), expected.latText);
}

void CommandsTest::redrawTakesTheDirectPath() {
    ShownProgram program;
    QVERIFY(program.show());
    QImageCanvas& canvas = program.map->imageCanvas();
    program.window->redrawMap();
    // One world table, traced straight into the image's pixels.
    QVERIFY(!program.state.view.HiResMode);
    QCOMPARE(canvas.thinPenCount(), 1);

    // 6 × 4 degrees, a tenth of the spans requested by show(), which brings in detail tiles.
    SetRequestedView(program.state.view, 172, 38, 178, 42);
    program.map->viewChanged();
    QCOMPARE(program.state.view.DetailTiles, (QStringList{"IC", "IE"}));
    // One for each of the two tiles, and not 1 + 2 = 3: the count covers the latest drawing only.
    QCOMPARE(canvas.thinPenCount(), 2);
}

QTEST_MAIN(CommandsTest)
#include "app_commands_test.moc"
