#pragma once

#include <vector>

#include "data/mapposition.h"

// Distances and great-circle paths on the WGS84 ellipsoid (GeographicLib), for airports in
// the program's map degrees.
//
//   double metres = GeodesicMetres(MapPoint{lhr.x, lhr.y}, MapPoint{kin.x, kin.y});
//   int km = WholeKilometres(metres), nm = WholeNauticalMiles(metres);
//   std::vector<MapPoint> path = SampleGeodesic(from, to, 0.05);  // within 0.05 map degrees

inline constexpr double kMetresPerNauticalMile = 1852.0;

// The length of the shortest geodesic between two points, in metres.
double GeodesicMetres(MapPoint from, MapPoint to);

// Rounded half away from zero, as a distance is shown.
int WholeKilometres(double metres);
int WholeNauticalMiles(double metres);

// Points along the shortest geodesic from `from` to `to`, both ends included, so that the
// straight segments between consecutive points, drawn in map degrees, stay within
// `toleranceDegrees` of the true path drawn the same way. The x values run on without a jump
// across the 180° meridian (they may leave 0..360), so the caller decides where to wrap. A
// non-positive tolerance is taken as a small default. Antipodal ends have no single shortest
// path; one of them is taken.
std::vector<MapPoint> SampleGeodesic(MapPoint from, MapPoint to, double toleranceDegrees);
