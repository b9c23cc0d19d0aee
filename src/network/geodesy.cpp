#include "network/geodesy.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <algorithm>
#include <cmath>

namespace {

using GeographicLib::Geodesic;
using GeographicLib::GeodesicLine;

constexpr double kDefaultTolerance = 0.01;
// Halving stops here whatever the tolerance, so a degenerate input cannot run away.
constexpr int kMaxDepth = 16;

double Latitude(MapPoint p) { return 90.0 - p.y; }
double Longitude(MapPoint p) { return p.x - 180.0; }

// Across the chord, not along it: where the path runs straight but at uneven speed (a
// meridian) the midpoint lies on the chord, away from its middle.
double DistanceToChord(MapPoint p, MapPoint a, MapPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    const double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct Sampler {
    const GeodesicLine& line;
    double tolerance;
    double xOffset;  // keeps x continuous from the start point
    std::vector<MapPoint>& points;

    MapPoint at(double s) const {
        double lat = 0, lon = 0, unused = 0;
        // Unrolled longitudes grow or shrink without wrapping at ±180.
        line.GenPosition(false, s, Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::LONG_UNROLL,
                         lat, lon, unused, unused, unused, unused, unused, unused);
        return MapPoint{lon + 180.0 + xOffset, 90.0 - lat};
    }

    // Adds the points after a, up to and including b.
    void fill(double sa, MapPoint a, double sb, MapPoint b, int depth) {
        const double sm = (sa + sb) / 2;
        const MapPoint m = at(sm);
        if (depth < kMaxDepth && DistanceToChord(m, a, b) > tolerance) {
            fill(sa, a, sm, m, depth + 1);
            fill(sm, m, sb, b, depth + 1);
            return;
        }
        points.push_back(b);
    }
};

}  // namespace

double GeodesicMetres(MapPoint from, MapPoint to) {
    double metres = 0;
    Geodesic::WGS84().Inverse(Latitude(from), Longitude(from), Latitude(to), Longitude(to), metres);
    return metres;
}

int WholeKilometres(double metres) { return int(std::lround(metres / 1000.0)); }

int WholeNauticalMiles(double metres) { return int(std::lround(metres / kMetresPerNauticalMile)); }

std::vector<MapPoint> SampleGeodesic(MapPoint from, MapPoint to, double toleranceDegrees) {
    const double tolerance = toleranceDegrees > 0 ? toleranceDegrees : kDefaultTolerance;
    const GeodesicLine line = Geodesic::WGS84().InverseLine(
        Latitude(from), Longitude(from), Latitude(to), Longitude(to),
        Geodesic::LATITUDE | Geodesic::LONGITUDE | Geodesic::DISTANCE_IN);
    const double length = line.Distance();
    std::vector<MapPoint> points{from};
    // GeographicLib reduces the start longitude to -180..180; the offset puts it back at from.x.
    Sampler sampler{line, tolerance, 0.0, points};
    sampler.xOffset = from.x - sampler.at(0).x;
    // A quarter split first: the midpoint test alone can miss a path that bends both ways.
    constexpr int kFirstSplit = 4;
    double sa = 0;
    MapPoint a = from;
    for (int i = 1; i <= kFirstSplit; ++i) {
        const double sb = length * i / kFirstSplit;
        const MapPoint b = sampler.at(sb);
        sampler.fill(sa, a, sb, b, 0);
        sa = sb;
        a = b;
    }
    return points;
}
