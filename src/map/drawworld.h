#pragma once

#include "data/referencetables.h"

#include <functional>

class Canvas;
class MapLayerSource;
struct MapView;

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

// The steps drawn above the base layers, in stacking order; empty steps draw nothing.
struct OverlaySteps {
    std::function<void(Canvas&, MapView&)> allAirports;
    std::function<void(Canvas&, MapView&)> destinations;
    std::function<void(Canvas&, MapView&)> flights;
};

// Rebuilds the whole map image: background, centre mark, coastlines, rivers, boundaries,
// all airports, destinations, flights.
void DrawWorld(Canvas& canvas, MapView& view, const ColorTable& colors,
               const LayerSwitches& layers, const MapSources& sources,
               const OverlaySteps& overlays = {});

// Draws one point table in one colour, lifting the pen outside the view and at separators.
struct PointTable;
void DrawPolylineLayer(Canvas& canvas, MapView& view, const PointTable& table, Rgb color);
