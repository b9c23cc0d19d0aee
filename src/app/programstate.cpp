#include "app/programstate.h"

void OpenMapLayerSources(ProgramState& state) {
    Databases& databases = state.databases;
    MapLayerSources& layers = state.layers;
    layers.coast = databases.coast ? std::make_unique<MapLayerSource>(*databases.coast) : nullptr;
    layers.river = databases.river ? std::make_unique<MapLayerSource>(*databases.river) : nullptr;
    layers.ibound =
        databases.ibound ? std::make_unique<MapLayerSource>(*databases.ibound) : nullptr;
}

void CloseProgramDatabases(ProgramState& state) {
    state.layers = MapLayerSources{};
    CloseDatabases(state.databases);
}
