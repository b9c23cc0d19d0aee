#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

class Database;
class MapReadAhead;

class CachedBytes;
class TableCache;

// One map table decoded into map degrees, in stored order. A separator record is kept as
// x == -1 so the drawing sees exactly the records of the table. The points are either the
// table's own or a view of a cached copy, which the table keeps mapped.
class PointTable {
  public:
    PointTable() = default;
    PointTable(std::shared_ptr<const CachedBytes> cached, std::span<const float> x,
               std::span<const float> y);

    std::span<const float> x() const { return cached_ ? cachedX_ : std::span<const float>(x_); }
    std::span<const float> y() const { return cached_ ? cachedY_ : std::span<const float>(y_); }
    std::size_t size() const { return x().size(); }
    void reserve(std::size_t n) {
        x_.reserve(n);
        y_.reserve(n);
    }
    // Only for a table of its own points.
    void append(float px, float py) {
        x_.push_back(px);
        y_.push_back(py);
    }

  private:
    std::vector<float> x_;
    std::vector<float> y_;
    std::shared_ptr<const CachedBytes> cached_;
    std::span<const float> cachedX_;
    std::span<const float> cachedY_;
};

// The Lon or Lat field of a map table (degrees × 1,000,000) in map degrees: divided in double
// precision and stored as a 32-bit float. The separator -1,000,000 gives exactly -1.
inline float DecodeMapDegrees(std::int32_t stored) { return float(double(stored) / 1000000.0); }

// Reads a whole map table from the store in stored order. Throws DataError when the table
// cannot be opened; a table without the fields Lon and Lat gives no points. A record that
// cannot be read, or whose Lon or Lat is not a number, ends the table: the points before it
// are kept. With stop, the read also ends soon after *stop is set (for a worker thread).
PointTable ReadPointTable(Database& database, const QString& name,
                          const std::atomic<bool>* stop = nullptr);

// ReadPointTable through the cache: the cached points when the cache holds them for this
// very file, else the table read from the store and kept in the cache for the next run (a
// read ended by stop is not kept). Without a cache, ReadPointTable.
PointTable LoadPointTable(Database& database, const QString& name, const TableCache* cache,
                          const std::atomic<bool>* stop = nullptr);

// The point tables of one map database. Each table is read from the store once and then
// kept decoded in memory, so a redraw never reads the store again. With a read-ahead, a table
// the worker has read already is taken from it instead.
class MapLayerSource {
  public:
    explicit MapLayerSource(Database& database, MapReadAhead* readAhead = nullptr,
                            const TableCache* cache = nullptr);
    // A source without a database that holds only the tables put into it.
    MapLayerSource();
    ~MapLayerSource();
    MapLayerSource(const MapLayerSource&) = delete;
    MapLayerSource& operator=(const MapLayerSource&) = delete;

    // The table's points, or nullptr when the table does not exist or cannot be opened. The
    // answer is kept: a missing table is not looked for again.
    const PointTable* table(const QString& name);

    // Holds the points as the named table, in place of the store's.
    void put(const QString& name, PointTable points);

  private:
    Database* database_ = nullptr;
    MapReadAhead* readAhead_ = nullptr;
    const TableCache* cache_ = nullptr;
    std::map<QString, std::unique_ptr<PointTable>> tables_;  // nullptr: known missing
};
