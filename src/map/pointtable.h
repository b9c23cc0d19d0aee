#pragma once

#include <QString>
#include <map>
#include <memory>
#include <vector>

class Database;

// One map table decoded into map degrees, in stored order. A separator record is kept as
// x == -1 so the drawing sees exactly the records of the table.
struct PointTable {
    std::vector<float> x;
    std::vector<float> y;
    std::size_t size() const { return x.size(); }
};

// The point tables of one map database. Each table is read from the store once and then
// kept decoded in memory, so a redraw never reads the store again.
class MapLayerSource {
public:
    explicit MapLayerSource(Database& database);
    ~MapLayerSource();

    // The table's points, or nullptr when the table does not exist or cannot be read.
    const PointTable* table(const QString& name);

private:
    Database& database_;
    std::map<QString, std::unique_ptr<PointTable>> tables_;  // nullptr: known missing
};
