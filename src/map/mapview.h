#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>

#include "data/mapposition.h"
#include "data/maptiles.h"
#include "data/referencetables.h"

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
inline Projection ProjectPoint(MapView& view, float x, float y) {
    if (x == -1.0f) return Projection::Separator;
    // West of a wrapped view a point is drawn one turn further east. Shifted or not, it must
    // lie between both edges: a wide window narrows a full turn to 350 degrees, so a west
    // edge may lie past 360 (a shifted point still west of it would land in the left margin)
    // or an east edge below 360 (a point past it would land in the right margin).
    if (view.MapWraps && x < view.MapFromLon) x = float(double(x) + 360.0);
    if (x < view.MapFromLon || x > view.MapToLon || y < view.MapFromLat || y > view.MapToLat) {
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

// The zoom-in limit: a view at least this wide or this high, in degrees. Smaller views are
// refused; they would also take the window offsets past 32 bits in a large window.
constexpr double kMinViewSpanLon = 0.5;
constexpr double kMinViewSpanLat = 0.25;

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
MapPoint WindowToMap(const MapView& view, double windowX, double windowY);
bool IsInsideView(const MapView& view, const MapPoint& point);

// Centres the requested view on a map point, keeping the spans of the effective view so the
// scale stays; the view stops at the poles and its longitudes wrap into 0..360. A click on
// the map and the arrow keys move the map this way. The caller computes the viewport.
void CentreViewOn(MapView& view, double x, double y);

// Moves the view by quartersX quarters of its width (positive: east) and quartersY quarters
// of its height (positive: south) through CentreViewOn, and computes the viewport. False,
// with nothing changed, when the view cannot move that way (at a pole).
bool PanView(MapView& view, const MapTiles& tiles, int quartersX, int quartersY);

// ZoomIn or ZoomOut by percent, then the view shifted so that the map point under the window
// position (window units) stays under it; a position outside the view zooms around the
// centre. Near the poles the view stops at them instead. False when the zoom is refused.
bool ZoomAtPoint(MapView& view, const MapTiles& tiles, double percent, bool zoomIn, double windowX,
                 double windowY);

// Sets the requested view to the given bounds.
void SetRequestedView(MapView& view, float west, float top, float east, float bottom);

float LonToMapX(float lon);

// A map longitude brought to at most 360 by whole turns, as subtracting 360 while it lies past
// 360 would (720 gives 360); safe for any input: huge values take no time, NaN stays NaN.
double WrapDownTo360(double x);
