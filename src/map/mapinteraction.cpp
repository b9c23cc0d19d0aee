/*
 * Turns mouse events on the map window into a rubber band or a new requested view. A press inside
 * the view stores the start corner in ZoomBoxState, moves drag the second corner, and the release
 * centres the map, zooms to the band or drops it. The band is XORed onto the canvas, so the stored
 * corners must stay those last drawn until it is erased or a redraw of the map is due.
 */
#include "map/mapinteraction.h"

#include <algorithm>

#include "map/canvas.h"
#include "map/geoformat.h"
#include "map/mapview.h"

namespace {

float ClampToWindow(float value, std::int32_t limit) {
    // The inner max keeps the upper bound from falling below the lower one, for which std::clamp
    // is undefined.
    return std::clamp(value, 0.0f, static_cast<float>(std::max(limit, 0)));
}

// Drawing the same box a second time in XOR mode restores the pixels, so this must run before the
// corners change and with the colour the band was drawn in.
void EraseDrawnBox(ZoomBoxState& box, Canvas& canvas, Rgb zoomColor, MapMouseResult& result) {
    if (!box.ZoomBoxDrawn) return;
    DrawZoomBox(canvas, zoomColor, box.ZoomBoxX1, box.ZoomBoxY1, box.ZoomBoxX2, box.ZoomBoxY2);
    box.ZoomBoxDrawn = false;
    result.imageChanged = true;
}

}  // namespace

MapMouseResult MapPositionAt(const MapView& view, float x, float y) {
    MapMouseResult result;
    const MapPoint point = WindowToMap(view, x, y);
    if (!IsInsideView(view, point)) return result;
    result.positionChanged = true;
    result.latText = FormatLat(90.0 - point.y);
    // In a view across the seam x can exceed 360: 370 wraps to 10 and goes to FormatLon as -170.
    result.lonText = FormatLon(WrapDownTo360(point.x) - 180.0);
    return result;
}

void DrawZoomBox(Canvas& canvas, Rgb zoomColor, float x1, float y1, float x2, float y2) {
    const Rgb savedColor = canvas.foreColor();
    const DrawMode savedMode = canvas.drawMode();
    const LineStyle savedStyle = canvas.lineStyle();
    canvas.setDrawMode(DrawMode::Xor);
    canvas.setLineStyle(LineStyle::Dot);
    canvas.setForeColor(zoomColor);
    canvas.box(x1, y1, x2, y2);
    canvas.setForeColor(savedColor);
    canvas.setLineStyle(savedStyle);
    canvas.setDrawMode(savedMode);
}

MapMouseResult MapMouseDown(ZoomBoxState& box, const MapView& view, Canvas& canvas,
                            MapMouseButtons buttons, float x, float y) {
    MapMouseResult result;
    if (buttons & kMouseLeft) {
        if (IsInsideView(view, WindowToMap(view, x, y))) {
            box.ZoomBoxActive = true;
            box.ZoomBoxDrawn = false;
            box.ZoomBoxX1 = box.ZoomBoxX2 = x;
            box.ZoomBoxY1 = box.ZoomBoxY2 = y;
            canvas.setCurrentPosition(x, y);
        }
    } else if (buttons & kMouseRight) {
        result.popupRequested = true;
    }
    return result;
}

MapMouseResult MapMouseMove(ZoomBoxState& box, const MapView& view, Canvas& canvas, Rgb zoomColor,
                            MapMouseButtons buttons, float x, float y) {
    MapMouseResult result = MapPositionAt(view, x, y);
    if (!result.positionChanged) return result;

    if ((buttons & kMouseLeft) && box.ZoomBoxActive) {
        const float newX = ClampToWindow(x, view.MapWidth);
        const float newY = ClampToWindow(y, view.MapHeight);
        if (box.ZoomBoxDrawn && newX == box.ZoomBoxX2 && newY == box.ZoomBoxY2) return result;
        EraseDrawnBox(box, canvas, zoomColor, result);
        box.ZoomBoxX2 = newX;
        box.ZoomBoxY2 = newY;
        DrawZoomBox(canvas, zoomColor, box.ZoomBoxX1, box.ZoomBoxY1, box.ZoomBoxX2, box.ZoomBoxY2);
        box.ZoomBoxDrawn = true;
        result.imageChanged = true;
    }
    return result;
}

MapMouseResult MapMouseUp(ZoomBoxState& box, MapView& view, const MapTiles& tiles, Canvas& canvas,
                          Rgb zoomColor, MapMouseButtons buttons, float x, float y) {
    MapMouseResult result;
    // A press outside the view does not set ZoomBoxActive, so its release does nothing.
    if (!(buttons & kMouseLeft) || !box.ZoomBoxActive) return result;

    box.ZoomBoxActive = false;
    // The band on the image ends at the last corner drawn; the release point may differ.
    const float releaseX = ClampToWindow(x, view.MapWidth);
    const float releaseY = ClampToWindow(y, view.MapHeight);
    const bool sameX = releaseX == box.ZoomBoxX1;
    const bool sameY = releaseY == box.ZoomBoxY1;

    // Equal press and release points count as a click, even after a drag that came back to its
    // start.
    if (sameX && sameY) {
        const MapPoint point = WindowToMap(view, releaseX, releaseY);
        CentreViewOn(view, point.x, point.y);
    } else if (sameX || sameY) {
        // A band without width or height encloses no area, so it is dropped and the view stays.
        EraseDrawnBox(box, canvas, zoomColor, result);
        box.ZoomBoxX2 = releaseX;
        box.ZoomBoxY2 = releaseY;
        return result;
    } else {
        const MapPoint first = WindowToMap(view, box.ZoomBoxX1, box.ZoomBoxY1);
        const MapPoint second = WindowToMap(view, releaseX, releaseY);
        double west = std::min(first.x, second.x);
        double east = std::max(first.x, second.x);
        // A corner in the margin above or below the map stops at the pole.
        const double top = std::clamp(std::min(first.y, second.y), 0.0, 180.0);
        const double bottom = std::clamp(std::max(first.y, second.y), 0.0, 180.0);
        // Two corners in the same margin clamp to the same pole, for example 0 and 0, and leave no
        // height. The zoom is also refused when both spans are under their minimum; one span that
        // is large enough will do.
        const bool hasArea = east > west && bottom > top;
        if (!hasArea || !(east - west >= kMinViewSpanLon || bottom - top >= kMinViewSpanLat)) {
            EraseDrawnBox(box, canvas, zoomColor, result);
            box.ZoomBoxX2 = releaseX;
            box.ZoomBoxY2 = releaseY;
            return result;
        }
        // A corner in the margin west of the map lies west of map longitude 0: the same place
        // one turn east, as for a click.
        if (west < 0.0) west += 360.0;
        // Corners at -10 and 20 give the request 350 to 20; an east end below the west one is what
        // ComputeViewport reads as crossing the seam.
        west = WrapDownTo360(west);
        east = WrapDownTo360(east);
        SetRequestedView(view, float(west), float(top), float(east), float(bottom));
    }
    box.ZoomBoxX2 = releaseX;
    box.ZoomBoxY2 = releaseY;
    // The redraw that follows clears the band.
    box.ZoomBoxDrawn = false;
    ComputeViewport(view, tiles);
    result.viewChanged = true;
    return result;
}
