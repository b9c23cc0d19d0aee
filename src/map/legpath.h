#pragma once

#include <QHash>
#include <span>
#include <vector>

#include "map/legclip.h"
#include "network/geodesy.h"

struct MapView;

// A flight leg drawn as the geodesic between its airports rather than as a straight chord:
// the curve in map degrees, its copies either side of the map's seam, its visible parts on
// the window and the point of it where the aircraft symbol and the label go.

// Half a pixel (96 dpi) in map degrees at the view's scale: the most a drawn curve may stray
// from the true one.
double HalfPixelDegrees(const MapView& view);

// The sampled geodesics of one redraw, each airport pair sampled once however many flights
// and passes draw it.
class LegCurves {
  public:
    explicit LegCurves(double toleranceDegrees) : tolerance_(toleranceDegrees) {}

    // The curve from the leg's first end to its second, x running on across the 180th
    // meridian from the first end's x (so the last point's x may differ from the second end's
    // by a turn). It lasts until the next call.
    std::span<const MapPoint> curveOf(const MapLeg& leg);

  private:
    struct Key {
        float x1, y1, x2, y2;
        friend bool operator==(const Key&, const Key&) = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.x1, key.y1, key.x2, key.y2);
    }

    double tolerance_;
    QHash<Key, std::vector<MapPoint>> curves_;
    std::vector<MapPoint> shifted_;
};

// The turns by which the curve is drawn: itself, and when it crosses the 180th meridian a
// second time moved by a turn so that its other end lies at that end's airport, as a straight
// leg across the meridian leaves the map on one side and enters on the other.
std::vector<double> SeamCopies(std::span<const MapPoint> curve, float endX);

// The curve moved by `turnX` degrees east and `aside` window units to the left of its
// direction (lines of a shared leg side by side).
std::vector<MapPoint> PlacedCurve(const MapView& view, std::span<const MapPoint> curve,
                                  double turnX, double aside);

// One visible piece of a curve on the window.
struct WindowSegment {
    WindowPoint from, to;
};

// The pieces of the curve inside the effective view, in order, each cut to it as a straight
// leg is.
std::vector<WindowSegment> VisibleSegments(const MapView& view, std::span<const MapPoint> curve);

// The length of the curve in window units.
double WindowLength(const MapView& view, std::span<const MapPoint> curve);

// A straight leg whose marks (LegMarksOf) fall on the visible curve where a straight leg's
// would: its tail a quarter of the visible length from where the curve enters the view,
// pointing along the curve there. For a single piece, the piece itself.
WindowSegment MarksChord(std::span<const WindowSegment> visible);
