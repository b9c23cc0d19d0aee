#include "map/pointtable.h"

#include "data/recordset.h"

PointTable ReadPointTable(Database& database, const QString& name) {
    std::unique_ptr<Recordset> records = database.openRecordset(name);
    PointTable points;
    // A table without its point fields has nothing to draw.
    const int lon = records->fieldIndex(QStringLiteral("Lon"));
    const int lat = records->fieldIndex(QStringLiteral("Lat"));
    if (lon < 0 || lat < 0) return points;
    points.x.reserve(records->recordCount());
    points.y.reserve(records->recordCount());
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        points.append(DecodeMapDegrees(records->field(lon).toInt32()),
                      DecodeMapDegrees(records->field(lat).toInt32()));
    }
    return points;
}

MapLayerSource::MapLayerSource(Database& database) : database_(&database) {}

MapLayerSource::MapLayerSource() = default;

MapLayerSource::~MapLayerSource() = default;

const PointTable* MapLayerSource::table(const QString& name) {
    const auto known = tables_.find(name);
    if (known != tables_.end()) return known->second.get();
    std::unique_ptr<PointTable> points;
    if (database_) {
        try {
            points = std::make_unique<PointTable>(ReadPointTable(*database_, name));
        } catch (const DataError&) {
            // A missing tile is normal: that part of the map stays without the layer.
        }
    }
    const PointTable* result = points.get();
    tables_[name] = std::move(points);
    return result;
}

void MapLayerSource::put(const QString& name, PointTable points) {
    tables_[name] = std::make_unique<PointTable>(std::move(points));
}
