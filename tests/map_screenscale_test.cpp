#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "data/maptiles.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "map/qimagecanvas.h"

// The map window on a screen of another scale: moved there, or the screen's scale changed,
// it draws a new image at the new device pixel ratio and dpi, once.

namespace {

const MapTiles kTiles = BuildMapTiles();

// A map window whose screen scale the test sets, as a move to another screen would.
class ScaledMapWindow final : public MapWindow {
  public:
    using MapWindow::MapWindow;
    bool scaled = false;
    double ratio = 1.0;
    int dpi = 96;

  protected:
    int metric(PaintDeviceMetric metric) const override {
        if (scaled) {
            switch (metric) {
                case PdmDevicePixelRatio:
                    return int(ratio);
                case PdmDevicePixelRatioScaled:
                    return int(ratio * devicePixelRatioFScale());
                case PdmDpiX:
                case PdmDpiY:
                    return dpi;
                default:
                    break;
            }
        }
        return MapWindow::metric(metric);
    }
};

struct Fixture {
    MapView view;
    ScaledMapWindow window{view, kTiles};
    int redraws = 0;

    Fixture() {
        SetRequestedView(view, 100, 40, 140, 60);
        window.setRedraw([this](Canvas& canvas, MapView&) {
            ++redraws;
            canvas.setBackColor(Rgb{0, 40, 90});
        });
        window.resize(400, 200);
        window.show();
    }
};

}  // namespace

class MapScreenScaleTest : public QObject {
    Q_OBJECT

  private slots:
    void newScaleGivesANewImage_data();
    void newScaleGivesANewImage();
    void sameScaleDrawsNothing();
};

void MapScreenScaleTest::newScaleGivesANewImage_data() {
    QTest::addColumn<bool>("bySignal");  // the screen announces its new dpi; else a screen change
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("dpi");
    QTest::newRow("moved to a screen of ratio 2") << false << 2.0 << 96;
    QTest::newRow("moved to a screen of 120 dpi") << false << 1.0 << 120;
    QTest::newRow("the screen's dpi changed") << true << 1.0 << 144;
}

void MapScreenScaleTest::newScaleGivesANewImage() {
    QFETCH(bool, bySignal);
    QFETCH(double, ratio);
    QFETCH(int, dpi);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(f.window.imageCanvas().devicePixelRatio(), 1.0);
    f.redraws = 0;

    f.window.scaled = true;
    f.window.ratio = ratio;
    f.window.dpi = dpi;
    if (bySignal) {
        QScreen* screen = f.window.screen();
        QVERIFY(screen);
        emit screen->logicalDotsPerInchChanged(dpi);
    } else {
        QEvent change(QEvent::ScreenChangeInternal);
        QCoreApplication::sendEvent(&f.window, &change);
    }

    QCOMPARE(f.redraws, 1);
    const QImageCanvas& canvas = f.window.imageCanvas();
    QCOMPARE(canvas.devicePixelRatio(), ratio);
    QCOMPARE(canvas.logicalDpi(), double(dpi));
    QCOMPARE(canvas.image().size(), QSize(400, 200) * ratio);
    // The view is in window units of the new dpi: 1440 / dpi per pixel.
    QCOMPARE(f.view.MapWidth, std::int32_t(std::nearbyint(400 * 1440.0 / dpi)));
    QCOMPARE(f.view.MapHeight, std::int32_t(std::nearbyint(200 * 1440.0 / dpi)));
    QCOMPARE(f.view.MapSpanLon, 40.0f);
}

void MapScreenScaleTest::sameScaleDrawsNothing() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    f.redraws = 0;
    QEvent change(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&f.window, &change);
    emit f.window.screen()->logicalDotsPerInchChanged(f.window.logicalDpiX());
    QCOMPARE(f.redraws, 0);
}

QTEST_MAIN(MapScreenScaleTest)
#include "map_screenscale_test.moc"
