#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

// Decoded tables of the data files, kept between runs so that a start after the first reads
// no table rows from the store: one file per table in the user's cache folder, read through
// a memory mapping.
//
// A cached table is only served while its data file is the very file it was decoded from
// (path, size, modification time, inode and SQLite's file change counter) and while the
// table's layout is the one the program writes (its format number); anything else, and any
// file that is cut short or damaged, counts as not cached, and the caller reads the store. The
// data files themselves are only read. Writing goes through a temporary file renamed over the
// old one, so a reader never sees half a file, and two programs writing the same table at
// once leave one whole file.

// Who a data file is; taken before its table is read, so that a file changed meanwhile is
// never cached under its new identity.
struct SourceIdentity {
    QString path;  // absolute
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t inode = 0;
    std::uint64_t device = 0;
    std::uint32_t changeCounter = 0;  // bytes 24 to 27 of an SQLite file, big-endian
};

// Nothing when the file cannot be examined.
std::optional<SourceIdentity> IdentifySource(const QString& path);

// What a cache file is for: the data file, the decoded table's name ("wcl.points",
// "allaprt.airports"), and the version of the layout its bytes are written in, to be raised
// by every change of what a table's bytes hold.
struct CacheKey {
    SourceIdentity source;
    QString table;
    std::uint32_t format = 0;
};

// Nothing when the data file cannot be examined: such a table is neither served nor kept.
std::optional<CacheKey> MakeCacheKey(const QString& sourcePath, const QString& table,
                                     std::uint32_t format);

// The bytes of one cached table, mapped from its file; valid while this object lives, also
// after the file has been replaced by another program.
class CachedBytes {
  public:
    CachedBytes(void* mapping, std::size_t mappedLength, std::size_t payloadOffset,
                std::size_t payloadLength);
    ~CachedBytes();
    CachedBytes(const CachedBytes&) = delete;
    CachedBytes& operator=(const CachedBytes&) = delete;

    // Starts on an 8-byte boundary.
    std::span<const std::byte> bytes() const { return payload_; }

  private:
    void* mapping_;
    std::size_t mappedLength_;
    std::span<const std::byte> payload_;
};

class TableCache {
  public:
    // Keeps its files in folder, made when the first table is stored.
    explicit TableCache(QString folder);

    // $XDG_CACHE_HOME/skyloom, else ~/.cache/skyloom.
    static QString userFolder();

    const QString& folder() const { return folder_; }

    // The cached bytes for the key, or nothing when there is no intact file for exactly it.
    std::shared_ptr<const CachedBytes> load(const CacheKey& key) const;

    // Keeps the bytes for the next run. A failure (no room, no rights) leaves the cache as it
    // was and is not reported: the store stays the way to the data.
    void store(const CacheKey& key, const QByteArray& bytes) const;

    // The cache file of a key's data file and table, for tests and tools.
    QString filePath(const CacheKey& key) const;

  private:
    QString folder_;
};
