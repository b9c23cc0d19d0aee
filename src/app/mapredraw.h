#pragma once

#include "app/mainsettings.h"
#include "map/drawworld.h"

class Canvas;
struct AppPaths;
struct MapView;
struct ProgramState;
struct RegionEntry;

// The layer switches as the main window sets them from its check marks: the rivers and
// boundaries only when their database is present.
LayerSwitches LayerSwitchesOf(const MenuChecks& checks, const AppPaths& paths);

// The whole map as the program shows it: the label font of the current mode, then DrawWorld
// with the program's colours, the given layers and the open map databases. The airport and
// flight layers hook in here.
void DrawProgramMap(Canvas& canvas, MapView& view, ProgramState& state,
                    const LayerSwitches& layers);

// Copies a region's bounds into the requested view. A region without extent (equal west and
// east, or equal top and bottom, once stored as the view's floats) changes nothing and gives
// false; true asks for the viewport and one redraw.
bool RequestRegion(MapView& view, const RegionEntry& region);
