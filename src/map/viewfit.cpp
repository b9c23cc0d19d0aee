#include "map/viewfit.h"

#include <algorithm>
#include <cmath>

#include "data/flighttable.h"
#include "map/airporttable.h"
#include "map/flightbundles.h"

namespace {

// A fitted view shows this much of its span again around the points, and never less than
// a close-up's context around a single place.
constexpr double kMarginShare = 0.1;
constexpr double kMinFitLon = 2.0;
constexpr double kMinFitLat = 1.0;
// The widest view the zoom allows.
constexpr double kMaxSpanLon = 350.0;
// The largest close-up still drawn in high resolution, a little inside its limits.
constexpr double kCloseUpLon = 20.0 * 0.95;
constexpr double kCloseUpLat = 10.0 * 0.95;

struct LonRange {
    double west = 0;
    double east = 0;  // may pass 360
};

// The longitudes' smallest arc: the circle less its largest gap between neighbours.
LonRange SmallestArc(std::vector<double> xs) {
    std::sort(xs.begin(), xs.end());
    LonRange range{xs.front(), xs.back()};
    double largestGap = xs.front() + 360.0 - xs.back();
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        const double gap = xs[i + 1] - xs[i];
        if (gap > largestGap) {
            largestGap = gap;
            range = LonRange{xs[i + 1], xs[i] + 360.0};
        }
    }
    return range;
}

// Widens [from, to] about its middle to at least span.
void Widen(double& from, double& to, double span) {
    if (to - from >= span) return;
    const double middle = (from + to) / 2.0;
    from = middle - span / 2.0;
    to = middle + span / 2.0;
}

}  // namespace

std::optional<ViewBounds> FitViewTo(std::span<const MapPoint> points) {
    if (points.empty()) return std::nullopt;
    std::vector<double> xs;
    double top = 180.0;
    double bottom = 0.0;
    for (const MapPoint& point : points) {
        xs.push_back(std::fmod(WrapDownTo360(point.x), 360.0));
        top = std::min(top, point.y);
        bottom = std::max(bottom, point.y);
    }
    LonRange lon = SmallestArc(std::move(xs));

    const double marginLon = (lon.east - lon.west) * kMarginShare;
    lon.west -= marginLon;
    lon.east += marginLon;
    Widen(lon.west, lon.east, kMinFitLon);
    if (lon.east - lon.west > kMaxSpanLon) {
        const double middle = (lon.west + lon.east) / 2.0;
        lon.west = middle - kMaxSpanLon / 2.0;
        lon.east = middle + kMaxSpanLon / 2.0;
    }
    const double marginLat = (bottom - top) * kMarginShare;
    top -= marginLat;
    bottom += marginLat;
    Widen(top, bottom, kMinFitLat);
    top = std::max(top, 0.0);
    bottom = std::min(bottom, 180.0);

    if (lon.west < 0.0) {
        lon.west += 360.0;
        lon.east += 360.0;
    }
    // An east edge past the seam is written one turn back: below the west edge, it wraps.
    if (lon.east > 360.0) lon.east -= 360.0;
    return ViewBounds{float(lon.west), float(top), float(lon.east), float(bottom)};
}

std::vector<MapPoint> RouteAirportPoints(std::span<const FlightRecord* const> flights,
                                         const AirportTable& destinations) {
    std::vector<MapPoint> points;
    for (const FlightRecord* flight : flights) {
        const std::optional<FlightRoute> route = RouteOf(*flight, destinations);
        if (!route) continue;
        for (int i = 0; i < route->count; ++i)
            points.push_back(
                MapPoint{route->airports[std::size_t(i)]->x, route->airports[std::size_t(i)]->y});
    }
    return points;
}

void RequestCloseUp(MapView& view, double x, double y) {
    MapView sized = view;
    const double aspect =
        view.MapHeight > 0 ? double(view.MapWidth) / view.MapHeight : kCloseUpLon / kCloseUpLat;
    const double lat = std::min(kCloseUpLat, kCloseUpLon / aspect);
    const double lon = lat * aspect;
    const bool closerAlready =
        view.MapSpanLon > 0 && view.MapSpanLon <= lon && view.MapSpanLat <= lat;
    if (!closerAlready) {
        sized.MapSpanLon = float(lon);
        sized.MapSpanLat = float(lat);
    }
    CentreViewOn(sized, x, y);
    SetRequestedView(view, sized.ReqFromLon, sized.ReqFromLat, sized.ReqToLon, sized.ReqToLat);
}
