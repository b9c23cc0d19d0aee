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
