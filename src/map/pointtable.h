#pragma once

#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Database;
class MapReadAhead;

// One map table decoded into map degrees, in stored order. A separator record is kept as
// x == -1 so the drawing sees exactly the records of the table.
struct PointTable {
    std::vector<float> x;
    std::vector<float> y;
    std::size_t size() const { return x.size(); }
    void append(float px, float py) {
        x.push_back(px);
        y.push_back(py);
    }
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

// The point tables of one map database. Each table is read from the store once and then
// kept decoded in memory, so a redraw never reads the store again. With a read-ahead, a table
// the worker has read already is taken from it instead.
class MapLayerSource {
  public:
    explicit MapLayerSource(Database& database, MapReadAhead* readAhead = nullptr);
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
    std::map<QString, std::unique_ptr<PointTable>> tables_;  // nullptr: known missing
};
