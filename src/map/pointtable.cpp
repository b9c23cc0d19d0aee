/*
 * Supplies map tables as arrays of x and y in map degrees, trying the cheapest source first.
 * MapLayerSource::table looks at the tables it already holds, then at the read-ahead, and last
 * calls LoadPointTable, which tries the cache before it reads the store. Whatever comes of that,
 * even a failure, is kept under the name. EncodePoints and DecodePoints are the two halves of one
 * cache layout and have to change together.
 */
#include "map/pointtable.h"

#include "data/cachecodec.h"
#include "data/recordset.h"
#include "data/storedpoints.h"
#include "data/tablecache.h"
#include "map/mapreadahead.h"

namespace {

// The point count, then every x, then every y: the two arrays are used in place.
constexpr std::uint32_t kPointsFormat = 1;

// kPointsFormat goes into the cache key, so a change of this layout needs a new number there, or
// entries of the old layout would still be looked up.
QByteArray EncodePoints(const PointTable& points) {
    CacheWriter writer;
    writer.put(std::uint64_t(points.size()));
    writer.putArray(points.x());
    writer.putArray(points.y());
    return writer.take();
}

std::optional<PointTable> DecodePoints(std::shared_ptr<const CachedBytes> cached) {
    CacheReader reader(cached->bytes());
    const auto count = std::size_t(reader.get<std::uint64_t>());
    const std::span<const float> x = reader.getArray<float>(count);
    const std::span<const float> y = reader.getArray<float>(count);
    // Bytes left over mean that the entry does not have this layout; the caller then reads the
    // table from the store.
    if (!reader.atEnd()) return std::nullopt;
    // The spans point into the cached bytes. Moving the shared pointer hands over ownership
    // without moving those bytes, so the spans stay valid for as long as the table lives.
    return PointTable(std::move(cached), x, y);
}

}  // namespace

PointTable::PointTable(std::shared_ptr<const CachedBytes> cached, std::span<const float> x,
                       std::span<const float> y)
    : cached_(std::move(cached)), cachedX_(x), cachedY_(y) {}

PointTable ReadPointTable(Database& database, const QString& name, const std::atomic<bool>* stop) {
    // Often enough that a stopped worker ends within a millisecond or so.
    constexpr std::size_t kStopCheckInterval = 8192;
    StoredPoints records(database, name);
    PointTable points;
    points.reserve(records.sizeHint());
    std::int32_t lon = 0;
    std::int32_t lat = 0;
    while (records.next(lon, lat)) {
        points.append(DecodeMapDegrees(lon), DecodeMapDegrees(lat));
        // The flag is looked at only when the count is a multiple of 8192: set at point 10,000, it
        // ends the read at 16,384, and a shorter table is read whole.
        if (stop && points.size() % kStopCheckInterval == 0 &&
            stop->load(std::memory_order_relaxed))
            break;
    }
    return points;
}

PointTable LoadPointTable(Database& database, const QString& name, const TableCache* cache,
                          const std::atomic<bool>* stop) {
    const std::optional<CacheKey> key =
        cache ? MakeCacheKey(database.path(), name + QStringLiteral(".points"), kPointsFormat)
              : std::nullopt;
    if (key) {
        if (std::shared_ptr<const CachedBytes> cached = cache->load(*key)) {
            if (std::optional<PointTable> points = DecodePoints(std::move(cached)))
                return std::move(*points);
        }
    }
    PointTable points = ReadPointTable(database, name, stop);
    // A stopped read may hold only part of the table, and a later run would take that part for the
    // whole.
    if (key && !(stop && stop->load(std::memory_order_relaxed)))
        cache->store(*key, EncodePoints(points));
    return points;
}

MapLayerSource::MapLayerSource(Database& database, MapReadAhead* readAhead, const TableCache* cache)
    : database_(&database), readAhead_(readAhead), cache_(cache) {}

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
            points = std::make_unique<PointTable>(LoadPointTable(*database_, name, cache_));
        } catch (const DataError&) {
            // A missing tile is normal: that part of the map stays without the layer.
        }
    }
    const PointTable* result = points.get();
    // Only the owning pointer moves, not the table, so result stays valid. A null entry is stored
    // too and answers the next call.
    tables_[name] = std::move(points);
    return result;
}

// Destroys the table held under this name before, so a pointer that table() gave for it must not
// be used afterwards.
void MapLayerSource::put(const QString& name, PointTable points) {
    tables_[name] = std::make_unique<PointTable>(std::move(points));
}
