#include "map/mapreadahead.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

#include "data/maptiles.h"
#include "data/recordset.h"

namespace {

// The tiles read ahead stay in memory; beyond this many points (8 bytes each) the rest are
// read when first drawn. The default data's tiles come to 2.6 million points; the
// full-resolution ones to five times as many.
constexpr std::size_t kPointBudget = 4'000'000;

// From here on the worker gives way to any other thread of any program.
void LowerToIdlePriority() {
#if defined(__linux__)
    sched_param param{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &param);
#endif
}

}  // namespace

QStringList DetailTableNames(const MapTiles& tiles) {
    QStringList names;
    for (const TileBand& lon : tiles.lonTiles) {
        for (const TileBand& lat : tiles.latTiles)
            names << QStringLiteral("wdb2") + lon.letter + lat.letter;
    }
    return names;
}

MapReadAhead::MapReadAhead(QString worldFile, QString worldTable, QStringList tileFiles,
                           QStringList tileTables, const TableCache* cache)
    : cache_(cache),
      worldFile_(std::move(worldFile)),
      worldTable_(std::move(worldTable)),
      files_(std::move(tileFiles)),
      world_(worldPromise_.get_future()) {
    for (const QString& table : tileTables) {
        for (int file = 0; file < files_.size(); ++file) {
            auto slot = std::make_unique<Slot>();
            slot->file = file;
            slot->table = table;
            byName_[{files_[file], table}] = slot.get();
            slots_.push_back(std::move(slot));
        }
    }
    worker_ = std::thread([this] { run(); });
}

MapReadAhead::~MapReadAhead() {
    stop_.store(true, std::memory_order_relaxed);
    worker_.join();
}

std::optional<PointTable> MapReadAhead::take(const QString& file, const QString& table) {
    if (file == worldFile_ && table == worldTable_) {
        if (!world_.valid()) return std::nullopt;
        return world_.get();
    }
    const auto found = byName_.find({file, table});
    if (found == byName_.end()) return std::nullopt;
    return takeTile(*found->second);
}

std::optional<PointTable> MapReadAhead::takeTile(Slot& slot) {
    int state = slot.state.load(std::memory_order_acquire);
    for (;;) {
        if (state == Ready) {
            // Only the main thread leaves Ready, and the worker no longer touches the slot.
            slot.state.store(Left, std::memory_order_relaxed);
            return std::move(slot.points);
        }
        if (state == Left) return std::nullopt;
        if (slot.state.compare_exchange_weak(state, Left, std::memory_order_acq_rel,
                                             std::memory_order_acquire))
            return std::nullopt;
    }
}

void MapReadAhead::run() {
    std::optional<PointTable> world;
    try {
        const std::unique_ptr<Database> database = Database::open(worldFile_);
        world = LoadPointTable(*database, worldTable_, cache_, &stop_);
    } catch (const DataError&) {
        // The redraw reads the table itself and skips it as it would without the worker.
    }
    if (stop_.load(std::memory_order_relaxed)) world.reset();
    worldPromise_.set_value(std::move(world));

    LowerToIdlePriority();
    std::vector<std::unique_ptr<Database>> connections(std::size_t(files_.size()));
    std::vector<bool> unreadable(std::size_t(files_.size()), false);
    std::size_t points = 0;
    for (const std::unique_ptr<Slot>& slot : slots_) {
        if (stop_.load(std::memory_order_relaxed) || points >= kPointBudget) break;
        int state = Pending;
        if (!slot->state.compare_exchange_strong(state, Reading, std::memory_order_acq_rel))
            continue;
        const auto file = std::size_t(slot->file);
        bool read = false;
        try {
            if (!unreadable[file] && !connections[file])
                connections[file] = Database::open(files_[slot->file]);
            if (connections[file]) {
                slot->points = LoadPointTable(*connections[file], slot->table, cache_, &stop_);
                read = !stop_.load(std::memory_order_relaxed);
                points += slot->points.size();
            }
        } catch (const DataError&) {
            // A missing tile, or a file that cannot be opened: left to the main thread, which
            // skips it as it always did.
            if (!connections[file]) unreadable[file] = true;
        }
        state = Reading;
        if (!read ||
            !slot->state.compare_exchange_strong(state, Ready, std::memory_order_acq_rel)) {
            slot->points = PointTable{};
            slot->state.store(Left, std::memory_order_release);
        }
    }
    finished_.store(true, std::memory_order_release);
}
