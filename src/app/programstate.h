#pragma once

#include <QString>
#include <memory>

#include "data/databases.h"
#include "data/flighttable.h"
#include "data/maptiles.h"
#include "data/referencetables.h"
#include "data/tablecache.h"
#include "delimitation/delimitation.h"
#include "flights/flightdialogstate.h"
#include "flights/flightdisplay.h"
#include "map/airporttable.h"
#include "map/drawworld.h"
#include "map/mapreadahead.h"
#include "map/mapview.h"
#include "map/pointtable.h"
#include "network/networkmodel.h"
#include "settings/settings.h"

// The program-wide values that live from start-up to exit, as plain records. Start-up fills
// them; the main window, the map and the dialogs read and change them.

struct AppPaths {
    QString AppFolder;  // the current directory at start-up, ending with "/"
    QString IniFile;    // AppFolder + "skyloom.ini"
    bool RiverDbPresent = false;
    bool IBoundDbPresent = false;
};

// The decoded point tables of the open map databases; a null source is an absent database.
struct MapLayerSources {
    std::unique_ptr<MapLayerSource> coast;
    std::unique_ptr<MapLayerSource> river;
    std::unique_ptr<MapLayerSource> ibound;

    MapSources sources() const { return MapSources{coast.get(), river.get(), ibound.get()}; }
};

// The two airport tables, decoded from the long-lived recordsets on first use.
struct AirportTableSources {
    std::unique_ptr<AirportSource> all;
    std::unique_ptr<AirportSource> destinations;

    AirportSources sources() const { return AirportSources{all.get(), destinations.get()}; }
};

struct ProgramState {
    AppPaths paths;
    // The decoded tables kept between runs; none in tests unless a test gives one.
    std::unique_ptr<TableCache> cache;
    Databases databases;
    std::unique_ptr<MapReadAhead> readAhead;  // the map tables read ahead in a worker
    MapLayerSources layers;                   // declared after databases: released before them
    AirportTableSources airports;             // likewise
    ReferenceTables tables;
    MapTiles tiles;
    MapView view;
    SaveOptions saveOptions;
    FlightDialogState flights;         // the flight dialogs' memories
    FlightDisplayState flightDisplay;  // which flights the map shows, and how
    FlightData flightData;             // the flights and destination names, decoded once
    // Search, connections, route rows and distances over flightData; declared after it, so
    // released before the table it points into.
    std::unique_ptr<NetworkModel> network;
    DelimitationSets delimitations;  // the airport filters of the two airport layers
    bool DialogOK = false;

    ProgramState() = default;
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;
};

// Makes the point-table sources of the map databases that are open, and starts reading their
// tables ahead: the world table for the first redraw, then the detail tiles. Also makes the
// airport sources of the open airport recordsets.
void OpenMapLayerSources(ProgramState& state);
// Drops the map and airport sources (they refer to the databases) and stops the read-ahead,
// then CloseDatabases.
void CloseProgramDatabases(ProgramState& state);
