/*
 * Checks that wheel zooming keeps the map point under the mouse in place and that keys lead to the
 * same view as the menu steps. Most tests work on plain MapView values: ViewFor builds one, a zoom
 * or pan function changes it, and the result is compared with a saved copy or with a copy changed
 * another way. The last test sends events to a MapWindow that shares its view with the test, so
 * redraw counts and view fields can be read after each event. Latitude runs from 0 at the north
 * pole to 180 at the south pole.
 */
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "data/maptiles.h"
#include "map/mapkeys.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "support/viewrequest.h"

namespace {

const MapTiles kTiles = BuildMapTiles();

// Window units between where a map point is now and where it was, across the seam too.
double driftTwips(const MapView& view, const MapPoint& point, double windowX, double windowY) {
    // The same window position is converted again with the current view, so the result is how far
    // the map slid under a mouse that stayed still.
    const MapPoint now = WindowToMap(view, windowX, windowY);
    // std::remainder gives the shortest way round, from -180 to 180: a point that went from 359.9
    // to 0.1 has moved 0.2 degrees, not -359.8.
    const double dx = std::remainder(now.x - point.x, 360.0);
    return std::hypot(dx, now.y - point.y) * view.MapScale;
}

// Exact float comparison is meant here: a refused step must leave the request untouched, and two
// routes to one view must end in identical values.
bool sameRequest(const MapView& a, const MapView& b) {
    return a.ReqFromLon == b.ReqFromLon && a.ReqFromLat == b.ReqFromLat &&
           a.ReqToLon == b.ReqToLon && a.ReqToLat == b.ReqToLat;
}

// The delta is Qt's vertical angle, where 120 is one notch of an ordinary wheel. sendEvent
// delivers before it returns, so callers can check the effect on the next line.
void sendWheel(QWidget& widget, QPointF at, int delta) {
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &wheel);
}

}  // namespace

// Lets addColumn and QFETCH carry a ViewRequest through QVariant. The macro has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(ViewRequest)

class WheelKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void wheelKeepsThePointUnderTheMouse_data();
    void wheelKeepsThePointUnderTheMouse();
    void wheelOutsideTheMapZoomsAroundTheCentre();
    void wheelPastTheLimitsChangesNothing();
    void keysTakeTheMenuSteps_data();
    void keysTakeTheMenuSteps();
    void panStopsAtThePoles();
    void mapWindowWheelAndKeys();
};

void WheelKeysTest::wheelKeepsThePointUnderTheMouse_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<double>("x");  // window units
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<int>("notches");

    // 80 by 40 degrees in 15000 by 7500 units is 187.5 units per degree both ways, so the map
    // fills the window without margins.
    const ViewRequest europe{15000, 7500, 160, 20, 240, 60};
    QTest::newRow("in, off centre") << europe << 2000.0 << 1500.0 << true << 1;
    QTest::newRow("out, off centre") << europe << 13000.0 << 6000.0 << false << 1;
    QTest::newRow("in five notches to a close-up") << europe << 11000.0 << 2500.0 << true << 5;
    // A from-longitude greater than the to-longitude means the view crosses the seam: 340 to 20 is
    // 40 degrees wide, not 320.
    QTest::newRow("in, across the seam")
        << ViewRequest{15000, 7500, 340, 60, 20, 100} << 13500.0 << 4000.0 << true << 3;
    QTest::newRow("in, tall window")
        << ViewRequest{6000, 12000, 100, 40, 140, 60} << 1000.0 << 7000.0 << true << 2;
    QTest::newRow("in from the world view, west part")
        << ViewRequest{15000, 7500, 290, 0, 280, 180} << 3000.0 << 3000.0 << true << 1;
}

void WheelKeysTest::wheelKeepsThePointUnderTheMouse() {
    QFETCH(ViewRequest, request);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, zoomIn);
    QFETCH(int, notches);
    MapView view = ViewFor(request, kTiles);
    const MapPoint point = WindowToMap(view, x, y);
    // A precondition of the row: for a point outside the map the zoom goes around the centre, and
    // the drift check below would make no sense.
    QVERIFY(IsInsideView(view, point));
    for (int i = 0; i < notches; ++i) {
        const float span = view.MapSpanLon;
        // The anchor stays the same window position for each notch while the drift is measured
        // from the first point, so small errors that add up over five notches would show.
        QVERIFY(ZoomAtPoint(view, kTiles, 20, zoomIn, x, y));
        QVERIFY(zoomIn ? view.MapSpanLon < span : view.MapSpanLon > span);
        // Within one pixel (15 window units at 96 dpi) after every notch.
        QVERIFY2(driftTwips(view, point, x, y) <= 15.0,
                 qPrintable(QString::number(driftTwips(view, point, x, y))));
    }
}

void WheelKeysTest::wheelOutsideTheMapZoomsAroundTheCentre() {
    // The world in a window more than twice as wide as high: margins left and right of it.
    const ViewRequest request{20000, 4000, 290, 0, 280, 180};
    MapView wheel = ViewFor(request, kTiles);
    MapView menu = wheel;
    // 180 degrees of latitude in 4000 units gives about 22 units per degree, so even 360 degrees
    // take only 8000 of the 20000 units. That puts x = 10 in the left margin.
    QVERIFY(!IsInsideView(wheel, WindowToMap(wheel, 10, 2000)));
    QVERIFY(ZoomAtPoint(wheel, kTiles, 20, true, 10, 2000));
    // ZoomIn has no anchor, so it is the reference for a zoom around the centre.
    QVERIFY(ZoomIn(menu, kTiles, 20));
    QVERIFY(sameRequest(wheel, menu));
}

void WheelKeysTest::wheelPastTheLimitsChangesNothing() {
    MapView world = ViewFor(ViewRequest{15000, 7500, 290, 0, 280, 180}, kTiles);
    const MapView before = world;
    // The view already spans all 180 degrees of latitude. A refusal shows in two ways: the
    // function returns false and the request stays as it was.
    QVERIFY(!ZoomAtPoint(world, kTiles, 20, false, 5000, 3000));
    QVERIFY(sameRequest(world, before));

    // At 0.6 by 0.3 degrees the view is at the other limit, where a further step in is refused.
    MapView close = ViewFor(ViewRequest{15000, 7500, 200, 50, 200.6f, 50.3f}, kTiles);
    const MapView closeBefore = close;
    QVERIFY(!ZoomAtPoint(close, kTiles, 20, true, 5000, 3000));
    QVERIFY(sameRequest(close, closeBefore));
}

void WheelKeysTest::keysTakeTheMenuSteps_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    // A click point is written as "x,y" in quarters of the view, counted from its centre. Negative
    // x is west and negative y is north, because latitude grows southwards.
    QTest::addColumn<QString>("menu");  // the menu procedure, or the click point; "" no step
    using M = Qt::KeyboardModifier;
    QTest::newRow("+: Zoom in") << int(Qt::Key_Plus) << int(M::ShiftModifier) << "ZoomIn20";
    QTest::newRow("= (+ without Shift): Zoom in") << int(Qt::Key_Equal) << 0 << "ZoomIn20";
    QTest::newRow("keypad +: Zoom in") << int(Qt::Key_Plus) << int(M::KeypadModifier) << "ZoomIn20";
    QTest::newRow("-: Zoom out") << int(Qt::Key_Minus) << 0 << "ZoomOut20";
    QTest::newRow("keypad -: Zoom out")
        << int(Qt::Key_Minus) << int(M::KeypadModifier) << "ZoomOut20";
    QTest::newRow("Home: Reset zoom") << int(Qt::Key_Home) << 0 << "ZoomReset";
    QTest::newRow("Left: centre a quarter west") << int(Qt::Key_Left) << 0 << "-1,0";
    QTest::newRow("Right: centre a quarter east") << int(Qt::Key_Right) << 0 << "1,0";
    QTest::newRow("Up: centre a quarter north") << int(Qt::Key_Up) << 0 << "0,-1";
    QTest::newRow("Down: centre a quarter south") << int(Qt::Key_Down) << 0 << "0,1";
    // Shift and the keypad flag are let through in the rows above, but Ctrl or Alt turns a key
    // that otherwise has a step into one without.
    QTest::newRow("Ctrl+Plus: none") << int(Qt::Key_Plus) << int(M::ControlModifier) << "";
    QTest::newRow("Alt+Left: none") << int(Qt::Key_Left) << int(M::AltModifier) << "";
    QTest::newRow("letter: none") << int(Qt::Key_A) << 0 << "";
}

void WheelKeysTest::keysTakeTheMenuSteps() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, menu);
    const std::optional<MapStep> step =
        MapStepForKey(key, Qt::KeyboardModifiers(Qt::KeyboardModifier(modifiers)));
    // Rows with an empty menu text end after this check, as there is no step to apply.
    QCOMPARE(step.has_value(), !menu.isEmpty());
    if (!step) return;

    // A view with room in every direction, across the seam: wrapping must hold.
    const MapView start = ViewFor(ViewRequest{15000, 7500, 340, 60, 20, 100}, kTiles);
    // Both copies start from the same view, one changed through the key's step and the other
    // through the calls behind the menu, so only the route differs.
    MapView byKey = start;
    QVERIFY(ApplyMapStep(byKey, kTiles, *step));
    MapView byMenu = start;
    if (menu == u"ZoomIn20") {
        QVERIFY(ZoomIn(byMenu, kTiles, 20));
    } else if (menu == u"ZoomOut20") {
        QVERIFY(ZoomOut(byMenu, kTiles, 20));
    } else if (menu == u"ZoomReset") {
        ZoomReset(byMenu, kTiles);
    } else {
        const double quartersX = menu.section(u',', 0, 0).toDouble();
        const double quartersY = menu.section(u',', 1, 1).toDouble();
        // The new centre is the old one moved by a quarter of the visible span, not of the
        // requested one. It is passed on without wrapping, so it may lie past the seam.
        CentreViewOn(byMenu,
                     start.MapFromLon + start.MapSpanLon / 2.0 + quartersX * start.MapSpanLon / 4,
                     start.MapFromLat + start.MapSpanLat / 2.0 + quartersY * start.MapSpanLat / 4);
        // CentreViewOn needs this call after it before MapFromLon and MapScale are compared; the
        // zoom branches go without it.
        ComputeViewport(byMenu, kTiles);
        QVERIFY(byKey.ReqFromLon >= 0 && byKey.ReqFromLon <= 360);
        QVERIFY(byKey.ReqToLon >= 0 && byKey.ReqToLon <= 360);
    }
    QVERIFY(sameRequest(byKey, byMenu));
    QCOMPARE(byKey.MapFromLon, byMenu.MapFromLon);
    QCOMPARE(byKey.MapScale, byMenu.MapScale);
}

void WheelKeysTest::panStopsAtThePoles() {
    MapView top = ViewFor(ViewRequest{15000, 7500, 100, 0, 140, 20}, kTiles);
    const MapView before = top;
    // With the top edge already at 0 there is nothing left to move, so the pan reports false.
    QVERIFY(!PanView(top, kTiles, 0, -1));
    QVERIFY(sameRequest(top, before));
    // Part of a quarter is still possible: it moves up to the pole.
    MapView nearTop = ViewFor(ViewRequest{15000, 7500, 100, 2, 140, 22}, kTiles);
    // A quarter of the 20 degrees would be 5, but only 2 are left above the view, so it moves by
    // 2.
    QVERIFY(PanView(nearTop, kTiles, 0, -1));
    QCOMPARE(nearTop.ReqFromLat, 0.0f);
    // East of 360 wraps to the west.
    MapView east = ViewFor(ViewRequest{15000, 7500, 320, 40, 360, 60}, kTiles);
    QVERIFY(PanView(east, kTiles, 1, 0));
    // A quarter of 40 degrees is 10: 320 to 360 becomes 330 to 370, and 370 wraps to 10.
    QVERIFY(east.ReqToLon < east.ReqFromLon);
}

void WheelKeysTest::mapWindowWheelAndKeys() {
    MapView view;
    SetRequestedView(view, 160, 20, 240, 60);
    // The window works on this same view object, which is why the test can read the results from
    // it. Declared first, the view also outlives the window.
    MapWindow window(view, kTiles);
    int redraws = 0;
    window.setRedraw([&](Canvas&, MapView&) { ++redraws; });
    window.resize(800, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.focusPolicy(), Qt::WheelFocus);
    // Showing the window has already drawn the map, so counting starts afresh here.
    redraws = 0;

    // 800 by 400 pixels for 80 by 40 degrees is 10 pixels per degree, so this pixel lies over
    // longitude 180, latitude 30.
    const QPointF at(200, 100);
    const double twips = window.twipsPerPixel();
    const MapPoint point = WindowToMap(view, at.x() * twips, at.y() * twips);
    const float span = view.MapSpanLon;
    // Half a notch does nothing yet; the second half completes it.
    sendWheel(window, at, 60);
    QCOMPARE(redraws, 0);
    sendWheel(window, at, 60);
    QCOMPARE(redraws, 1);
    // One notch in leaves 0.8 of the span: 80 degrees become 64.
    QVERIFY(std::fabs(view.MapSpanLon - span * 0.8f) < 0.01f);
    QVERIFY(driftTwips(view, point, at.x() * twips, at.y() * twips) <= twips);
    // Two notches back out in one turn: one redraw.
    sendWheel(window, at, -240);
    QCOMPARE(redraws, 2);

    QTest::keyClick(&window, Qt::Key_Right);
    QCOMPARE(redraws, 3);
    QTest::keyClick(&window, Qt::Key_Home);
    QCOMPARE(redraws, 4);
    // Home goes to the full height of the world, which sets up the refusals below.
    QCOMPARE(view.MapSpanLat, 180.0f);
    // The whole world: further out, or up past the pole, is refused without a redraw.
    QTest::keyClick(&window, Qt::Key_Minus);
    QTest::keyClick(&window, Qt::Key_Up);
    QCOMPARE(redraws, 4);
}

QTEST_MAIN(WheelKeysTest)
#include "map_wheelkeys_test.moc"
