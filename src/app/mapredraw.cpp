#include "app/mapredraw.h"

#include "app/programstate.h"
#include "map/canvas.h"
#include "map/mapview.h"

LayerSwitches LayerSwitchesOf(const MenuChecks& checks, const AppPaths& paths) {
    LayerSwitches layers;
    layers.centreMark = checks[kCheckViewCentreOfMap];
    layers.rivers = paths.RiverDbPresent && checks[kCheckViewRiver];
    layers.boundaries = paths.IBoundDbPresent && checks[kCheckViewIntBoundary];
    layers.allAirports = checks[kCheckViewAllAirport];
    layers.destinations = checks[kCheckViewDestination];
    return layers;
}

void DrawProgramMap(Canvas& canvas, MapView& view, ProgramState& state,
                    const LayerSwitches& layers) {
    const FontEntry& font = MapFont(view, state.tables.fonts);
    canvas.setFont(font.name, font.size, false);
    // Airports and flights have no drawing yet: their steps stay empty.
    DrawWorld(canvas, view, state.tables.colors, layers, state.layers.sources(), OverlaySteps{});
}

bool RequestRegion(MapView& view, const RegionEntry& region) {
    const float west = float(region.fromLon);
    const float top = float(region.fromLat);
    const float east = float(region.toLon);
    const float bottom = float(region.toLat);
    if (west == east || top == bottom) return false;
    SetRequestedView(view, west, top, east, bottom);
    return true;
}
