#pragma once

#include "map/mapview.h"

// A window size in window units and a requested view, fitted the way the map window does.
struct ViewRequest {
    double width;
    double height;
    float west;
    float top;
    float east;
    float bottom;
};

inline MapView ViewFor(const ViewRequest& request, const MapTiles& tiles = BuildMapTiles()) {
    MapView view;
    ReadMapWindowSize(view, request.width, request.height);
    SetRequestedView(view, request.west, request.top, request.east, request.bottom);
    ComputeViewport(view, tiles);
    return view;
}

// A view of map degrees west..east by 0..50 at 10 window units per degree, without margins,
// as if the window were exactly that large.
inline MapView PlainView(float west = 0, float east = 100, bool wraps = false) {
    MapView view;
    view.MapWidth = std::int32_t(10 * (east - west));
    view.MapHeight = 500;
    view.MapFromLon = west;
    view.MapToLon = east;
    view.MapFromLat = 0;
    view.MapToLat = 50;
    view.MapSpanLon = east - west;
    view.MapSpanLat = 50;
    view.MapScale = 10;
    view.MapOffX = std::int32_t(-10 * west);
    view.MapOffY = 0;
    view.MapWraps = wraps;
    return view;
}
