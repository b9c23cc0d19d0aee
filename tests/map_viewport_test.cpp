/*
 * Gives the viewport functions window sizes and requested areas and checks the visible span,
 * scale, offsets, detail tiles, projection and zoom that result. All state sits in a MapView that
 * the free functions read and change: window size and request go in first, ComputeViewport derives
 * the rest, and projection and clipping use the result. Map longitude runs from 0 to 360 and map
 * latitude from 0 at the North Pole to 180 at the South Pole. A view across the seam has an east
 * edge above 360, so a point east of the seam is drawn one turn further on.
 */
#include <QLocale>
#include <QTest>

#include "data/maptiles.h"
#include "map/mapview.h"
#include "support/viewrequest.h"

namespace {

// Built once and only read, so the tests can share it without affecting each other.
const MapTiles kTiles = BuildMapTiles();

// Allows for values such as 125.01 that have no exact binary form. A NaN on either side compares
// false and so fails the test.
bool Near(double a, double b) { return std::fabs(a - b) < 1e-3; }

}  // namespace

// Lets Qt Test carry this type in a data column and hand it back through QFETCH.
Q_DECLARE_METATYPE(ViewRequest)

class MapViewportTest : public QObject {
    Q_OBJECT

  private slots:
    void readsWindowSizeHalfToEven();
    void fitsRequestToWindow_data();
    void fitsRequestToWindow();
    void centresTheMapInTheWindow_data();
    void centresTheMapInTheWindow();
    void projectsAcrossTheSeam_data();
    void projectsAcrossTheSeam();
    void separatorChangesNoState();
    void windowWithoutAreaLeavesStateUntouched();
    void clipOutCode_data();
    void clipOutCode();
    void mapSizeTextAndFont();
    void zoomInLimits_data();
    void zoomInLimits();
    void zoomChangesRequestedView_data();
    void zoomChangesRequestedView();
    void zoomOutPastTheLimitsIsRefused();
    void worldViewOfCentreMeridian_data();
    void worldViewOfCentreMeridian();
    void windowToMapAndInside();
    void wrapDownTo360_data();
    void wrapDownTo360();
};

// 14.5 tells this rounding from the usual half up, which would give 15, and 15.5 tells it from
// cutting off the fraction.
void MapViewportTest::readsWindowSizeHalfToEven() {
    MapView view;
    ReadMapWindowSize(view, 14.5, 15.5);
    QCOMPARE(view.MapWidth, 14);
    QCOMPARE(view.MapHeight, 16);
    ReadMapWindowSize(view, 10410.4, 7320.6);
    QCOMPARE(view.MapWidth, 10410);
    QCOMPARE(view.MapHeight, 7321);
}

void MapViewportTest::fitsRequestToWindow_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<double>("fromLon");
    QTest::addColumn<double>("toLon");
    QTest::addColumn<double>("fromLat");
    QTest::addColumn<double>("toLat");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<QStringList>("tiles");  // empty: low resolution

    const QStringList lowRes;
    // East 20 lies below west 300 and becomes 380. The 80 by 40 degrees fit 3200 by 1600 exactly
    // at 40 units per degree.
    QTest::newRow("300 to 20 crosses 360 and wraps")
        << ViewRequest{3200, 1600, 300, 50, 20, 90} << 300.0 << 380.0 << 50.0 << 90.0 << true
        << lowRes;
    // A span of 0 is taken as a full turn, 100 to 460. Latitude sets 10 units per degree, so the
    // window could show 700 degrees; the cap of 350 around the centre 280 gives 105 to 455.
    QTest::newRow("equal longitudes give 360, a wide window narrows it to 350")
        << ViewRequest{7000, 1800, 100, 0, 100, 180} << 105.0 << 455.0 << 0.0 << 180.0 << true
        << lowRes;
    // Latitude needs 1000 / 20 = 50 units per degree, so 4000 units show 80 degrees, 40 on each
    // side of the centre 110.
    QTest::newRow("wide window pads longitude") << ViewRequest{4000, 1000, 100, 60, 120, 80} << 70.0
                                                << 150.0 << 60.0 << 80.0 << false << lowRes;
    // At 25 units per degree the window has room for 40 degrees around latitude 10, from -10 to
    // 30. The part above the pole is cut off, not moved to the other end, so 30 degrees remain.
    QTest::newRow("tall window pads latitude and stops at the pole")
        << ViewRequest{1000, 1000, 100, 0, 140, 20} << 100.0 << 140.0 << 0.0 << 30.0 << false
        << lowRes;
    // The margins push east past 360, so the view wraps to show the far side.
    QTest::newRow("300 to 350 wide: east past 360 wraps")
        << ViewRequest{4000, 1000, 300, 40, 350, 90} << 225.0 << 425.0 << 40.0 << 90.0 << true
        << lowRes;
    // 80 degrees around 15 would start at -25, so the whole view moves one turn east to 335 to
    // 415.
    QTest::newRow("5 to 25 wide is shifted by 360 and wraps")
        << ViewRequest{4000, 1000, 5, 60, 25, 80} << 335.0 << 415.0 << 60.0 << 80.0 << true
        << lowRes;
    // The limits themselves still count as high resolution; the next row goes just past one of
    // them.
    QTest::newRow("exactly 20 x 10 is high resolution")
        << ViewRequest{2000, 1000, 105, 85, 125, 95} << 105.0 << 125.0 << 85.0 << 95.0 << false
        << QStringList{"EI", "GI"};
    // 2000 / 20.01 is 99.95 units per degree, so 1000 units show 10.005 degrees of latitude, which
    // is 5.0025 on each side of 90.
    QTest::newRow("20.01 wide is low resolution")
        << ViewRequest{2000, 1000, 105, 85, 125.01f, 95} << 105.0 << 125.01 << 84.9975 << 95.0025
        << false << lowRes;
    // West edge 40 and top edge 20 lie on band limits. The bands that end there are included
    // although the view only touches them, which makes four tiles instead of one.
    QTest::newRow("edges on band limits touch both bands")
        << ViewRequest{2000, 1000, 40, 20, 50, 25} << 40.0 << 50.0 << 20.0 << 25.0 << false
        << QStringList{"AA", "AC", "CA", "CC"};
    // The part east of the seam takes its own bands (10 lies in band A).
    QTest::newRow("wrapped high resolution takes bands on both sides of the seam")
        << ViewRequest{2000, 1000, 350, 85, 10, 95} << 350.0 << 370.0 << 85.0 << 95.0 << true
        << QStringList{"AI", "QI"};
}

void MapViewportTest::fitsRequestToWindow() {
    QFETCH(ViewRequest, request);
    QFETCH(double, fromLon);
    QFETCH(double, toLon);
    QFETCH(double, fromLat);
    QFETCH(double, toLat);
    QFETCH(bool, wraps);
    QFETCH(QStringList, tiles);

    const MapView view = ViewFor(request);
    QVERIFY2(Near(view.MapFromLon, fromLon), qPrintable(QString::number(view.MapFromLon)));
    QVERIFY2(Near(view.MapToLon, toLon), qPrintable(QString::number(view.MapToLon)));
    QVERIFY2(Near(view.MapFromLat, fromLat), qPrintable(QString::number(view.MapFromLat)));
    QVERIFY2(Near(view.MapToLat, toLat), qPrintable(QString::number(view.MapToLat)));
    // The span follows the unwrapped edges: for 300 to 20 it is 380 - 300 = 80.
    QVERIFY(Near(view.MapSpanLon, toLon - fromLon));
    QVERIFY(Near(view.MapSpanLat, toLat - fromLat));
    QCOMPARE(view.MapWraps, wraps);
    // An empty tile list in the data stands for low resolution, so one column checks both the mode
    // and the tiles.
    QCOMPARE(view.HiResMode, !tiles.isEmpty());
    QCOMPARE(view.DetailTiles, tiles);
    // The requested view is never changed by fitting.
    QCOMPARE(view.ReqFromLon, request.west);
    QCOMPARE(view.ReqToLon, request.east);
}

// A window position is scale × map position + offset, so each expected offset is half the free
// margin less the scaled west or top edge.
void MapViewportTest::centresTheMapInTheWindow_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("offX");
    QTest::addColumn<int>("offY");

    // 350 degrees at 10 units each leave 3500 units of margin, half on each side.
    QTest::newRow("wide window capped at 350 degrees")
        << ViewRequest{7000, 1800, 100, 0, 100, 180} << 10.0 << 1750 - 105 * 10 << 0;
    // The 30 degrees left after the cut at the pole take 750 of 1000 units; half of the remaining
    // 250 is the 125 above the map.
    QTest::newRow("tall window stopped at the pole")
        << ViewRequest{1000, 1000, 100, 0, 140, 20} << 25.0 << -100 * 25 << 125;
    QTest::newRow("exact fit has no margin")
        << ViewRequest{3200, 1600, 300, 50, 20, 90} << 40.0 << -300 * 40 << -50 * 40;
}

void MapViewportTest::centresTheMapInTheWindow() {
    QFETCH(ViewRequest, request);
    QFETCH(double, scale);
    QFETCH(int, offX);
    QFETCH(int, offY);

    const MapView view = ViewFor(request);
    QVERIFY(Near(view.MapScale, scale));
    QCOMPARE(view.MapOffX, offX);
    QCOMPARE(view.MapOffY, offY);
}

void MapViewportTest::projectsAcrossTheSeam_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<float>("x");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<double>("drawnAt");  // map longitude where an inside point lands

    // The view runs from 300 to 380. 10 lies west of it as it stands, but one turn further, at
    // 370, it is inside.
    QTest::newRow("300 to 20: 10 is drawn at 370")
        << ViewRequest{3200, 1600, 300, 50, 20, 90} << 10.0f << true << 370.0;
    QTest::newRow("300 to 20: 350 is drawn where it is")
        << ViewRequest{3200, 1600, 300, 50, 20, 90} << 350.0f << true << 350.0;
    // 30 becomes 390, past the east edge at 380.
    QTest::newRow("300 to 20: 30 lies beyond the east edge")
        << ViewRequest{3200, 1600, 300, 50, 20, 90} << 30.0f << false << 0.0;
    // This view runs from 335 to 415, so even the requested area itself is reached only by adding
    // a turn.
    QTest::newRow("5 to 25 wide: the requested area shows")
        << ViewRequest{4000, 1000, 5, 60, 25, 80} << 15.0f << true << 375.0;
    QTest::newRow("300 to 350 wide: 10 is drawn at 370")
        << ViewRequest{4000, 1000, 300, 40, 350, 90} << 10.0f << true << 370.0;
    // The view is padded to 70 to 150 and does not wrap, so 60 is not tried a turn further on.
    QTest::newRow("no wrap: west of the view is outside")
        << ViewRequest{4000, 1000, 100, 60, 120, 80} << 60.0f << false << 0.0;
    // West 360, east 355 in a wide window: 362.5 to 712.5. Shifted by 360, map longitude 1
    // still lies west of the view, 3 inside it.
    QTest::newRow("west edge past 360: 1 + 360 is still west of the view")
        << ViewRequest{36000, 10500, 360, 0, 355, 180} << 1.0f << false << 0.0;
    QTest::newRow("west edge past 360: 3 is drawn at 363")
        << ViewRequest{36000, 10500, 360, 0, 355, 180} << 3.0f << true << 363.0;
    // Equal edges give a full turn, narrowed to 5 .. 355 with the wrap on.
    QTest::newRow("full turn narrowed: 357 lies past the east edge")
        << ViewRequest{36000, 10500, 0, 0, 0, 180} << 357.0f << false << 0.0;
    // 2 is west of the edge at 5 and 362 is east of the edge at 355, so the point falls into the
    // gap of 10 degrees on either try.
    QTest::newRow("full turn narrowed: 2 + 360 lies past the east edge")
        << ViewRequest{36000, 10500, 0, 0, 0, 180} << 2.0f << false << 0.0;
}

void MapViewportTest::projectsAcrossTheSeam() {
    QFETCH(ViewRequest, request);
    QFETCH(float, x);
    QFETCH(bool, inside);
    QFETCH(double, drawnAt);

    MapView view = ViewFor(request);
    // The middle latitude is inside in each row, so the result depends on the longitude alone.
    const float y = (view.MapFromLat + view.MapToLat) / 2;
    QCOMPARE(ProjectPoint(view, x, y), inside ? Projection::Inside : Projection::Outside);
    QCOMPARE(view.ProjVisible, inside);
    if (inside) {
        // The product is taken in double and rounded down: at scale 40 and offset -12000,
        // longitude 370 lands on 40 × 370 - 12000 = 2800.
        QCOMPARE(view.ProjX,
                 std::int32_t(std::floor(double(view.MapScale) * drawnAt + view.MapOffX)));
        QVERIFY(view.ProjX >= 0 && view.ProjX <= view.MapWidth);
    }
}

// A longitude of -1 marks the gap between two lines in a point table. ProjectPoint reports it and
// leaves the last projected point in the view as it was.
void MapViewportTest::separatorChangesNoState() {
    MapView view = ViewFor({3200, 1600, 300, 50, 20, 90});
    QCOMPARE(ProjectPoint(view, 350, 70), Projection::Inside);
    const std::int32_t x = view.ProjX;
    const std::int32_t y = view.ProjY;
    QCOMPARE(ProjectPoint(view, -1, 70), Projection::Separator);
    QCOMPARE(view.ProjVisible, true);
    QCOMPARE(view.ProjX, x);
    QCOMPARE(view.ProjY, y);

    // Repeats the check after a point outside, because a separator that set ProjVisible to a fixed
    // value would pass one of the two cases.
    QCOMPARE(ProjectPoint(view, 200, 70), Projection::Outside);
    QCOMPARE(ProjectPoint(view, -1, 70), Projection::Separator);
    QCOMPARE(view.ProjVisible, false);
}

void MapViewportTest::windowWithoutAreaLeavesStateUntouched() {
    // Either side being zero is enough to leave no area, so each is tried with the other one
    // valid.
    for (const auto& [width, height] : {std::pair{0.0, 500.0}, std::pair{500.0, 0.0}}) {
        MapView view = ViewFor({2000, 1000, 105, 85, 125, 95});
        const MapView before = view;
        ReadMapWindowSize(view, width, height);
        // This request would give a wrapped view in low resolution, unlike the one before, so a
        // viewport computed by mistake would show in the fields below.
        SetRequestedView(view, 300, 0, 20, 180);
        ComputeViewport(view, kTiles);
        QCOMPARE(view.MapFromLon, before.MapFromLon);
        QCOMPARE(view.MapToLon, before.MapToLon);
        QCOMPARE(view.MapFromLat, before.MapFromLat);
        QCOMPARE(view.MapScale, before.MapScale);
        QCOMPARE(view.MapOffX, before.MapOffX);
        QCOMPARE(view.MapWraps, before.MapWraps);
        QCOMPARE(view.HiResMode, before.HiResMode);
        QCOMPARE(view.DetailTiles, before.DetailTiles);
        // A zoom still takes the request, but the viewport waits for a window with area.
        QVERIFY(ZoomIn(view, kTiles, 20));
        // ZoomIn reports success because the request was accepted, yet the visible edges are still
        // those of the last window with an area.
        QCOMPARE(view.MapFromLon, before.MapFromLon);
    }
}

void MapViewportTest::clipOutCode_data() {
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("code");

    QTest::newRow("inside") << 150.0f << 75.0f << 0;
    // The edges belong to the view, so a point on the corner gets no bit.
    QTest::newRow("on the corner") << 200.0f << 100.0f << 0;
    // Latitude grows southward, so 120 is below the bottom edge at 100. The bits are 1 below, 2
    // above, 4 left and 8 right.
    QTest::newRow("below") << 150.0f << 120.0f << 1;
    QTest::newRow("above") << 150.0f << 40.0f << 2;
    QTest::newRow("right") << 210.0f << 75.0f << 8;
    QTest::newRow("left") << 90.0f << 75.0f << 4;
    // Two sides add up: 1 for below and 8 for right give 9, and in the next row 2 for above and 4
    // for left give 6.
    QTest::newRow("below right") << 210.0f << 120.0f << 9;
    QTest::newRow("above left") << 90.0f << 40.0f << 6;
}

void MapViewportTest::clipOutCode() {
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, code);
    // The edges are set by hand, without a window or ComputeViewport, so the expected codes follow
    // from these four numbers.
    MapView view;
    view.MapFromLon = 100;
    view.MapToLon = 200;
    view.MapFromLat = 50;
    view.MapToLat = 100;
    QCOMPARE(ClipOutCode(view, x, y), code);
}

void MapViewportTest::mapSizeTextAndFont() {
    MapView view = ViewFor({2000, 1000, 100, 80, 125, 92.5f});
    QCOMPARE(MapSizeText(view, QLocale(QLocale::English)),
             QStringLiteral("12.50\u00B0 Latitude / 25.00\u00B0 Longitude"));
    // The decimal sign follows the locale, while the words stay in English.
    QCOMPARE(MapSizeText(view, QLocale(QLocale::German)),
             QStringLiteral("12,50\u00B0 Latitude / 25,00\u00B0 Longitude"));

    FontTable fonts;
    fonts[kFontLoRes].name = QStringLiteral("Arial");
    fonts[kFontHiRes].name = QStringLiteral("Tahoma");
    // 25 degrees is more than the 20 allowed for high resolution, so the low resolution font is
    // chosen. The view of 20 by 10 at the end gets the other one.
    QCOMPARE(MapFont(view, fonts).name, QStringLiteral("Arial"));

    view = ViewFor({3500, 1800, 5, 0, 355, 180});
    QCOMPARE(MapSizeText(view, QLocale(QLocale::German)),
             QStringLiteral("180,00\u00B0 Latitude / 350,00\u00B0 Longitude"));

    view = ViewFor({2000, 1000, 105, 85, 125, 95});
    QCOMPARE(MapFont(view, fonts).name, QStringLiteral("Tahoma"));
}

void MapViewportTest::zoomInLimits_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<bool>("zooms");

    // A zoom by 20 percent leaves 0.8 of each span. The three rows together show that it is
    // refused only when both spans get too small; one that is still large enough lets it through.
    QTest::newRow("0.6 x 0.3 gives 0.48 x 0.24: refused")
        << ViewRequest{600, 300, 100, 50, 100.6f, 50.3f} << false;
    QTest::newRow("0.6 x 0.4 gives 0.48 x 0.32: zooms")
        << ViewRequest{600, 400, 100, 50, 100.6f, 50.4f} << true;
    QTest::newRow("0.7 x 0.3 gives 0.56 x 0.24: zooms")
        << ViewRequest{700, 300, 100, 50, 100.7f, 50.3f} << true;
}

void MapViewportTest::zoomInLimits() {
    QFETCH(ViewRequest, request);
    QFETCH(bool, zooms);

    MapView view = ViewFor(request);
    const MapView before = view;
    QCOMPARE(ZoomIn(view, kTiles, 20), zooms);
    if (zooms) {
        QVERIFY(Near(view.MapSpanLon, before.MapSpanLon * 0.8));
        QVERIFY(Near(view.MapSpanLat, before.MapSpanLat * 0.8));
    } else {
        // A refused zoom must leave the request alone too, or the next redraw would show a view
        // that was never granted.
        QCOMPARE(view.ReqFromLon, before.ReqFromLon);
        QCOMPARE(view.ReqToLat, before.ReqToLat);
        QCOMPARE(view.MapSpanLon, before.MapSpanLon);
    }
}

void MapViewportTest::zoomChangesRequestedView_data() {
    QTest::addColumn<ViewRequest>("request");
    QTest::addColumn<int>("operation");  // 0 reset, > 0 zoom in by, < 0 zoom out by
    QTest::addColumn<double>("west");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("bottom");

    // The centre is 180, 90. Half of 350 is 175, so the edges lie 87.5 to each side, and latitude
    // keeps 45 to each side.
    QTest::newRow("zoom in halves the world around its centre")
        << ViewRequest{3500, 1800, 5, 0, 355, 180} << 50 << 92.5 << 45.0 << 267.5 << 135.0;
    // The view 320 to 400 has its centre at 360 and shrinks to 340 to 380; the east edge is stored
    // as 20.
    QTest::newRow("zoom in across the seam brings east back below 360")
        << ViewRequest{3200, 1600, 320, 50, 40, 90} << 50 << 340.0 << 60.0 << 20.0 << 80.0;
    // 1.2 × 300 would be 360 degrees, which is capped at 350 around the centre 180, while 1.2 ×
    // 150 fills the latitude exactly.
    QTest::newRow("zoom out from 300 x 150 gives 350 x 180 around the old centre")
        << ViewRequest{3000, 1500, 30, 15, 330, 165} << -20 << 5.0 << 0.0 << 355.0 << 180.0;
    // 60 degrees around latitude 25 would run from -5 to 55. Here the view is moved down to 0 to
    // 60 and keeps its full height.
    QTest::newRow("zoom out at the North Pole keeps the top at 0")
        << ViewRequest{2000, 1000, 100, 0, 200, 50} << -20 << 90.0 << 0.0 << 210.0 << 60.0;
    // The mirror case: 125 to 185 is moved up to 120 to 180.
    QTest::newRow("zoom out at the South Pole keeps the bottom at 180")
        << ViewRequest{2000, 1000, 100, 130, 200, 180} << -20 << 90.0 << 120.0 << 210.0 << 180.0;
    // 175 degrees to each side of the centre 110 give -65 and 285, and the west edge is stored as
    // 295.
    QTest::newRow("reset keeps the centre longitude and the whole latitude")
        << ViewRequest{2000, 1000, 100, 85, 120, 95} << 0 << 295.0 << 0.0 << 285.0 << 180.0;
}

void MapViewportTest::zoomChangesRequestedView() {
    QFETCH(ViewRequest, request);
    QFETCH(int, operation);
    QFETCH(double, west);
    QFETCH(double, top);
    QFETCH(double, east);
    QFETCH(double, bottom);

    MapView view = ViewFor(request);
    if (operation > 0)
        QVERIFY(ZoomIn(view, kTiles, operation));
    else if (operation < 0)
        QVERIFY(ZoomOut(view, kTiles, -operation));
    else
        ZoomReset(view, kTiles);
    QVERIFY2(Near(view.ReqFromLon, west), qPrintable(QString::number(view.ReqFromLon)));
    QVERIFY2(Near(view.ReqFromLat, top), qPrintable(QString::number(view.ReqFromLat)));
    QVERIFY2(Near(view.ReqToLon, east), qPrintable(QString::number(view.ReqToLon)));
    QVERIFY2(Near(view.ReqToLat, bottom), qPrintable(QString::number(view.ReqToLat)));

    // The viewport already follows the new request.
    MapView recomputed = view;
    // Computing again from the same request must change nothing, which shows that the zoom had
    // already done it.
    ComputeViewport(recomputed, kTiles);
    QCOMPARE(view.MapFromLon, recomputed.MapFromLon);
    QCOMPARE(view.MapToLat, recomputed.MapToLat);
}

// The world view is as large as a request may get, so a further zoom out returns false and the
// request keeps its edges.
void MapViewportTest::zoomOutPastTheLimitsIsRefused() {
    MapView view = ViewFor({3500, 1800, 5, 0, 355, 180});
    QVERIFY(!ZoomOut(view, kTiles, 20));
    QCOMPARE(view.ReqFromLon, 5.0f);
    QCOMPARE(view.ReqToLon, 355.0f);
}

void MapViewportTest::worldViewOfCentreMeridian_data() {
    QTest::addColumn<double>("centre");
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");

    QTest::newRow("Greenwich") << 0.0 << 5.0f << 355.0f;
    // Longitude -75 is 105 on the map. 175 degrees to each side give -70 and 280, and -70 is
    // stored as 290, so the span crosses the seam.
    QTest::newRow("Caribbean") << -75.0 << 290.0f << 280.0f;
    QTest::newRow("date line") << 180.0 << 185.0f << 175.0f;
    QTest::newRow("30 east") << 30.0 << 35.0f << 25.0f;
}

void MapViewportTest::worldViewOfCentreMeridian() {
    QFETCH(double, centre);
    QFETCH(float, from);
    QFETCH(float, to);
    const WorldSpan span = WorldViewOf(centre);
    QCOMPARE(span.fromLon, from);
    QCOMPARE(span.toLon, to);
    QCOMPARE(LonToMapX(-75), 105.0f);
}

void MapViewportTest::windowToMapAndInside() {
    // The map takes 350 × 10 = 3500 units, which leaves 1750 on each side: it runs from window x
    // 1750 to 5250.
    const MapView view = ViewFor({7000, 1800, 100, 0, 100, 180});  // margins left and right
    const MapPoint left = WindowToMap(view, 1750, 900);
    QVERIFY(Near(left.x, 105));
    QVERIFY(Near(left.y, 90));
    QVERIFY(IsInsideView(view, left));
    // Ten units further left is one degree, which puts the point at 104, in the margin. The edges
    // themselves count as inside, as the check at 5250, 0 shows for the right and top.
    QVERIFY(!IsInsideView(view, WindowToMap(view, 1740, 900)));
    QVERIFY(IsInsideView(view, WindowToMap(view, 5250, 0)));
    QVERIFY(!IsInsideView(view, WindowToMap(view, 5260, 0)));
}

void MapViewportTest::wrapDownTo360_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("wrapped");
    QTest::newRow("at most 360 stays") << 360.0 << 360.0;
    QTest::newRow("below 0 stays") << -5.0 << -5.0;
    QTest::newRow("one turn past") << 365.25 << 5.25;
    // A plain remainder would give 0 here; the rule takes off turns only while the value is above
    // 360, so whole turns end on 360.
    QTest::newRow("two whole turns end on 360") << 720.0 << 360.0;
    // 1/1024 is a power of two, so the sum and the expected value are exact in a double.
    QTest::newRow("just past 360") << 360.0 + 1.0 / 1024 << 1.0 / 1024;
    QTest::newRow("three turns past") << 1080.5 << 0.5;
    QTest::newRow("huge takes no time") << 1e308 << std::fmod(1e308, 360.0);
}

void MapViewportTest::wrapDownTo360() {
    QFETCH(double, x);
    QFETCH(double, wrapped);
    QCOMPARE(WrapDownTo360(x), wrapped);
    // The loop spells out the rule but works only for small values: at 1e308 taking off 360
    // changes nothing, so it would never end.
    if (x < 2000) {
        double looped = x;
        while (looped > 360) looped -= 360;
        QCOMPARE(WrapDownTo360(x), looped);
    }
    // Infinity has no remainder and must come back as NaN instead of hanging; the check does not
    // depend on the row.
    QVERIFY(std::isnan(WrapDownTo360(std::numeric_limits<double>::infinity())));
}

// These tests only calculate and compare font names, so they run without a GUI application or a
// display.
QTEST_GUILESS_MAIN(MapViewportTest)
#include "map_viewport_test.moc"
