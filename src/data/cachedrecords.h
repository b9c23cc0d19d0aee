#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/recordset.h"
#include "data/tablecache.h"

// How one kind of records of a table is read from the store, written to the cache and read
// back. kind names them beside the table ("allaprt" + ".airports"); format is the version of
// what encode writes, to be raised by every change of it or of what read keeps.
template <typename Record>
struct RecordCodec {
    const char* kind;
    std::uint32_t format;
    std::vector<Record> (*read)(Recordset&);
    QByteArray (*encode)(const std::vector<Record>&);
    std::optional<std::vector<Record>> (*decode)(const CachedBytes&);
};

// The records of the recordset's table: from the cache when it holds them for exactly this
// file, else read from the store and kept in the cache for the next run. Without a cache,
// read from the store.
template <typename Record>
std::vector<Record> LoadRecords(Recordset& records, const TableCache* cache,
                                const RecordCodec<Record>& codec) {
    const std::optional<CacheKey> key =
        cache ? MakeCacheKey(records.file(), records.table() + QLatin1String(codec.kind),
                             codec.format)
              : std::nullopt;
    if (key) {
        if (const std::shared_ptr<const CachedBytes> cached = cache->load(*key)) {
            if (std::optional<std::vector<Record>> decoded = codec.decode(*cached))
                return std::move(*decoded);
        }
    }
    std::vector<Record> fromStore = codec.read(records);
    if (key) cache->store(*key, codec.encode(fromStore));
    return fromStore;
}
