/*
 * Turns a flight leg into a sampled curve and then into straight pieces on the window. LegCurves
 * supplies the curve in map degrees, SeamCopies the turns at which to draw it, and PlacedCurve
 * moves it by such a turn. VisibleSegments cuts the placed curve to the view, and MarksChord
 * reduces the resulting pieces to one straight leg from which the symbol and label can be placed.
 */
#include "map/legpath.h"

#include <cmath>

#include "map/mapview.h"

namespace {

constexpr double kTurn = 360;
constexpr double kWindowUnitsPerPixel = 15;  // at 96 dpi

std::int32_t Floor(double value) { return std::int32_t(std::floor(value)); }

std::int32_t Round(double value) { return std::int32_t(std::lround(value)); }

double Length(const WindowSegment& segment) {
    return std::hypot(double(segment.to.x) - segment.from.x, double(segment.to.y) - segment.from.y);
}

}  // namespace

double HalfPixelDegrees(const MapView& view) {
    // The scale is window units per degree, so at 150 the result is 7.5 / 150 = 0.05 degrees; a
    // scale of zero or less gives 0 instead of a division by it.
    if (view.MapScale <= 0) return 0;
    return 0.5 * kWindowUnitsPerPixel / double(view.MapScale);
}

std::span<const MapPoint> LegCurves::curveOf(const MapLeg& leg) {
    // Keyed one turn-free: the passes of a wrapped view ask for the same leg a turn apart.
    const double turns = std::floor(double(leg.x1) / kTurn) * kTurn;
    const Key key{float(leg.x1 - turns), leg.y1, float(leg.x2 - turns), leg.y2};
    auto found = curves_.find(key);
    if (found == curves_.end()) {
        found = curves_.insert(
            key, SampleGeodesic(MapPoint{key.x1, key.y1}, MapPoint{key.x2, key.y2}, tolerance_));
    }
    if (turns == 0) return *found;
    // Moved in a copy, because the stored curve must stay turn-free for later lookups. The next
    // shifted call overwrites this copy.
    shifted_ = *found;
    for (MapPoint& point : shifted_) point.x += turns;
    return shifted_;
}

std::vector<double> SeamCopies(std::span<const MapPoint> curve, float endX) {
    if (curve.empty()) return {};
    const double apart = double(endX) - curve.back().x;
    // The two ends differ by about nothing or about a whole turn, so half a turn tells them apart
    // despite rounding. A curve from 170 that ends at 190, for an airport at -170, is 360 apart
    // and gets a second copy at -360.
    if (std::abs(apart) <= kTurn / 2) return {0};
    return {0, apart > 0 ? kTurn : -kTurn};
}

std::vector<MapPoint> PlacedCurve(const MapView& view, std::span<const MapPoint> curve,
                                  double turnX, double aside) {
    std::vector<MapPoint> placed(curve.begin(), curve.end());
    const std::size_t last = placed.size() - 1;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        MapPoint& point = placed[i];
        point.x = curve[i].x + turnX;
        if (aside == 0 || view.MapScale <= 0 || last == 0) continue;
        // Across the curve's direction at the point: from its neighbour before to the one after.
        const MapPoint& before = curve[i == 0 ? 0 : i - 1];
        const MapPoint& after = curve[i == last ? last : i + 1];
        const double dx = after.x - before.x;
        const double dy = after.y - before.y;
        const double length = std::hypot(dx, dy);
        if (length == 0) continue;
        // Window units become degrees, and dividing by length makes (dx, dy) a unit direction.
        // Heading east at scale 100, an aside of 30 lowers y by 0.3, which is up on the window.
        const double by = aside / double(view.MapScale) / length;
        point.x += dy * by;
        point.y -= dx * by;
    }
    return placed;
}

std::vector<WindowSegment> VisibleSegments(const MapView& view, std::span<const MapPoint> curve) {
    std::vector<WindowSegment> visible;
    const auto window = [&view](float x, float y) {
        return WindowPoint{Floor(double(view.MapScale) * x + view.MapOffX),
                           Floor(double(view.MapScale) * y + view.MapOffY)};
    };
    for (std::size_t i = 1; i < curve.size(); ++i) {
        MapLeg piece{float(curve[i - 1].x), float(curve[i - 1].y), float(curve[i].x),
                     float(curve[i].y)};
        // Clipping changes piece in place, so the ends converted below are the cut ones. A curve
        // that leaves the view and returns gives pieces that do not join.
        if (!ClipLegToView(view, piece)) continue;
        visible.push_back(WindowSegment{window(piece.x1, piece.y1), window(piece.x2, piece.y2)});
    }
    return visible;
}

// Measures the whole curve, including what lies outside the view.
double WindowLength(const MapView& view, std::span<const MapPoint> curve) {
    double length = 0;
    for (std::size_t i = 1; i < curve.size(); ++i)
        length += std::hypot(curve[i].x - curve[i - 1].x, curve[i].y - curve[i - 1].y);
    return length * double(view.MapScale);
}

WindowSegment MarksChord(std::span<const WindowSegment> visible) {
    if (visible.empty()) return {};
    if (visible.size() == 1) return visible.front();
    double total = 0;
    for (const WindowSegment& segment : visible) total += Length(segment);
    // Without any length there is no direction; a chord of no length makes LegMarksOf leave out
    // the symbol. Past this line some piece has length, so at is set below.
    if (total == 0) return WindowSegment{visible.front().from, visible.front().from};
    // The first piece with length that reaches a quarter of the way.
    const double quarter = total / 4;
    double before = 0;
    const WindowSegment* at = nullptr;
    for (const WindowSegment& segment : visible) {
        const double length = Length(segment);
        if (length == 0) continue;
        at = &segment;
        // For pieces of 50 and 350 the quarter is 100: the first falls short, so the tail lies 50
        // into the second.
        if (before + length >= quarter) break;
        before += length;
    }
    const double length = Length(*at);
    const double ux = (at->to.x - at->from.x) / length;
    const double uy = (at->to.y - at->from.y) / length;
    const double tailX = at->from.x + (quarter - before) * ux;
    const double tailY = at->from.y + (quarter - before) * uy;
    // The chord starts a quarter back from the tail and is as long as all pieces together, so
    // LegMarksOf, which puts the tail a quarter along, finds the same point again to within
    // rounding.
    const WindowPoint from{Round(tailX - quarter * ux), Round(tailY - quarter * uy)};
    return WindowSegment{from, {Round(from.x + total * ux), Round(from.y + total * uy)}};
}
