/*
 * Turns recordsets into plain in-memory lists: the airports, with a lookup by code, and the flight
 * services. ReadAirportDirectory bundles a reader, an encoder and a decoder with a format number
 * and hands them to LoadRecords; the entries that come back, read or decoded, go into the
 * AirportDirectory constructor, which builds the hash over them. Encoder and decoder share one
 * unlabelled byte layout, so the order of their fields must change together. ReadServiceNames
 * works straight on its recordset, without a cache.
 */
#include "data/networktables.h"

#include <optional>

#include "data/cachecodec.h"
#include "data/cachedrecords.h"
#include "data/mapposition.h"
#include "data/recordset.h"

AirportDirectory::AirportDirectory(std::vector<AirportEntry> entries)
    : entries_(std::move(entries)) {
    // The hash holds positions in entries_ rather than pointers, so it stays right when a
    // directory is copied or moved.
    byCode_.reserve(qsizetype(entries_.size()));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // QHash::insert would replace an earlier value, so the check is what lets the first of
        // equal codes win: with the same code at 3 and 8, find gives entry 3.
        if (!byCode_.contains(entries_[i].code)) byCode_.insert(entries_[i].code, i);
    }
}

// The pointer leads into entries_, so it is good only while this directory lives and is not
// assigned to.
const AirportEntry* AirportDirectory::find(const QString& code) const {
    const auto found = byCode_.constFind(code);
    return found == byCode_.constEnd() ? nullptr : &entries_[*found];
}

namespace {

QString OptionalText(const Recordset& records, int field) {
    // The index is -1 for a column the table lacks, and records.field(-1) would throw.
    return field < 0 ? QString() : records.field(field).text();
}

// Every field of AirportEntry; a field added to it changes its size, and the cache must then
// write it too and count up the format.
constexpr std::uint32_t kDirectoryFormat = 1;
// With 24-byte QStrings the sum is 5 * 24 + 2 * 8 + 1 = 137 bytes, padded to 144.
static_assert(sizeof(AirportEntry) == 144,
              "write the new field of AirportEntry to the cache and raise kDirectoryFormat");

QByteArray EncodeDirectory(const std::vector<AirportEntry>& entries) {
    CacheWriter writer;
    writer.put(std::uint64_t(entries.size()));
    for (const AirportEntry& entry : entries) {
        for (const QString* text :
             {&entry.code, &entry.iata, &entry.name, &entry.city, &entry.country})
            writer.putText(*text);
        writer.put(entry.x);
        writer.put(entry.y);
        writer.put(std::uint8_t(entry.hasPosition));
    }
    return writer.take();
}

std::optional<std::vector<AirportEntry>> DecodeDirectory(const CachedBytes& cached) {
    CacheReader reader(cached.bytes());
    const auto count = reader.get<std::uint64_t>();
    // The two doubles of an entry alone take 16 bytes, so a larger count cannot be genuine; 1600
    // bytes allow 100 entries at most. The test comes before the vector is sized, so a damaged
    // count cannot ask for a huge allocation.
    if (count > cached.bytes().size() / 16) return std::nullopt;
    std::vector<AirportEntry> entries(count);
    for (AirportEntry& entry : entries) {
        for (QString* text : {&entry.code, &entry.iata, &entry.name, &entry.city, &entry.country})
            *text = reader.getText();
        entry.x = reader.get<double>();
        entry.y = reader.get<double>();
        entry.hasPosition = reader.get<std::uint8_t>() != 0;
    }
    // Bytes left over mean the data does not have this layout, and then none of the entries are
    // used.
    if (!reader.atEnd()) return std::nullopt;
    return entries;
}

std::vector<AirportEntry> ReadDirectoryEntries(Recordset& airports) {
    airports.requireFields({QStringLiteral("AP"), QStringLiteral("AP_Name"),
                            QStringLiteral("AP_City"), QStringLiteral("AP_Lon"),
                            QStringLiteral("AP_Lat")});
    const int code = airports.fieldIndex(QStringLiteral("AP"));
    const int name = airports.fieldIndex(QStringLiteral("AP_Name"));
    const int city = airports.fieldIndex(QStringLiteral("AP_City"));
    const int lon = airports.fieldIndex(QStringLiteral("AP_Lon"));
    const int lat = airports.fieldIndex(QStringLiteral("AP_Lat"));
    // These two are not in the required list above, so their index may be -1 and they go through
    // OptionalText.
    const int iata = airports.fieldIndex(QStringLiteral("AP_IATA"));
    const int country = airports.fieldIndex(QStringLiteral("AP_Country"));

    std::vector<AirportEntry> entries;
    entries.reserve(airports.recordCount());
    for (airports.moveFirst(); !airports.eof(); airports.moveNext()) {
        AirportEntry entry;
        entry.code = airports.field(code).text();
        if (entry.code.isEmpty()) continue;
        entry.iata = OptionalText(airports, iata);
        entry.name = airports.field(name).text();
        entry.city = airports.field(city).text();
        entry.country = OptionalText(airports, country);
        // Read as the layers read them (a number, in single precision), so a distance matches
        // the dot it starts from and an airport the map leaves out has no position here either.
        const std::optional<double> x = airports.field(lon).number();
        const std::optional<double> y = airports.field(lat).number();
        // The value goes through float and back to double, so 0.1 is kept as 0.10000000149. A
        // missing coordinate becomes 0, which is also a real coordinate, so hasPosition has to be
        // asked first.
        entry.x = x ? float(*x) : 0.0f;
        entry.y = y ? float(*y) : 0.0f;
        entry.hasPosition = x && y && IsUsableMapPosition(entry.x, entry.y);
        entries.push_back(std::move(entry));
    }
    airports.moveFirst();
    return entries;
}

}  // namespace

AirportDirectory ReadAirportDirectory(Recordset& airports, const TableCache* cache) {
    const RecordCodec<AirportEntry> codec{".directory", kDirectoryFormat, &ReadDirectoryEntries,
                                          &EncodeDirectory, &DecodeDirectory};
    return AirportDirectory(LoadRecords(airports, cache, codec));
}

std::vector<ServiceName> ReadServiceNames(Recordset& fsrv) {
    const int code = fsrv.fieldIndex(QStringLiteral("FSrv"));
    const int name = fsrv.fieldIndex(QStringLiteral("FSrv_Name"));
    std::vector<ServiceName> services;
    // setIndex also moves to the first record, which is why the loop below has no start of its
    // own.
    fsrv.setIndex(QStringLiteral("sort"));
    for (; !fsrv.eof(); fsrv.moveNext())
        services.push_back(ServiceName{fsrv.field(code).text(), fsrv.field(name).text()});
    fsrv.moveFirst();
    return services;
}
