#pragma once

#include <cstdint>
#include <optional>

#include "data/referencetables.h"
#include "delimitation/delimitation.h"
#include "map/flightlayer.h"
#include "map/mapview.h"
#include "map/pointtable.h"

class AirportSource;
class Canvas;
class DrawnMap;

// The layer switches of the Views menu that the redraw reads.
struct LayerSwitches {
    bool centreMark = false;
    bool rivers = false;
    bool boundaries = false;
    bool allAirports = false;
    bool destinations = false;
};

// The map databases; a null source is a database that is absent or not open.
struct MapSources {
    MapLayerSource* coast = nullptr;
    MapLayerSource* river = nullptr;
    MapLayerSource* ibound = nullptr;
};

// The two airport tables; a null source draws nothing.
struct AirportSources {
    AirportSource* all = nullptr;           // allaprt
    AirportSource* destinations = nullptr;  // dest
};

// How the crowded parts of the map are kept readable.
struct LabelOptions {
    // Every label (airports, flights, aircraft symbols) after all lines and dots, in order of
    // importance, leaving out one that would overlap a label placed before it.
    bool hideOverlapping = false;
    // Legs of several services between the same two airports side by side.
    bool sharedLegsApart = false;
};

// Everything a redraw draws, as one plain value: tables, switches, sources, criteria and
// flights.
struct MapScene {
    ColorTable colors;
    FontTable fonts;
    LayerSwitches layers;
    MapSources sources;
    AirportSources airports;
    DelimitationSets criteria;
    LabelOptions labels;
    FlightScene flights;  // route airports from airports.destinations
    // A place the user looked for, circled in the zoom-box colour over everything else.
    std::optional<MapPoint> ring;
};

// Rebuilds the whole map image: background, centre mark, coastlines, rivers, boundaries,
// all airports, destinations, flights, the labels held back (when overlapping ones are left
// out), the flights' legend, the ring. The labels use the map font of the
// current mode (LORES or HIRES, never bold). The busy pointer is shown meanwhile and taken
// away on every way out; a table that cannot be decoded ends the redraw with its DataError.
// With drawn, the dots and legs drawn are recorded there for the look-up under the mouse.
void DrawWorld(Canvas& canvas, MapView& view, const MapScene& scene, DrawnMap* drawn = nullptr);

// The table names of one line layer for the current view: the detail tiles in high
// resolution, else "wcl" (only the coast has a world table).
QStringList LayerTableNames(const MapView& view);

// Draws one point table in one colour, lifting the pen outside the view and at separators.
void DrawPolylineLayer(Canvas& canvas, MapView& view, const PointTable& table, Rgb color);

// The pen rules of a point table, for any pen with moveTo(x, y) and lineTo(x, y) in whole
// window units: a separator starts a new line, the first point starts a line, a point outside
// the view lifts the pen, and a segment joins only two consecutive inside points of one line.
//
// One point of those rules: penDown tells whether the last point was inside and of the same
// line.
template <class Pen>
void PenStep(Projection kind, std::int32_t x, std::int32_t y, bool& penDown, Pen& pen) {
    if (kind != Projection::Inside) {
        penDown = false;
    } else if (penDown) {
        pen.lineTo(x, y);
    } else {
        pen.moveTo(x, y);
        penDown = true;
    }
}

template <class Pen>
void TracePolyline(MapView& view, const PointTable& table, Pen& pen) {
    // The view is projected from a local copy, which the compiler can keep in registers; the
    // results of the last projection go back to the caller's view at the end.
    MapView local = view;
    bool penDown = false;
    const float* xs = table.x().data();
    const float* ys = table.y().data();
    const std::size_t count = table.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Projection kind = ProjectPoint(local, xs[i], ys[i]);
        PenStep(kind, local.ProjX, local.ProjY, penDown, pen);
    }
    view.ProjX = local.ProjX;
    view.ProjY = local.ProjY;
    view.ProjVisible = local.ProjVisible;
}
