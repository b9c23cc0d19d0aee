/*
 * Builds the map and airport sources on top of the open databases and takes them down again in the
 * opposite order. The databases have to be opened first; one that is absent leaves its source
 * null. The map sources are handed raw pointers to the read-ahead and the cache, which stay owned
 * by the state.
 */
#include "app/programstate.h"

void OpenMapLayerSources(ProgramState& state) {
    Databases& databases = state.databases;
    QStringList tileFiles;
    for (const Database* database :
         {databases.coast.get(), databases.river.get(), databases.ibound.get()}) {
        if (database) tileFiles << database->path();
    }
    // Comes before the sources, which are given its pointer; without a coast database that pointer
    // is whatever readAhead already held, null at start-up.
    if (databases.coast) {
        state.readAhead = std::make_unique<MapReadAhead>(
            databases.coast->path(), QStringLiteral("wcl"), tileFiles,
            DetailTableNames(state.tiles), state.cache.get());
    }
    MapReadAhead* readAhead = state.readAhead.get();
    const TableCache* cache = state.cache.get();
    const auto source = [readAhead, cache](const std::unique_ptr<Database>& database) {
        return database ? std::make_unique<MapLayerSource>(*database, readAhead, cache) : nullptr;
    };
    MapLayerSources& layers = state.layers;
    layers.coast = source(databases.coast);
    layers.river = source(databases.river);
    layers.ibound = source(databases.ibound);
    AirportTableSources& airports = state.airports;
    airports.all =
        databases.allaprt ? std::make_unique<AirportSource>(*databases.allaprt, cache) : nullptr;
    airports.destinations =
        databases.dest ? std::make_unique<AirportSource>(*databases.dest, cache) : nullptr;
}

void CloseProgramDatabases(ProgramState& state) {
    // The order matters: the sources go before the read-ahead they were given, and the databases
    // close last.
    state.layers = MapLayerSources{};
    state.airports = AirportTableSources{};
    state.readAhead.reset();
    CloseDatabases(state.databases);
}
