/*
 * Decodes map tables from the store and keeps the result in memory by name. A lookup tries the
 * kept tables first, then the read-ahead, and reads the store itself last. Whatever comes out is
 * kept, found or not, and the caller gets a plain pointer to points the source owns.
 */
#include "map/pointtable.h"

#include "data/recordset.h"
#include "data/storedpoints.h"
#include "map/mapreadahead.h"

PointTable ReadPointTable(Database& database, const QString& name, const std::atomic<bool>* stop) {
    // Often enough that a stopped worker ends within a millisecond or so.
    constexpr std::size_t kStopCheckInterval = 8192;
    StoredPoints records(database, name);
    PointTable points;
    points.x.reserve(records.sizeHint());
    points.y.reserve(records.sizeHint());
    std::int32_t lon = 0;
    std::int32_t lat = 0;
    while (records.next(lon, lat)) {
        points.append(DecodeMapDegrees(lon), DecodeMapDegrees(lat));
        // The flag is looked at once per 8192 points to keep the loop cheap; relaxed order is
        // enough, as the flag only ends the loop.
        if (stop && points.size() % kStopCheckInterval == 0 &&
            stop->load(std::memory_order_relaxed))
            break;
    }
    return points;
}

MapLayerSource::MapLayerSource(Database& database, MapReadAhead* readAhead)
    : database_(&database), readAhead_(readAhead) {}

MapLayerSource::MapLayerSource() = default;

MapLayerSource::~MapLayerSource() = default;

const PointTable* MapLayerSource::table(const QString& name) {
    const auto known = tables_.find(name);
    if (known != tables_.end()) return known->second.get();
    std::unique_ptr<PointTable> points;
    if (readAhead_ && database_) {
        if (std::optional<PointTable> ready = readAhead_->take(database_->path(), name))
            points = std::make_unique<PointTable>(std::move(*ready));
    }
    if (!points && database_) {
        try {
            points = std::make_unique<PointTable>(ReadPointTable(*database_, name));
        } catch (const DataError&) {
            // A missing tile is normal: that part of the map stays without the layer.
        }
    }
    const PointTable* result = points.get();
    // The pointer stays good while other tables are added, since the entry holds its points on the
    // heap. A put under the same name ends it.
    tables_[name] = std::move(points);
    return result;
}

void MapLayerSource::put(const QString& name, PointTable points) {
    tables_[name] = std::make_unique<PointTable>(std::move(points));
}
