/*
 * Tests a region's bounds in turn and returns the reason for the first test that fails. The finite
 * check comes first, so the later arithmetic works on real numbers.
 */
#include "data/regioncheck.h"

#include <cmath>
#include <initializer_list>

#include "data/referencetables.h"

namespace {

constexpr double kMinimumExtent = 0.1;

bool within(double value, double low, double high) { return value >= low && value <= high; }

// The span as the viewport takes it: an east edge at or below the west edge crosses 360.
double lonExtent(double west, double east) {
    // From 350 to 10 gives -340 + 360 = 20 degrees. Only one turn is added, so 400 to 10 stays
    // negative at -30 and counts as too small.
    const double extent = east - west;
    return extent > 0 ? extent : extent + 360.0;
}

// Edges equal as 32-bit floats are exempt: latitudes 10 to 10 pass, 10 to 10.05 do not.
bool tooSmall(double extent, double from, double to) {
    return float(from) != float(to) && !(extent >= kMinimumExtent);
}

}  // namespace

QString RegionBoundsProblem(const RegionEntry& region) {
    for (const double bound : {region.fromLon, region.fromLat, region.toLon, region.toLat}) {
        if (!std::isfinite(bound)) return QStringLiteral("a bound is not a number");
    }
    if (!within(region.fromLon, -360, 720) || !within(region.toLon, -360, 720) ||
        !within(region.fromLat, -90, 270) || !within(region.toLat, -90, 270))
        return QStringLiteral("a bound lies outside the map");
    // Only latitudes need this order; longitudes may wrap.
    if (region.toLat < region.fromLat)
        return QStringLiteral("its bottom edge lies above its top edge");
    if (tooSmall(lonExtent(region.fromLon, region.toLon), region.fromLon, region.toLon) ||
        tooSmall(region.toLat - region.fromLat, region.fromLat, region.toLat))
        return QStringLiteral("it spans less than 0.1 degree");
    return {};
}
