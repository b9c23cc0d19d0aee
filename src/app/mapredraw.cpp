/*
 * Gathers the program's state and menu checks into a MapScene, draws that scene, and tells the
 * user about damaged data. ProgramScene takes the layer switches and label options as arguments,
 * so a caller can pass others than the ones made from the menu. DrawProgramMap relies on the
 * caller keeping one lastFailure string from redraw to redraw.
 */
#include "app/mapredraw.h"

#include "app/programstate.h"
#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/mapview.h"
#include "platform/platform.h"
#include "settings/settings.h"

LayerSwitches LayerSwitchesOf(const MenuChecks& checks, const AppPaths& paths) {
    LayerSwitches layers;
    layers.centreMark = checks[kCheckViewCentreOfMap];
    layers.rivers = paths.RiverDbPresent && checks[kCheckViewRiver];
    layers.boundaries = paths.IBoundDbPresent && checks[kCheckViewIntBoundary];
    layers.allAirports = checks[kCheckViewAllAirport];
    layers.destinations = checks[kCheckViewDestination];
    return layers;
}

LabelOptions LabelOptionsOf(const MenuChecks& checks) {
    LabelOptions labels;
    labels.hideOverlapping = checks[kCheckViewHideLabels];
    labels.sharedLegsApart = checks[kCheckViewSharedLegsApart];
    return labels;
}

FlightScene FlightSceneOf(const ProgramState& state) {
    const FlightDisplayState& display = state.flightDisplay;
    const FlightDisplayOptions& options = display.options;
    FlightScene flights;
    // A pointer into the state, not a copy: the scene must not be used after the state is gone.
    flights.table = &state.flightData.flights;
    flights.ShowFSrvFlit = display.ShowFSrvFlit;
    flights.services = state.tables.flightServices;
    flights.SeleFlitList = display.SeleFlitList;
    // The values go in by position, so their order must match that of FlightLayerOptions.
    flights.options =
        FlightLayerOptions{options.showAirports, options.showFlightNumbers, options.showLegNumbers,
                           options.showAircraftSymbols, options.showLegend};
    return flights;
}

MapScene ProgramScene(const ProgramState& state, const LayerSwitches& layers,
                      const LabelOptions& labels) {
    MapScene scene;
    scene.colors = state.tables.colors;
    scene.fonts = state.tables.fonts;
    scene.layers = layers;
    scene.sources = state.layers.sources();
    scene.airports = state.airports.sources();
    scene.criteria = state.delimitations;
    scene.labels = labels;
    scene.flights = FlightSceneOf(state);
    return scene;
}

namespace {

// What the airport tables this redraw used left out while they were decoded, for the user.
// The destinations also give the flights' route airports.
QString LeftOutAirports(const MapScene& scene) {
    QStringList problems;
    const AirportSources& airports = scene.airports;
    // The table of all airports counts only while its layer is on; the destinations are checked
    // whatever the switches say.
    if (scene.layers.allAirports && airports.all && !airports.all->problem().isEmpty())
        problems << airports.all->problem();
    if (airports.destinations && !airports.destinations->problem().isEmpty())
        problems << airports.destinations->problem();
    return problems.join(NewLine);
}

}  // namespace

bool DrawProgramMap(Canvas& canvas, MapView& view, const MapScene& scene, DrawnMap* drawn,
                    QString& lastFailure) {
    try {
        DrawWorld(canvas, view, scene, drawn);
    } catch (const DataError& error) {
        const QString message = error.describe();
        // With the same damaged table, the first redraw shows the box and the following ones find
        // the message already stored.
        if (message != lastFailure) showMessage(message, MessageIcon::Error);
        lastFailure = message;
        return false;
    }
    // Left-out records do not stop the map, but are told as a failure is: once, not per redraw.
    const QString leftOut = LeftOutAirports(scene);
    if (!leftOut.isEmpty() && leftOut != lastFailure)
        showMessage(leftOut, MessageIcon::Exclamation);
    // Both kinds of message share this one string, and an empty leftOut clears it. An error that
    // returns after a clean redraw, or after a different message, is therefore shown again.
    lastFailure = leftOut;
    return true;
}

bool RequestRegion(MapView& view, const RegionEntry& region) {
    const float west = float(region.fromLon);
    const float top = float(region.fromLat);
    const float east = float(region.toLon);
    const float bottom = float(region.toLat);
    // The comparison is made on the floats, because two different doubles can become the same
    // float: 10.00000001 and 10.00000002 both turn into 10, which leaves the view no width.
    if (west == east || top == bottom) return false;
    SetRequestedView(view, west, top, east, bottom);
    return true;
}
