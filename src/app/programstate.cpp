#include "app/programstate.h"

void OpenMapLayerSources(ProgramState& state) {
    Databases& databases = state.databases;
    MapLayerSources& layers = state.layers;
    layers.coast = databases.coast ? std::make_unique<MapLayerSource>(*databases.coast) : nullptr;
    layers.river = databases.river ? std::make_unique<MapLayerSource>(*databases.river) : nullptr;
    layers.ibound =
        databases.ibound ? std::make_unique<MapLayerSource>(*databases.ibound) : nullptr;
    AirportTableSources& airports = state.airports;
    airports.all =
        databases.allaprt ? std::make_unique<AirportSource>(*databases.allaprt) : nullptr;
    airports.destinations =
        databases.dest ? std::make_unique<AirportSource>(*databases.dest) : nullptr;
}

void CloseProgramDatabases(ProgramState& state) {
    state.layers = MapLayerSources{};
    state.airports = AirportTableSources{};
    CloseDatabases(state.databases);
}
