#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "map/pointtable.h"

struct MapTiles;
class TableCache;

// The names of the detail tables of every tile of the grid: "wdb2" and the tile code.
QStringList DetailTableNames(const MapTiles& tiles);

// Reads the map tables ahead in a worker thread, so that neither the first map nor the first
// close-up of a tile waits for the data files: first the world table (the first redraw needs
// it), then every detail table of the given files. The worker reads through connections of
// its own, so no connection is ever used by two threads; a table reaches the main thread only
// once it is complete.
//
// The tiles read ahead are kept up to a budget of a few million points (the default data's
// all fit); the rest are read when first drawn.
//
// After the world table the worker runs at idle priority: the tiles are only read while the
// processor has nothing else to do, and the main thread never waits for them (a tile that is
// not ready yet it reads itself, and the worker leaves that one out).
class MapReadAhead {
  public:
    // worldFile holds worldTable; tileFiles are read in tile order, every file of a tile
    // before the next tile. Starts the worker. With a cache, the tables come from it where it
    // holds them, and the others are kept in it.
    MapReadAhead(QString worldFile, QString worldTable, QStringList tileFiles,
                 QStringList tileTables, const TableCache* cache = nullptr);
    // Stops the worker after at most a few thousand more records, and waits for it.
    ~MapReadAhead();
    MapReadAhead(const MapReadAhead&) = delete;
    MapReadAhead& operator=(const MapReadAhead&) = delete;

    // The table once the worker has read it completely, moved out (each table is given once).
    // The world table is waited for. Nothing for a table that is not ready (the worker will
    // not read it any more), that does not exist or that is not one of the worker's, and for
    // a table asked for a second time.
    std::optional<PointTable> take(const QString& file, const QString& table);

    // The worker has ended: every table is read or left out.
    bool finished() const { return finished_.load(std::memory_order_acquire); }

  private:
    // A detail table's way: pending → reading → ready → left, or straight to left when the
    // main thread asks for it first (it then reads the table itself, and the worker drops what
    // it read) or when the worker cannot read it.
    enum State : int { Pending, Reading, Ready, Left };
    struct Slot {
        int file = 0;
        QString table;
        std::atomic<int> state{Pending};
        PointTable points;  // the worker's until ready, the taker's after
    };

    void run();
    std::optional<PointTable> takeTile(Slot& slot);

    const TableCache* cache_;
    QString worldFile_;
    QString worldTable_;
    QStringList files_;
    std::vector<std::unique_ptr<Slot>> slots_;
    std::map<std::pair<QString, QString>, Slot*> byName_;  // fixed once the worker starts
    std::promise<std::optional<PointTable>> worldPromise_;
    std::future<std::optional<PointTable>> world_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> finished_{false};
    std::thread worker_;  // last: starts when everything above is in place
};
