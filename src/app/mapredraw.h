#pragma once

#include <QString>

#include "app/mainsettings.h"
#include "map/drawworld.h"

class Canvas;
class DrawnMap;
struct AppPaths;
struct MapView;
struct ProgramState;
struct RegionEntry;

// The layer switches as the main window sets them from its check marks: the rivers and
// boundaries only when their database is present.
LayerSwitches LayerSwitchesOf(const MenuChecks& checks, const AppPaths& paths);
LabelOptions LabelOptionsOf(const MenuChecks& checks);

// The flights the program's flight display state shows, and how.
FlightScene FlightSceneOf(const ProgramState& state);

// What the program draws: its colours, fonts, map and airport tables, delimitation sets and
// flights, with these layers and label options.
MapScene ProgramScene(const ProgramState& state, const LayerSwitches& layers,
                      const LabelOptions& labels);

// One redraw of the whole map. A data error met while drawing (a damaged table) ends the
// redraw where it happened and is shown, unless lastFailure already holds its message: a
// table that stays damaged brings up one box, not one per redraw. Airport records left out
// while decoding (a coordinate that is no number) are shown the same way, without ending
// the redraw. A redraw that completes without either forgets the last failure. False when
// the redraw ended early.
bool DrawProgramMap(Canvas& canvas, MapView& view, const MapScene& scene, DrawnMap* drawn,
                    QString& lastFailure);

// Copies a region's bounds into the requested view. A region without extent (equal west and
// east, or equal top and bottom, once stored as the view's floats) changes nothing and gives
// false; true asks for the viewport and one redraw.
bool RequestRegion(MapView& view, const RegionEntry& region);
