/*
 * Runs a real MapWindow through resizing, view changes, redraws and mouse input, and checks the
 * view, the signals and the canvas image that result. A Fixture owns the view and the window and
 * counts calls of its redraw callback, so tests can tell one redraw from several. The zoom band is
 * drawn by XOR straight onto the image, so several tests compare whole images to see that it was
 * removed again. Most tests first wait for the window to be exposed and then reset the counter,
 * which leaves the redraw from showing out of the count.
 */
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "data/maptiles.h"
#include "map/geoformat.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "map/qimagecanvas.h"

namespace {

const MapTiles kTiles = BuildMapTiles();

// Gives the map something to show, so that an XOR band is visible against it.
void DrawStripes(Canvas& canvas) {
    canvas.setBackColor(Rgb{0, 40, 90});
    canvas.setForeColor(Rgb{200, 180, 20});
    // The slanted lines make the picture vary in both directions, so a leftover band changes
    // pixels wherever it lies.
    for (float x = 0; x < canvas.width(); x += 45) canvas.line(x, 0, x + 300, canvas.height());
}

// The window works on the view and the colour table by reference, so both are declared before it:
// members are destroyed in reverse order and the window goes first.
struct Fixture {
    MapView view;
    ColorTable colors;
    MapWindow window{view, kTiles};
    int redraws = 0;

    // 400 x 200 pixels showing 40 x 20 degrees: 10 pixels per degree, no margins.
    Fixture() {
        SetRequestedView(view, 100, 40, 140, 60);
        colors[kColorZoom].rgb = Rgb{255, 255, 0};
        window.setColorTable(&colors);
        // The callback keeps this object's address, so a Fixture has to stay where it was built.
        window.setRedraw([this](Canvas& canvas, MapView&) {
            ++redraws;
            DrawStripes(canvas);
        });
        // Sizing a hidden widget delays its resize event until it is shown, so the two calls
        // together lead to a single first redraw.
        window.resize(400, 200);
        window.show();
    }
};

}  // namespace

class MapWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void xorBandDrawnTwiceRestoresTheImage();
    void resizeComputesTheViewAndRedrawsOnce();
    void viewChangeRedrawsOnce();
    void busyPointerDuringRedraw();
    void dragWithTheMouseZooms();
    void refusedDragRestoresTheImage();
    void rightPressAsksForThePopup();
};

void MapWindowTest::xorBandDrawnTwiceRestoresTheImage() {
    QImageCanvas canvas(QSize(200, 100));
    DrawStripes(canvas);
    // An unusual colour, so that the check below notices if drawing the band doesn't put the old
    // one back.
    canvas.setForeColor(Rgb{1, 2, 3});
    // The copy has its own pixels, which later painting on the canvas can't change.
    const QImage before = canvas.image().copy();
    DrawZoomBox(canvas, Rgb{255, 255, 0}, 150, 150, 2400, 1200);
    QVERIFY(canvas.image() != before);
    // XOR with the same values a second time restores each pixel, provided the box has exactly the
    // same corners.
    DrawZoomBox(canvas, Rgb{255, 255, 0}, 150, 150, 2400, 1200);
    QCOMPARE(canvas.image(), before);
    // The extra parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(canvas.foreColor(), (Rgb{1, 2, 3}));
    QCOMPARE(canvas.drawMode(), DrawMode::Copy);
    QCOMPARE(canvas.lineStyle(), LineStyle::Solid);
}

void MapWindowTest::resizeComputesTheViewAndRedrawsOnce() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.window.objectName(), QStringLiteral("frmMap"));
    QCOMPARE(f.redraws, 1);

    QSignalSpy sizes(&f.window, &MapWindow::mapSizeChanged);
    f.redraws = 0;
    // A visible widget handles its resize before resize() returns, so the counter can be read
    // without running the event loop.
    f.window.resize(400, 400);
    QCOMPARE(f.redraws, 1);
    const double twips = f.window.twipsPerPixel();
    // The view stores the window size in twips, rounded to whole numbers.
    QCOMPARE(f.view.MapWidth, std::int32_t(std::nearbyint(400 * twips)));
    QCOMPARE(f.view.MapHeight, std::int32_t(std::nearbyint(400 * twips)));
    // The taller window shows more latitude at the same request.
    QVERIFY(f.view.MapSpanLat > 39.9f);
    QCOMPARE(sizes.count(), 1);
    QCOMPARE(sizes.first().first().toString(), MapSizeText(f.view));
    // The image is held in device pixels: at a ratio of 2 it measures 800 by 800.
    QCOMPARE(f.window.imageCanvas().image().size(), QSize(400, 400) * f.window.devicePixelRatioF());
}

void MapWindowTest::viewChangeRedrawsOnce() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy sizes(&f.window, &MapWindow::mapSizeChanged);
    f.redraws = 0;
    // Writes the request straight into the view; the window learns of it through viewChanged().
    // Ten by five degrees in 400 by 200 pixels is four times as close as before.
    SetRequestedView(f.view, 110, 45, 120, 50);
    f.window.viewChanged();
    QCOMPARE(f.redraws, 1);
    QCOMPARE(sizes.count(), 1);
    QVERIFY(f.view.HiResMode);

    // A plain redraw paints again but leaves the size as it was, so no second signal comes.
    f.window.redraw();
    QCOMPARE(f.redraws, 2);
    QCOMPARE(sizes.count(), 1);
}

void MapWindowTest::busyPointerDuringRedraw() {
    Fixture f;
    bool busyInside = false;
    // Replaces the counting callback, so f.redraws stands still in this test.
    f.window.setRedraw([&](Canvas& canvas, MapView&) {
        canvas.setBusyPointer(true);
        busyInside = QApplication::overrideCursor() &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        canvas.setBusyPointer(false);
    });
    f.window.redraw();
    QVERIFY(busyInside);
    // Qt stacks override cursors, so one left behind would keep the pointer busy after the redraw.
    QVERIFY(!QApplication::overrideCursor());

    // The redraw before the window shows has nobody to show the busy pointer to.
    f.window.hide();
    f.window.redraw();
    // The flag was true before, so false shows that the callback ran for the hidden window and
    // found no wait cursor.
    QVERIFY(!busyInside);
    QVERIFY(!QApplication::overrideCursor());
}

void MapWindowTest::dragWithTheMouseZooms() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy positions(&f.window, &MapWindow::positionChanged);
    f.redraws = 0;

    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(300, 150));  // map 130, 55
    QVERIFY(f.window.zoomBox().ZoomBoxActive);
    // Six pixels right and three down at 10 pixels a degree: map 130.6, 55.3.
    QTest::mouseMove(&f.window, QPoint(306, 153));
    QVERIFY(positions.count() >= 1);
    // Map y counts from the north pole, so 55.3 is latitude 90 - 55.3 = 34.7.
    QCOMPARE(positions.last().at(0).toString(), FormatLat(90 - 55.3));
    QTest::mouseRelease(&f.window, Qt::LeftButton, {}, QPoint(306, 153));

    QCOMPARE(f.redraws, 1);
    QVERIFY(std::fabs(f.view.ReqFromLon - 130.0f) < 1e-3);
    QVERIFY(std::fabs(f.view.ReqToLon - 130.6f) < 1e-3);
    QVERIFY(std::fabs(f.view.ReqFromLat - 55.0f) < 1e-3);
    QVERIFY(std::fabs(f.view.ReqToLat - 55.3f) < 1e-3);
    // The box of 0.6 by 0.3 degrees has the window's shape of two to one, so the view need not
    // grow much beyond it.
    QVERIFY(f.view.MapSpanLon < 1.0f);
}

void MapWindowTest::refusedDragRestoresTheImage() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    const QImage before = f.window.imageCanvas().image().copy();
    f.redraws = 0;

    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(&f.window, QPoint(230, 100));
    QVERIFY(f.window.imageCanvas().image() != before);
    // Press and release share y = 100, so the box has no height and gives no area to zoom to.
    QTest::mouseRelease(&f.window, Qt::LeftButton, {}, QPoint(230, 100));  // horizontal

    // With no redraw, the image can only match again because the band itself was taken off.
    QCOMPARE(f.redraws, 0);
    QCOMPARE(f.window.imageCanvas().image(), before);
    QCOMPARE(f.view.ReqFromLon, 100.0f);

    // A redraw in the middle of a drag wipes the band; the next move must not draw it back.
    QTest::mousePress(&f.window, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(&f.window, QPoint(230, 100));
    f.window.redraw();
    QTest::mouseMove(&f.window, QPoint(240, 100));
    QTest::mouseRelease(&f.window, Qt::LeftButton, {}, QPoint(240, 100));
    // The stripes come out the same at each redraw, so any difference here would be a band left
    // behind or drawn back.
    QCOMPARE(f.window.imageCanvas().image(), before);
}

void MapWindowTest::rightPressAsksForThePopup() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QSignalSpy popups(&f.window, &MapWindow::popupRequested);
    QTest::mousePress(&f.window, Qt::RightButton, {}, QPoint(50, 60));
    QCOMPARE(popups.count(), 1);
    // The signal carries screen coordinates, ready for placing a popup, rather than positions
    // within the window.
    QCOMPARE(popups.first().first().toPoint(), f.window.mapToGlobal(QPoint(50, 60)));
    QVERIFY(!f.window.zoomBox().ZoomBoxActive);
}

// Widgets can't exist without a QApplication, which this macro creates before the tests run.
QTEST_MAIN(MapWindowTest)
#include "map_window_test.moc"
