#pragma once

#include <cmath>

// A point in map degrees: x = longitude + 180, y = 90 - latitude (0 at the North Pole).
struct MapPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const MapPoint&, const MapPoint&) = default;
};

// Whether a map position read from the store (map longitude, map latitude in degrees) can be
// drawn and measured: both coordinates finite and at most one turn off the map. A damaged
// row may hold NaN or a huge number (1e308 reads as infinity), which would turn into garbage
// window positions.
inline bool IsUsableMapPosition(double lon, double lat) {
    return std::isfinite(lon) && std::isfinite(lat) && lon >= -360 && lon <= 720 && lat >= -180 &&
           lat <= 360;
}
