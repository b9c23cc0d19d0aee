#pragma once

#include "data/maptiles.h"
#include "data/referencetables.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>

// The one view of the world: the requested view, and the effective view once it is fitted to
// the window. Map longitude = longitude + 180 (may run past 360 in a wrapped view), map
// latitude = 90 - latitude. Degree values are stored as 32-bit floats and computed in double.

struct MapView {
    std::int32_t MapWidth = 0;  // window units
    std::int32_t MapHeight = 0;

    float ReqFromLon = 0;
    float ReqFromLat = 0;
    float ReqToLon = 0;
    float ReqToLat = 0;

    float MapFromLon = 0;
    float MapFromLat = 0;
    float MapToLon = 0;
    float MapToLat = 0;
    float MapSpanLon = 0;
    float MapSpanLat = 0;
    float MapScale = 0;  // window units per degree
    std::int32_t MapOffX = 0;
    std::int32_t MapOffY = 0;

    bool MapWraps = false;
    bool HiResMode = false;
    QStringList DetailTiles;  // at most 4 two-letter codes

    std::int32_t ProjX = 0;
    std::int32_t ProjY = 0;
    bool ProjVisible = false;
};

enum class Projection { Separator, Outside, Inside };

// Stores the drawable size in whole window units, rounded half to even.
void ReadMapWindowSize(MapView& view, double width, double height);

// Fits the requested view to the window: effective view, scale, offsets, wrap flag,
// resolution mode and detail tiles. Does nothing for a window without drawable area.
void ComputeViewport(MapView& view, const MapTiles& tiles);

// "12.50° Latitude / 25.00° Longitude" in the given locale.
QString MapSizeText(const MapView& view, const QLocale& locale = QLocale());

// The label font of the current mode: HIRES in high resolution, else LORES.
const FontEntry& MapFont(const MapView& view, const FontTable& fonts);

// Sets ProjX, ProjY and ProjVisible for a point; the separator changes nothing.
inline Projection ProjectPoint(MapView& view, float x, float y)
{
    if (x == -1.0f) return Projection::Separator;
    if (view.MapWraps) {
        if (x < view.MapFromLon) {
            if (double(x) + 360.0 <= view.MapToLon) {
                x = float(double(x) + 360.0);
            } else {
                view.ProjVisible = false;
                return Projection::Outside;
            }
        }
    } else if (x < view.MapFromLon || x > view.MapToLon) {
        view.ProjVisible = false;
        return Projection::Outside;
    }
    if (y < view.MapFromLat || y > view.MapToLat) {
        view.ProjVisible = false;
        return Projection::Outside;
    }
    view.ProjX = std::int32_t(std::floor(double(view.MapScale) * x + view.MapOffX));
    view.ProjY = std::int32_t(std::floor(double(view.MapScale) * y + view.MapOffY));
    view.ProjVisible = true;
    return Projection::Inside;
}

// 1 below the view, 2 above; plus 8 right of it, 4 left of it.
int ClipOutCode(const MapView& view, float x, float y);

// Zoom operations change the requested view and recompute the viewport; they return false
// (and change nothing) when the request is past the limits. The caller redraws on true.
bool ZoomIn(MapView& view, const MapTiles& tiles, double percent);
bool ZoomOut(MapView& view, const MapTiles& tiles, double percent);
void ZoomReset(MapView& view, const MapTiles& tiles);

// West and east edge of the world view centred on a meridian (degrees, east positive).
struct WorldSpan {
    float fromLon = 0;
    float toLon = 0;
};
WorldSpan WorldViewOf(double centreLon);

// Map coordinates of a window position.
struct MapPoint {
    double x = 0;
    double y = 0;
};
MapPoint WindowToMap(const MapView& view, double windowX, double windowY);
bool IsInsideView(const MapView& view, const MapPoint& point);

// Sets the requested view to the given bounds.
void SetRequestedView(MapView& view, float west, float top, float east, float bottom);

float LonToMapX(float lon);
