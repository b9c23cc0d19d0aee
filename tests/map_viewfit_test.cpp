/*
 * Checks how map views are chosen: bounds fitted around a set of points, the points a list of
 * flights contributes, and the close-up of one place. Positions are map degrees, with x running
 * east from the date line over 0 to 360 and y running south from the north pole over 0 to 180.
 * Bounds whose east is less than their west cross the seam at x = 0. The fitted bounds are also
 * put through the real view computation, because the view that results depends on the window's
 * shape as well as on the request.
 */
#include <QTest>
#include <vector>

#include "data/flighttable.h"
#include "map/airporttable.h"
#include "map/viewfit.h"
#include "support/viewrequest.h"

namespace {

const MapTiles kTiles = BuildMapTiles();

// Sets just the code and the map position; the other fields keep their defaults.
AirportRecord Airport(const QString& code, float x, float y) {
    AirportRecord airport;
    airport.code = code;
    airport.x = x;
    airport.y = y;
    return airport;
}

// Whether the effective view of the bounds shows the point, across the seam too.
bool Shows(const ViewBounds& bounds, const MapPoint& point) {
    MapView view;
    // The window size and the request have to be in place before ComputeViewport, which works out
    // the effective view from them.
    ReadMapWindowSize(view, 15000, 9000);
    RequestView(view, bounds);
    ComputeViewport(view, kTiles);
    // A view across the seam runs past 360, where a point at x = 22.1 lies at 382.1, so both
    // positions are tried.
    return IsInsideView(view, point) || IsInsideView(view, MapPoint{point.x + 360.0, point.y});
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<MapPoint>)
Q_DECLARE_METATYPE(ViewRequest)

class ViewFitTest : public QObject {
    Q_OBJECT

  private slots:
    void fitHoldsEveryPointTightly_data();
    void fitHoldsEveryPointTightly();
    void fitWithoutPointsIsNone();
    void routeAirportsLeaveOutUndrawableFlights();
    void closeUpReachesHighResolution_data();
    void closeUpReachesHighResolution();
};

// The two widest columns are upper limits, so a fit that holds the points but is too loose fails.
// The first row's points span 79.8 by 33.5 degrees and may take up to 100 by 45 with margins.
void ViewFitTest::fitHoldsEveryPointTightly_data() {
    QTest::addColumn<std::vector<MapPoint>>("points");
    QTest::addColumn<bool>("wraps");
    QTest::addColumn<double>("widestLon");  // the fitted request's span at most
    QTest::addColumn<double>("widestLat");

    // Kingston, Miami and London: the short way is east of Kingston, not across the seam.
    QTest::newRow("Caribbean to Europe")
        << std::vector<MapPoint>{{103.2, 72.0}, {99.7, 64.2}, {179.5, 38.5}} << false << 100.0
        << 45.0;
    // Tokyo and Honolulu lie closer across the date line than around the other way.
    QTest::newRow("across the seam")
        << std::vector<MapPoint>{{319.8, 54.3}, {22.1, 68.7}} << true << 90.0 << 20.0;
    // A single point has no extent of its own, so the fit must supply a small one.
    QTest::newRow("one place gets a small view")
        << std::vector<MapPoint>{{100.0, 70.0}} << false << 2.0 << 1.0;
    // A margin above y = 0.5 could pass the pole; the check that top is at least 0 covers that.
    QTest::newRow("near the pole the view stops at it")
        << std::vector<MapPoint>{{10.0, 0.5}, {30.0, 2.0}} << false << 25.0 << 3.0;
    // Points all round the world: at most the zoom's widest view; the margin west of map
    // longitude 0 takes it across the seam.
    QTest::newRow("all round the world")
        << std::vector<MapPoint>{{0.0, 80}, {90.0, 80}, {180.0, 80}, {270.0, 80}} << true << 350.0
        << 1.0;
}

void ViewFitTest::fitHoldsEveryPointTightly() {
    QFETCH(std::vector<MapPoint>, points);
    QFETCH(bool, wraps);
    QFETCH(double, widestLon);
    QFETCH(double, widestLat);
    const std::optional<ViewBounds> fitted = FitViewTo(points);
    // QVERIFY leaves the function on failure, so the optional is only dereferenced when it holds
    // bounds.
    QVERIFY(fitted);
    QVERIFY(fitted->top >= 0 && fitted->bottom <= 180);
    QCOMPARE(fitted->east < fitted->west, wraps);
    // Across the seam the plain difference is negative. From 319.8 to 22.1 it is -297.7, and
    // adding 360 gives 62.3 degrees, before margins.
    const double spanLon = fitted->east - fitted->west + (wraps ? 360.0 : 0.0);
    // The small allowance absorbs rounding in the bounds.
    QVERIFY2(spanLon <= widestLon + 1e-3, qPrintable(QString::number(spanLon)));
    QVERIFY2(fitted->bottom - fitted->top <= widestLat + 1e-3,
             qPrintable(QString::number(fitted->bottom - fitted->top)));
    // The row with points all round the world is the one with four points; its bounds are checked,
    // but not whether each point shows.
    if (points.size() < 4) {
        for (const MapPoint& point : points) QVERIFY(Shows(*fitted, point));
    }
}

// Without points there is no place to centre on, so the result is an empty optional, which callers
// must test for.
void ViewFitTest::fitWithoutPointsIsNone() { QVERIFY(!FitViewTo({})); }

void ViewFitTest::routeAirportsLeaveOutUndrawableFlights() {
    const AirportTable destinations(
        {Airport("AAA", 10, 20), Airport("BBB", 30, 40), Airport("CCC", 50, 60)});
    const FlightRecord through{"VM1", "EX", "EX-VM1", "AAA", {"BBB"}, "CCC"};
    // The map leaves out a flight with an airport that is no destination.
    const FlightRecord unknown{"VM2", "EX", "EX-VM2", "AAA", {"ZZZ"}, "BBB"};
    // The flight to be left out comes first. Its AAA and BBB are known destinations and only the
    // stop ZZZ is missing. The list holds pointers, so the records must outlive it.
    const std::vector<const FlightRecord*> flights{&unknown, &through};
    const std::vector<MapPoint> points = RouteAirportPoints(flights, destinations);
    QCOMPARE(points.size(), std::size_t(3));
    // The points follow the route: AAA at x = 10, the stop BBB at y = 40, then CCC at x = 50.
    QCOMPARE(points[0].x, 10.0);
    QCOMPARE(points[1].y, 40.0);
    QCOMPARE(points[2].x, 50.0);
}

// Each start gives the window's width and height, then the west, north, east and south edges. The
// two world rows differ in window shape, and the last row begins with just 4 by 2 degrees.
void ViewFitTest::closeUpReachesHighResolution_data() {
    QTest::addColumn<ViewRequest>("start");
    QTest::addColumn<bool>("keepsScale");

    QTest::newRow("from the world view, wide window")
        << ViewRequest{15000, 7500, 5, 0, 355, 180} << false;
    QTest::newRow("from the world view, tall window")
        << ViewRequest{6000, 12000, 5, 0, 355, 180} << false;
    QTest::newRow("closer already keeps the scale")
        << ViewRequest{15000, 7500, 100, 70, 104, 72} << true;
}

void ViewFitTest::closeUpReachesHighResolution() {
    QFETCH(ViewRequest, start);
    QFETCH(bool, keepsScale);
    MapView view = ViewFor(start, kTiles);
    // Taken before the request, since computing the new view may change the scale.
    const float scaleBefore = view.MapScale;
    const MapPoint kingston{103.2, 72.0};
    RequestCloseUp(view, kingston.x, kingston.y);
    ComputeViewport(view, kTiles);
    QVERIFY(view.HiResMode);
    QVERIFY(IsInsideView(view, kingston));
    // The centre comes from the effective view, not the request, so it also shows that fitting to
    // the window's shape keeps the place in the middle.
    const double centreX = view.MapFromLon + view.MapSpanLon / 2.0;
    const double centreY = view.MapFromLat + view.MapSpanLat / 2.0;
    QVERIFY(std::abs(centreX - kingston.x) < 0.01);
    QVERIFY(std::abs(centreY - kingston.y) < 0.01);
    // The tolerance is relative, one part in ten thousand, so it holds whatever the size of the
    // scale.
    if (keepsScale) QVERIFY(std::abs(view.MapScale - scaleBefore) < scaleBefore * 1e-4);
}

// These tests compute without windows or painting, so no application object is needed.
QTEST_APPLESS_MAIN(ViewFitTest)
#include "map_viewfit_test.moc"
