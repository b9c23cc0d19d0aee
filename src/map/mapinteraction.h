#pragma once

#include <QString>

#include "data/referencetables.h"

class Canvas;
struct MapTiles;
struct MapView;

// The mouse on the map, without a widget: a left click centres the map, a left drag draws a
// rubber band and zooms to it, a right press asks for the popup menu, and every move inside
// the view reports the position under the mouse. Positions are window units.

enum MapMouseButton { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };
using MapMouseButtons = int;  // an OR of MapMouseButton

struct ZoomBoxState {
    bool ZoomBoxActive = false;  // left press inside the view, not yet released
    float ZoomBoxX1 = 0;         // press point
    float ZoomBoxY1 = 0;
    float ZoomBoxX2 = 0;  // moving corner, within the window
    float ZoomBoxY2 = 0;
    // A rubber band from (X1, Y1) to (X2, Y2) is on the image now; only such a band is
    // erased, so no stray XOR lines stay behind.
    bool ZoomBoxDrawn = false;
};

// What the owner of the window does after a mouse event. Several may be set at once.
struct MapMouseResult {
    bool positionChanged = false;  // show latText / lonText
    QString latText;
    QString lonText;
    bool imageChanged = false;    // the rubber band changed the canvas: repaint it
    bool viewChanged = false;     // requested view set and viewport computed: redraw the map
    bool popupRequested = false;  // show the popup menu at the mouse
};

// The position texts of a window position: positionChanged and both texts when it lies
// inside the view, nothing otherwise. Every move reports it, and so does each redraw.
MapMouseResult MapPositionAt(const MapView& view, float x, float y);

// buttons: the button that went down.
MapMouseResult MapMouseDown(ZoomBoxState& box, const MapView& view, Canvas& canvas,
                            MapMouseButtons buttons, float x, float y);
// buttons: the buttons held during the move.
MapMouseResult MapMouseMove(ZoomBoxState& box, const MapView& view, Canvas& canvas, Rgb zoomColor,
                            MapMouseButtons buttons, float x, float y);
// buttons: the button that was released.
MapMouseResult MapMouseUp(ZoomBoxState& box, MapView& view, const MapTiles& tiles, Canvas& canvas,
                          Rgb zoomColor, MapMouseButtons buttons, float x, float y);

// The rubber band in XOR mode, dotted, in the zoom colour; the pen state is restored after.
void DrawZoomBox(Canvas& canvas, Rgb zoomColor, float x1, float y1, float x2, float y2);
