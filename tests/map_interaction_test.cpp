/*
 * Drives the map's mouse handling without a window: each test presses, moves and releases at
 * window points and then checks the view, the zoom state and the boxes drawn. Drag holds the state
 * that has to last from one mouse call to the next, and its last result is overwritten by every
 * call, so a test reads it before the next step. BoxRecorder stands in for the screen and notes
 * the boxes in call order. Expected values are map degrees, with longitude running on past 360
 * across the seam and latitude counted from 0 at the North Pole to 180 at the South Pole.
 */
#include <QTest>
#include <vector>

#include "data/maptiles.h"
#include "map/canvas.h"
#include "map/mapinteraction.h"
#include "map/mapview.h"
#include "support/viewrequest.h"

namespace {

const MapTiles kTiles = BuildMapTiles();
const Rgb kZoom{255, 0, 128};
// Must differ from kZoom: the tests tell a restored pen from one left in the zoom colour by
// comparing with it.
const Rgb kPen{10, 20, 30};

// Keeps the pen state and records every box with the pen it was drawn with.
class BoxRecorder final : public Canvas {
  public:
    // Equality compares the floats exactly. That works because the expected boxes are built from
    // the same float expressions as the mouse points.
    struct Box {
        float x1, y1, x2, y2;
        Rgb color;
        DrawMode mode;
        LineStyle style;
        friend bool operator==(const Box&, const Box&) = default;
    };

    // Calls with an empty body leave no trace, so a stray clear or line would not fail a test;
    // boxes, the pen and the current position are what can be checked.
    void clear() override {}
    void setBackColor(Rgb) override {}
    Rgb foreColor() const override { return color_; }
    void setForeColor(Rgb color) override { color_ = color; }
    int lineWidth() const override { return width_; }
    void setLineWidth(int pixels) override { width_ = pixels; }
    LineStyle lineStyle() const override { return style_; }
    void setLineStyle(LineStyle style) override { style_ = style; }
    DrawMode drawMode() const override { return mode_; }
    void setDrawMode(DrawMode mode) override { mode_ = mode; }
    void setFillStyle(FillStyle) override {}
    void setFillColor(Rgb) override {}
    float currentX() const override { return x_; }
    float currentY() const override { return y_; }
    // Press tests read this position back: a press that starts a box moves it to the pressed
    // point, and one in the margin leaves it at 0.
    void setCurrentPosition(float x, float y) override {
        x_ = x;
        y_ = y;
    }
    void line(float, float, float, float) override {}
    void lineTo(float, float) override {}
    // Copies the pen as it is at the moment of the call, so a later restore of colour, mode or
    // style does not alter boxes already recorded.
    void box(float x1, float y1, float x2, float y2) override {
        boxes.push_back(Box{x1, y1, x2, y2, color_, mode_, style_});
    }
    void circle(float, float, float) override {}
    void print(const QString&) override {}
    void setFont(const QString&, int, bool) override {}
    QSizeF textSize(const QString&) override { return {}; }
    // With a size of 0 here, limits on the mouse point have to come from the MapView; a limit
    // taken from the canvas would break the expected bounds.
    float width() const override { return 0; }
    float height() const override { return 0; }
    void setBusyPointer(bool) override {}

    std::vector<Box> boxes;

  private:
    // These starting values are what boxZoomsOrIsRefused expects to find again after a drag, so
    // change them together with its checks.
    Rgb color_ = kPen;
    int width_ = 1;
    LineStyle style_ = LineStyle::Solid;
    DrawMode mode_ = DrawMode::Copy;
    float x_ = 0;
    float y_ = 0;
};

// A box as the zoom band must be drawn. In Xor mode a second identical box restores the pixels, so
// drawing and erasing look the same in the record and a band is gone when its boxes pair up.
BoxRecorder::Box Band(float x1, float y1, float x2, float y2) {
    return BoxRecorder::Box{x1, y1, x2, y2, kZoom, DrawMode::Xor, LineStyle::Dot};
}

// 40 x 20 degrees at 100 units per degree, no margins: window x = 100 × (map x − 100).
const ViewRequest kCloseUp{4000, 2000, 100, 40, 140, 60};
// The world at 10 units per degree with margins of 250 units left and right.
const ViewRequest kWorldWithMargins{4000, 1800, 5, 0, 355, 180};

// The tolerance is a thousandth of a degree, since map positions pass through float window units
// and back.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-3; }

// One view, canvas and zoom state for a whole gesture. Calls build on each other, so a test that
// needs a fresh start makes another Drag.
struct Drag {
    MapView view;
    BoxRecorder canvas;
    ZoomBoxState box;
    MapMouseResult last;

    explicit Drag(const ViewRequest& request) : view(ViewFor(request)) {}
    void press(float x, float y, MapMouseButtons button = kMouseLeft) {
        last = MapMouseDown(box, view, canvas, button, x, y);
    }
    // held is the set of buttons down during the move; 0 is a plain pointer move with no drag.
    void move(float x, float y, MapMouseButtons held = kMouseLeft) {
        last = MapMouseMove(box, view, canvas, kZoom, held, x, y);
    }
    void release(float x, float y, MapMouseButtons button = kMouseLeft) {
        last = MapMouseUp(box, view, kTiles, canvas, kZoom, button, x, y);
    }
};

}  // namespace

// Lets Qt Test carry a ViewRequest in a data column. It has to stand outside any namespace and
// before the first use of the type in addColumn or QFETCH.
Q_DECLARE_METATYPE(ViewRequest)

class MapInteractionTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test pairs the slots by name: the one ending in _data fills the rows, then its partner
    // runs once per row.
    void clickCentresKeepingTheScale_data();
    void clickCentresKeepingTheScale();
    void boxZoomsOrIsRefused_data();
    void boxZoomsOrIsRefused();
    void boxRightOfTheSeamIsBroughtBack();
    void boxIntoTheMarginsStaysOnTheMap_data();
    void boxIntoTheMarginsStaysOnTheMap();
    void movesShowThePositionInsideTheViewOnly_data();
    void movesShowThePositionInsideTheViewOnly();
    void movesOutsideTheViewKeepTheBand();
    void releaseAwayFromTheLastCornerErasesTheDrawnBand();
    void buttonsInTheMargin();
};

void MapInteractionTest::clickCentresKeepingTheScale_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<double>("mapX");
    QTest::addColumn<double>("mapY");
    QTest::addColumn<QList<double>>("bounds");  // west, top, east, bottom requested

    QTest::newRow("centre on the point")
        << kCloseUp << 130.0 << 55.0 << QList<double>{110, 45, 150, 65};
    // Centring 20 degrees of height on latitude 5 would give -5 to 15. The view is shifted to 0 to
    // 20 instead of cut, which keeps the scale.
    QTest::newRow("stops at the North Pole") << ViewRequest{4000, 2000, 100, 0, 140, 20} << 120.0
                                             << 5.0 << QList<double>{100, 0, 140, 20};
    QTest::newRow("stops at the South Pole") << ViewRequest{4000, 2000, 100, 160, 140, 180} << 120.0
                                             << 175.0 << QList<double>{100, 160, 140, 180};
    // The view spans 340 to 380. Centring on 375 gives 355 to 395, and the east edge is requested
    // as 395 - 360 = 35.
    QTest::newRow("beyond the seam is brought back")
        << ViewRequest{4000, 2000, 340, 40, 20, 60} << 375.0 << 50.0
        << QList<double>{355, 40, 35, 60};
}

void MapInteractionTest::clickCentresKeepingTheScale() {
    QFETCH(ViewRequest, request);
    QFETCH(double, mapX);
    QFETCH(double, mapY);
    QFETCH(QList<double>, bounds);

    Drag drag(request);
    const float scale = drag.view.MapScale;
    // Map to window: degrees times scale plus offset. In the first row x is 130 × 100 - 10000 =
    // 3000 and y is 55 × 100 - 4000 = 1500.
    const float x = float(mapX * scale + drag.view.MapOffX);
    const float y = float(mapY * scale + drag.view.MapOffY);
    drag.press(x, y);
    QVERIFY(drag.box.ZoomBoxActive);
    QCOMPARE(drag.canvas.currentX(), x);
    QCOMPARE(drag.canvas.currentY(), y);
    drag.release(x, y);

    QVERIFY(drag.last.viewChanged);
    QVERIFY(!drag.box.ZoomBoxActive);
    QVERIFY2(Near(drag.view.ReqFromLon, bounds[0]),
             qPrintable(QString::number(drag.view.ReqFromLon)));
    QVERIFY(Near(drag.view.ReqFromLat, bounds[1]));
    QVERIFY(Near(drag.view.ReqToLon, bounds[2]));
    QVERIFY(Near(drag.view.ReqToLat, bounds[3]));
    QVERIFY(Near(drag.view.MapScale, scale));
    // Press and release at one point with no move between: a click draws no band, so there is none
    // to erase.
    QVERIFY(drag.canvas.boxes.empty());
}

void MapInteractionTest::boxZoomsOrIsRefused_data() {
    QTest::addColumn<float>("dx");  // window units, 100 per degree
    QTest::addColumn<float>("dy");
    QTest::addColumn<bool>("zooms");

    // One side of sufficient length is enough, which is why 0.6 x 0.1 zooms while 0.4 x 0.2 does
    // not. A side of exactly 0 refuses the box however long the other is: 1 degree by 0 fails.
    QTest::newRow("0.4 x 0.3 zooms on its height") << 40.0f << 30.0f << true;
    QTest::newRow("0.6 x 0.1 zooms on its width") << 60.0f << 10.0f << true;
    QTest::newRow("0.4 x 0.2 is refused") << 40.0f << 20.0f << false;
    QTest::newRow("dragged up and left, 0.4 x 0.2 is refused") << -40.0f << -20.0f << false;
    QTest::newRow("exactly horizontal is ignored") << 100.0f << 0.0f << false;
    QTest::newRow("exactly vertical is ignored") << 0.0f << 100.0f << false;
}

void MapInteractionTest::boxZoomsOrIsRefused() {
    QFETCH(float, dx);
    QFETCH(float, dy);
    QFETCH(bool, zooms);

    Drag drag(kCloseUp);
    const MapView before = drag.view;
    drag.press(3000, 1500);
    // The halfway move puts a first band on the image, so the second move has something to erase.
    // For 40 by 30 the corners are (3020, 1515), then (3040, 1530).
    drag.move(3000 + dx / 2, 1500 + dy / 2);
    drag.move(3000 + dx, 1500 + dy);
    QVERIFY(drag.last.imageChanged);
    drag.release(3000 + dx, 1500 + dy);

    const auto& boxes = drag.canvas.boxes;
    const auto half = Band(3000, 1500, 3000 + dx / 2, 1500 + dy / 2);
    const auto full = Band(3000, 1500, 3000 + dx, 1500 + dy);
    // Each move erases the band it drew before; a refusal erases the last one.
    std::vector<BoxRecorder::Box> expected{half, half, full};
    if (!zooms) expected.push_back(full);
    QCOMPARE(boxes.size(), expected.size());
    QVERIFY(boxes == expected);
    // The band is drawn with a pen of its own, and the caller's pen must be back afterwards,
    // whether the box zoomed or was refused.
    QCOMPARE(drag.canvas.foreColor(), kPen);
    QCOMPARE(drag.canvas.drawMode(), DrawMode::Copy);
    QCOMPARE(drag.canvas.lineStyle(), LineStyle::Solid);

    QCOMPARE(drag.last.viewChanged, zooms);
    if (zooms) {
        // The press at (3000, 1500) is map 130, 55. A drag of 40 by 30 gives 130 to 130.4 and 55
        // to 55.3; min and max keep west and north first if a row drags the other way.
        QVERIFY(Near(drag.view.ReqFromLon, 130 + std::min(dx, 0.0f) / 100));
        QVERIFY(Near(drag.view.ReqToLon, 130 + std::max(dx, 0.0f) / 100));
        QVERIFY(Near(drag.view.ReqFromLat, 55 + std::min(dy, 0.0f) / 100));
        QVERIFY(Near(drag.view.ReqToLat, 55 + std::max(dy, 0.0f) / 100));
        QVERIFY(drag.view.MapScale > before.MapScale);
    } else {
        // A refusal still reports a changed image, because erasing the last band altered the
        // pixels.
        QVERIFY(drag.last.imageChanged);
        QCOMPARE(drag.view.ReqFromLon, before.ReqFromLon);
        QCOMPARE(drag.view.ReqToLat, before.ReqToLat);
        QCOMPARE(drag.view.MapScale, before.MapScale);
    }
}

void MapInteractionTest::boxRightOfTheSeamIsBroughtBack() {
    // The offset gives (2500 + 34000) / 100 = 365 for the press. Both edges lie past 360, so both
    // drop one turn, to 5 and 10, and the new view no longer wraps.
    Drag drag(ViewRequest{4000, 2000, 340, 40, 20, 60});  // 340..380, offX = -34000
    QVERIFY(drag.view.MapWraps);
    drag.press(2500, 1000);  // map 365, 50
    drag.move(3000, 1500);
    drag.release(3000, 1500);  // map 370, 55
    QVERIFY(drag.last.viewChanged);
    QVERIFY(Near(drag.view.ReqFromLon, 5));
    QVERIFY(Near(drag.view.ReqToLon, 10));
    QVERIFY(Near(drag.view.ReqFromLat, 50));
    QVERIFY(Near(drag.view.ReqToLat, 55));
    QVERIFY(!drag.view.MapWraps);
}

void MapInteractionTest::boxIntoTheMarginsStaysOnTheMap_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<QPointF>("press");         // window units
    QTest::addColumn<QPointF>("release");       // window units
    QTest::addColumn<QList<double>>("bounds");  // west, top, east, bottom; empty: refused

    // The world at 10 units per degree in a tall window: 300 units of margin above and
    // below (map latitudes -30 to 0 and 180 to 210); window x = 10 × map x - 50 and
    // window y = 10 × map y + 300.
    const ViewRequest tall{3500, 2400, 5, 0, 355, 180};
    // Press y 500 is latitude 20 and release y 100 is latitude -20, which is cut to 0. Unlike a
    // click near the pole, the box is cut and not shifted.
    QTest::newRow("into the top margin stops at the North Pole")
        << tall << QPointF(1000, 500) << QPointF(1500, 100) << QList<double>{105, 0, 155, 20};
    QTest::newRow("into the bottom margin stops at the South Pole")
        << tall << QPointF(1000, 1900) << QPointF(1500, 2300) << QList<double>{105, 160, 155, 180};
    // Press y 300 is latitude 0 and the release is cut to 0 as well, so no height remains.
    QTest::newRow("from the pole into the margin has no height: refused")
        << tall << QPointF(1000, 300) << QPointF(1500, 100) << QList<double>{};
    // Margins of 250 units left and right; window x = 10 × map x + 200.
    QTest::newRow("into the left margin: the west edge one turn east")
        << kWorldWithMargins << QPointF(1000, 500) << QPointF(100, 700)
        << QList<double>{350, 50, 80, 70};
}

void MapInteractionTest::boxIntoTheMarginsStaysOnTheMap() {
    QFETCH(ViewRequest, request);
    QFETCH(QPointF, press);
    QFETCH(QPointF, release);
    QFETCH(QList<double>, bounds);

    Drag drag(request);
    const MapView before = drag.view;
    drag.press(float(press.x()), float(press.y()));
    QVERIFY(drag.box.ZoomBoxActive);
    drag.move(float(release.x()), float(release.y()));
    drag.release(float(release.x()), float(release.y()));
    QCOMPARE(drag.last.viewChanged, !bounds.isEmpty());
    if (bounds.isEmpty()) {
        QCOMPARE(drag.view.ReqFromLat, before.ReqFromLat);
        QCOMPARE(drag.view.ReqToLat, before.ReqToLat);
        // An even count holds for any number of bands drawn and erased, including none if the move
        // into the margin drew nothing.
        QVERIFY(drag.canvas.boxes.size() % 2 == 0);  // the band is erased
        // Must return here: the checks below index bounds, which is empty for a refused box.
        return;
    }
    QVERIFY2(Near(drag.view.ReqFromLon, bounds[0]),
             qPrintable(QString::number(drag.view.ReqFromLon)));
    QVERIFY2(Near(drag.view.ReqFromLat, bounds[1]),
             qPrintable(QString::number(drag.view.ReqFromLat)));
    QVERIFY2(Near(drag.view.ReqToLon, bounds[2]), qPrintable(QString::number(drag.view.ReqToLon)));
    QVERIFY2(Near(drag.view.ReqToLat, bounds[3]), qPrintable(QString::number(drag.view.ReqToLat)));
    // The effective view shows only map, no blank strip past a pole.
    QVERIFY(drag.view.MapFromLat >= 0 && drag.view.MapToLat <= 180);
}

void MapInteractionTest::movesShowThePositionInsideTheViewOnly_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<QString>("lat");  // empty: nothing shown
    QTest::addColumn<QString>("lon");

    // Window (3050, 1525) is map 130.5, 55.25. Latitude is 90 - 55.25 = 34.75 north, and longitude
    // is 130.5 - 180 = -49.5, so west.
    QTest::newRow("inside") << kCloseUp << 3050.0f << 1525.0f << QStringLiteral("N34\u00B0 45.00'")
                            << QStringLiteral("W049\u00B0 30.00'");
    // Map x 370 is 10 after one turn, and 10 - 180 gives 170 west.
    QTest::newRow("beyond the seam reads as east of the date line")
        << ViewRequest{4000, 2000, 340, 40, 20, 60} << 3000.0f << 1000.0f
        << QStringLiteral("N40\u00B0 00.00'") << QStringLiteral("W170\u00B0 00.00'");
    QTest::newRow("in the margin nothing is shown")
        << kWorldWithMargins << 100.0f << 900.0f << QString() << QString();
}

void MapInteractionTest::movesShowThePositionInsideTheViewOnly() {
    QFETCH(ViewRequest, request);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(QString, lat);
    QFETCH(QString, lon);

    // The expected texts use a decimal point, so the default locale is fixed for the move. It is
    // put back before the first check, because a failed QCOMPARE leaves the function at once.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English));
    Drag drag(request);
    drag.move(x, y, 0);
    QLocale::setDefault(saved);
    QCOMPARE(drag.last.positionChanged, !lat.isEmpty());
    QCOMPARE(drag.last.latText, lat);
    QCOMPARE(drag.last.lonText, lon);
    QVERIFY(!drag.last.imageChanged);
}

void MapInteractionTest::movesOutsideTheViewKeepTheBand() {
    Drag drag(kWorldWithMargins);  // view from window x 250 to 3750
    drag.press(1000, 500);
    drag.move(300, 600);
    const std::size_t drawn = drag.canvas.boxes.size();
    drag.move(100, 700);  // margin: no position, band unchanged
    QVERIFY(!drag.last.positionChanged);
    QCOMPARE(drag.canvas.boxes.size(), drawn);
    // The stored corner is still that of the last move inside the view, which is the band now on
    // the image.
    QCOMPARE(drag.box.ZoomBoxX2, 300.0f);
    // The release point counts, limited to the window only.
    drag.release(-50, 700);
    QVERIFY(drag.last.viewChanged);
    // Window x 0 lies in the margin, at map longitude -20: one turn east, 340.
    QVERIFY(Near(drag.view.ReqFromLon, 340));
    QVERIFY(Near(drag.view.ReqToLon, 80));
    QVERIFY(Near(drag.view.ReqFromLat, 50));
    QVERIFY(Near(drag.view.ReqToLat, 70));
}

// The band on the image is the one to erase, wherever the button is released, and a band
// that was never drawn is not drawn by the erase.
void MapInteractionTest::releaseAwayFromTheLastCornerErasesTheDrawnBand() {
    Drag drag(kWorldWithMargins);
    drag.press(252, 500);  // map 5.2, just inside the west edge
    drag.move(251, 501);
    drag.move(240, 501);     // margin: not drawn
    // The release at 249 differs from the drawn corner at 251. An erase using the release point
    // would leave the old band and add a second one.
    drag.release(249, 501);  // 0.3 x 0.1 degrees: refused
    QVERIFY(!drag.last.viewChanged);
    QCOMPARE(drag.canvas.boxes.size(), std::size_t(2));
    QVERIFY(drag.canvas.boxes[0] == Band(252, 500, 251, 501));
    QVERIFY(drag.canvas.boxes[1] == drag.canvas.boxes[0]);

    // Press and release with no move: 1 degree by 0 is refused, and as no band is on the image, an
    // Xor erase would draw one.
    Drag noMove(kCloseUp);
    noMove.press(3000, 1500);
    noMove.release(3100, 1500);
    QVERIFY(!noMove.last.viewChanged);
    QVERIFY(noMove.canvas.boxes.empty());
}

void MapInteractionTest::buttonsInTheMargin() {
    Drag drag(kWorldWithMargins);
    const MapView before = drag.view;

    // The right button asks for the popup both in the margin and on the map, and starts no zoom
    // box in either place.
    drag.press(100, 900, kMouseRight);
    QVERIFY(drag.last.popupRequested);
    drag.press(2000, 900, kMouseRight);
    QVERIFY(drag.last.popupRequested);
    QVERIFY(!drag.box.ZoomBoxActive);
    drag.release(2000, 900, kMouseRight);
    QVERIFY(!drag.last.viewChanged);

    // A left press in the margin starts nothing, so the move and release that follow must have no
    // effect even though they are on the map.
    drag.press(100, 900);
    QVERIFY(!drag.last.popupRequested);
    QVERIFY(!drag.box.ZoomBoxActive);
    drag.move(2000, 900);
    drag.release(2000, 900);
    QVERIFY(!drag.last.viewChanged);
    QVERIFY(drag.canvas.boxes.empty());
    QCOMPARE(drag.view.ReqFromLon, before.ReqFromLon);
    // Still the initial value: neither the right presses nor the left press in the margin moved
    // the current position.
    QCOMPARE(drag.canvas.currentX(), 0.0f);
}

// No GUI application is needed, as the canvas only records and no window or painter is used.
QTEST_GUILESS_MAIN(MapInteractionTest)
#include "map_interaction_test.moc"
