#include "data/flighttable.h"

#include <QSet>
#include <algorithm>
#include <array>

#include "data/cachecodec.h"
#include "data/cachedrecords.h"
#include "data/databases.h"
#include "data/recordset.h"
#include "data/tablecache.h"

namespace {

constexpr int kStopFields = 10;

// The records as the read keeps them, before FlightTable groups them: a change of which
// records the read keeps, or of their fields, needs a new format. A field added to a record changes
// its size; the cache must then write it too and count up the format.
constexpr std::uint32_t kFlightFormat = 1;
constexpr std::uint32_t kDestinationFormat = 1;
static_assert(sizeof(FlightRecord) == 144,
              "write the new field of FlightRecord to the cache and raise kFlightFormat");
static_assert(sizeof(DestinationName) == 72,
              "write the new field of DestinationName to the cache and raise kDestinationFormat");

QByteArray EncodeFlights(const std::vector<FlightRecord>& records) {
    CacheWriter writer;
    writer.put(std::uint64_t(records.size()));
    for (const FlightRecord& record : records) {
        writer.putText(record.number);
        writer.putText(record.service);
        writer.putText(record.key);
        writer.putText(record.departure);
        writer.put(std::uint32_t(record.stops.size()));
        for (const QString& stop : record.stops) writer.putText(stop);
        writer.putText(record.arrival);
    }
    return writer.take();
}

std::optional<std::vector<FlightRecord>> DecodeFlights(const CachedBytes& cached) {
    CacheReader reader(cached.bytes());
    const auto count = reader.get<std::uint64_t>();
    if (count > cached.bytes().size() / 16) return std::nullopt;
    std::vector<FlightRecord> records(count);
    for (FlightRecord& record : records) {
        record.number = reader.getText();
        record.service = reader.getText();
        record.key = reader.getText();
        record.departure = reader.getText();
        const auto stops = reader.get<std::uint32_t>();
        if (stops > kStopFields) return std::nullopt;
        for (std::uint32_t i = 0; i < stops; ++i) record.stops << reader.getText();
        record.arrival = reader.getText();
    }
    if (!reader.atEnd()) return std::nullopt;
    return records;
}

QByteArray EncodeDestinations(const std::vector<DestinationName>& entries) {
    CacheWriter writer;
    writer.put(std::uint64_t(entries.size()));
    for (const DestinationName& entry : entries) {
        writer.putText(entry.code);
        writer.putText(entry.name);
        writer.putText(entry.city);
    }
    return writer.take();
}

std::optional<std::vector<DestinationName>> DecodeDestinations(const CachedBytes& cached) {
    CacheReader reader(cached.bytes());
    const auto count = reader.get<std::uint64_t>();
    if (count > cached.bytes().size() / 12) return std::nullopt;
    std::vector<DestinationName> entries(count);
    for (DestinationName& entry : entries) {
        entry.code = reader.getText();
        entry.name = reader.getText();
        entry.city = reader.getText();
    }
    if (!reader.atEnd()) return std::nullopt;
    return entries;
}

struct FlightFieldIndexes {
    int number, service, key, departure, arrival;
    std::array<int, kStopFields> stops;
};

// Each name lookup searches the field list, so it is done once per walk and not once per record. A
// missing field gives -1, which Recordset::field rejects with a DataError.
FlightFieldIndexes FlightFields(const Recordset& flit) {
    FlightFieldIndexes fields{};
    fields.number = flit.fieldIndex(QStringLiteral("Flit"));
    fields.service = flit.fieldIndex(QStringLiteral("Flit_FSrv"));
    fields.key = flit.fieldIndex(QStringLiteral("Flit_2015"));
    fields.departure = flit.fieldIndex(QStringLiteral("Flit_Dep"));
    fields.arrival = flit.fieldIndex(QStringLiteral("Flit_Arr"));
    for (int i = 0; i < kStopFields; ++i)
        fields.stops[i] = flit.fieldIndex(QStringLiteral("Flit_Stop%1").arg(i + 1));
    return fields;
}

// Null leaves a flight without number, departure or arrival: no list shows it and no map
// draws it. A zero-length text is a value like any other. A service code stored as a blob
// is never found by a seek of its service.
bool IsReadable(const Recordset& flit, const FlightFieldIndexes& fields) {
    for (int field : {fields.number, fields.departure, fields.arrival}) {
        if (flit.field(field).isNull()) return false;
    }
    return !flit.field(fields.service).isBlob();
}

FlightRecord ReadFlight(const Recordset& flit, const FlightFieldIndexes& fields) {
    FlightRecord flight;
    flight.number = flit.field(fields.number).text();
    flight.service = flit.field(fields.service).text();
    flight.key = flit.field(fields.key).text();
    flight.departure = flit.field(fields.departure).text();
    for (int field : fields.stops) {
        const FieldValue stop = flit.field(field);
        // The first Null ends the list even when a later field is filled: X, Null, Y gives only X.
        if (stop.isNull()) break;
        flight.stops << stop.text();
    }
    flight.arrival = flit.field(fields.arrival).text();
    return flight;
}

std::vector<FlightRecord> ReadFlightRecords(Recordset& flit) {
    const FlightFieldIndexes fields = FlightFields(flit);
    std::vector<FlightRecord> records;
    records.reserve(flit.recordCount());
    flit.setIndex(QStringLiteral("fsrv"));
    for (; !flit.eof(); flit.moveNext()) {
        if (IsReadable(flit, fields)) records.push_back(ReadFlight(flit, fields));
    }
    flit.clearIndex();
    return records;
}

std::vector<DestinationName> ReadDestinationNames(Recordset& dest) {
    const int code = dest.fieldIndex(QStringLiteral("AP"));
    const int name = dest.fieldIndex(QStringLiteral("AP_Name"));
    const int city = dest.fieldIndex(QStringLiteral("AP_City"));
    std::vector<DestinationName> entries;
    entries.reserve(dest.recordCount());
    dest.setIndex(QStringLiteral("aprt"));
    for (; !dest.eof(); dest.moveNext()) {
        entries.push_back(DestinationName{dest.field(code).text(), dest.field(name).text(),
                                          dest.field(city).text()});
    }
    dest.moveFirst();
    return entries;
}

}  // namespace

namespace {

// Whether each service's records stand together, as index fsrv keeps them.
bool IsGroupedByService(const std::vector<FlightRecord>& records) {
    QSet<QString> ended;
    for (std::size_t i = 1; i < records.size(); ++i) {
        const QString& previous = records[i - 1].service;
        if (records[i].service == previous) continue;
        ended.insert(previous);
        if (ended.contains(records[i].service)) return false;
    }
    return true;
}

// A damaged index that does not order by service: the services in the order they first
// appear, each with its flights in the order read.
void GroupByService(std::vector<FlightRecord>& records) {
    QHash<QString, std::size_t> rank;
    for (const FlightRecord& record : records) {
        if (!rank.contains(record.service)) rank.insert(record.service, rank.size());
    }
    std::stable_sort(records.begin(), records.end(),
                     [&](const FlightRecord& a, const FlightRecord& b) {
                         return rank.value(a.service) < rank.value(b.service);
                     });
}

}  // namespace

FlightTable::FlightTable(std::vector<FlightRecord> records) : flights_(std::move(records)) {
    if (!IsGroupedByService(flights_)) GroupByService(flights_);
    for (std::size_t i = 0; i < flights_.size(); ++i) {
        const FlightRecord& flight = flights_[i];
        auto run = services_.find(flight.service);
        if (run == services_.end()) {
            services_.insert(flight.service, Run{i, i + 1});
        } else {
            run->end = i + 1;
        }
        if (!keys_.contains(flight.key)) keys_.insert(flight.key, i);
    }
}

// The span points into flights_, so it must not outlive the table or an assignment to it.
std::span<const FlightRecord> FlightTable::ofService(const QString& code) const {
    const auto run = services_.constFind(code);
    if (run == services_.constEnd()) return {};
    return std::span<const FlightRecord>(flights_).subspan(run->begin, run->end - run->begin);
}

const FlightRecord* FlightTable::findByKey(const QString& key) const {
    const auto found = keys_.constFind(key);
    return found == keys_.constEnd() ? nullptr : &flights_[*found];
}

DestinationList::DestinationList(std::vector<DestinationName> entries)
    : entries_(std::move(entries)) {
    // Reads the member, as the parameter has already been moved from.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!codes_.contains(entries_[i].code)) codes_.insert(entries_[i].code, i);
    }
}

const DestinationName* DestinationList::find(const QString& code) const {
    const auto found = codes_.constFind(code);
    return found == codes_.constEnd() ? nullptr : &entries_[*found];
}

FlightTable ReadFlightTable(Recordset& flit) { return FlightTable(ReadFlightRecords(flit)); }

DestinationList ReadDestinationList(Recordset& dest) {
    return DestinationList(ReadDestinationNames(dest));
}

FlightData ReadFlightData(Databases& databases, const TableCache* cache) {
    const RecordCodec<FlightRecord> flights{".flights", kFlightFormat, &ReadFlightRecords,
                                            &EncodeFlights, &DecodeFlights};
    const RecordCodec<DestinationName> names{".names", kDestinationFormat, &ReadDestinationNames,
                                             &EncodeDestinations, &DecodeDestinations};
    return FlightData{FlightTable(LoadRecords(*databases.flit, cache, flights)),
                      DestinationList(LoadRecords(*databases.dest, cache, names))};
}
