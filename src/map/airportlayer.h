#pragma once

#include "data/referencetables.h"

class AirportSource;
class Canvas;
class DrawnMap;
class LabelBoxes;
struct AirportRecord;
struct DelimitationSet;
struct MapView;

// Sizes of an airport on the map, in window units.
inline constexpr float kAirportDotRadiusLoRes = 20;
inline constexpr float kAirportDotRadiusHiRes = 30;
inline constexpr float kAirportLabelOffset = 50;  // right and down from the dot's centre

// What the airport dots and labels of one redraw share.
struct AirportPass {
    Canvas& canvas;
    MapView& view;
    // Set when a label that would overlap a label drawn before in this redraw is left out.
    LabelBoxes* labelBoxes = nullptr;
    // Set to record the dots drawn, for the look-up under the mouse.
    DrawnMap* drawn = nullptr;
};

// What becomes of an airport's label.
enum class AirportLabel {
    Place,  // drawn, unless overlapping labels are left out and it overlaps one drawn before
    Draw,   // drawn: its place was kept for it before
    Omit,   // left out
};

// An airport that lies in the view: a filled dot in the colour (radius by resolution mode)
// and its label at the label offset, in the same colour and the current font. Outside the
// view nothing is drawn. Leaves the fill transparent and black, as every dot does.
void DrawAirport(AirportPass& pass, const AirportRecord& airport, Rgb color,
                 AirportLabel label = AirportLabel::Place);
// The same at map position (mapX, mapY): a flight's airport drawn one turn further east.
void DrawAirportAt(AirportPass& pass, const AirportRecord& airport, float mapX, float mapY,
                   Rgb color, AirportLabel label = AirportLabel::Place);

// One airport layer as the redraw sees it.
struct AirportLayer {
    bool shown = false;
    AirportSource* source = nullptr;  // nullptr: nothing to draw
    const DelimitationSet* criteria = nullptr;
    Rgb color;
};

// All airports, then the destinations, each in table order, each airport that passes its
// layer's criteria. When overlapping labels are left out, the destinations' labels are placed
// first, so that the airline's airports keep theirs. Throws DataError when a table cannot be
// decoded.
void DrawAirportLayers(AirportPass& pass, const AirportLayer& all,
                       const AirportLayer& destinations);
