#pragma once

#include <QHash>
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "delimitation/delimitation.h"

class Recordset;
class TableCache;

// One airport of table allaprt or dest, decoded once: what the layer tests, what it shows.
struct AirportRecord {
    AirportCriteriaFields criteria;
    QString code;  // AP
    QString name;  // AP_Name, "" when it holds no value
    QString city;  // AP_City, "" when it holds no value
    float x = 0;   // AP_Lon, map longitude
    float y = 0;   // AP_Lat, map latitude
    QString loResLabel;
    QString hiResLabel;
};

// The label of an airport: the code alone in low resolution; in high resolution code - name,
// followed by " (city)" unless the city occurs in the name (case-sensitive; an empty city
// always does).
QString AirportLabelText(const QString& code, const QString& name, const QString& city, bool hiRes);

// The text shown when the mouse rests on an airport's dot: code and name, city, elevation,
// runways, longest runway and ILS.
QString AirportTooltipText(const AirportRecord& airport);

// What the airport layers read of a record on every redraw, packed apart from the records:
// its position, and where its two labels' characters lie in the table's label text. A redraw
// then walks a few bytes per airport and the labels' characters in table order, not records
// of nearly 200 bytes and a string of its own for each label.
struct AirportSpot {
    float x = 0;
    float y = 0;
    std::array<std::uint32_t, 2> labelStart{};  // low resolution, high resolution
    std::array<std::uint32_t, 2> labelLength{};
};

// The records of one airport table in table order, and the lookup by airport code.
class AirportTable {
  public:
    AirportTable() = default;
    explicit AirportTable(std::vector<AirportRecord> records);

    const std::vector<AirportRecord>& records() const { return records_; }
    // One spot per record, in the records' order.
    const std::vector<AirportSpot>& spots() const { return spots_; }
    // The spot's label of the resolution: the record's loResLabel or hiResLabel.
    QStringView label(const AirportSpot& spot, bool hiRes) const {
        const std::size_t which = hiRes ? 1 : 0;
        return QStringView(labelText_[which]).mid(spot.labelStart[which], spot.labelLength[which]);
    }
    std::size_t size() const { return records_.size(); }
    // The first record in table order with the code, as a seek would find it; nullptr when
    // there is none or when that record's position is not usable (IsUsableMapPosition), so
    // that no flight is drawn through it.
    const AirportRecord* find(const QString& code) const;

    // What the user is told about records left out while decoding; "" when none was.
    const QString& problem() const { return problem_; }
    void setProblem(QString problem) { problem_ = std::move(problem); }

  private:
    std::vector<AirportRecord> records_;
    std::vector<AirportSpot> spots_;
    std::array<QString, 2> labelText_;  // every record's label of the resolution, end to end
    QString problem_;
    QHash<QString, std::size_t> byCode_;
};

// The record's fields in the order the layer reads them: the four criteria fields, then code,
// name, city and coordinates; both label texts made once. A record whose code is empty or
// whose coordinates hold no value cannot be drawn or looked up, and is left out.
std::optional<AirportRecord> MakeAirportRecord(AirportCriteriaFields criteria, QString code,
                                               QString name, QString city, std::optional<float> x,
                                               std::optional<float> y);

// Walks the recordset from its first record to its end, in its order. A record whose AP_Lon
// or AP_Lat is no number (Null, a blob, a text) is left out and named in the table's
// problem. Throws DataError when a field is missing or a record cannot be read.
AirportTable ReadAirportTable(Recordset& records);

// ReadAirportTable through the cache: the decoded table when the cache holds it for the
// recordset's file and table, else read and kept in the cache. Without a cache,
// ReadAirportTable.
AirportTable LoadAirportTable(Recordset& records, const TableCache* cache);

// One airport table of the store, decoded on first use and then kept, so a redraw never
// steps the store again.
class AirportSource {
  public:
    // Decodes the recordset on the first call of table(), through the cache when there is
    // one; the recordset must outlive it.
    explicit AirportSource(Recordset& records, const TableCache* cache = nullptr);
    // A source that holds the table given.
    explicit AirportSource(AirportTable table);
    ~AirportSource();
    AirportSource(const AirportSource&) = delete;
    AirportSource& operator=(const AirportSource&) = delete;

    // Throws DataError when the table cannot be decoded; the next call tries again.
    const AirportTable& table();
    // The decoded table's problem; "" before it is decoded.
    QString problem() const { return table_ ? table_->problem() : QString(); }

  private:
    Recordset* records_ = nullptr;
    const TableCache* cache_ = nullptr;
    std::unique_ptr<AirportTable> table_;
};
