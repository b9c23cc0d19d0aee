/*
 * Keeps each decoded table as one file of four parts: a fixed header, the key text, zero padding
 * to an 8-byte boundary, and the payload. A key is built by examining the data file, and loading
 * and storing derive the same file name from it. Loading checks the header and the file size
 * before mapping, then the key text and checksum inside the mapping, and any mismatch yields a
 * null pointer. Storing writes the four parts in the order loading expects, so a change to one
 * side needs the same change to the other.
 */
#include "data/tablecache.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cstring>

namespace {

constexpr char kMagic[8] = {'S', 'K', 'Y', 'L', 'O', 'O', 'M', 'T'};
// The layout of the header below; the tables' own layouts have their format numbers.
constexpr std::uint32_t kHeaderVersion = 1;

// Written as it lies in memory: the cache is only read by the program that wrote it, on the
// same machine.
struct Header {
    // The fields add up to 72 bytes with no gaps between them, so the raw bytes hold no undefined
    // padding. Reordering or resizing them changes the layout and calls for a new kHeaderVersion.
    char magic[8];
    std::uint32_t headerVersion;
    std::uint32_t format;
    std::int64_t size;
    std::int64_t modifiedNs;
    std::uint64_t inode;
    std::uint64_t device;
    std::uint32_t changeCounter;
    std::uint32_t keyLength;  // the key text (path, NUL, table) after the header
    std::uint64_t payloadLength;
    std::uint64_t checksum;  // of the payload
};

// Rounds up to a multiple of 8: 85 becomes 88, and 88 stays 88.
std::size_t Align8(std::size_t n) { return (n + 7) & ~std::size_t(7); }

// The NUL, which no path can contain, keeps "/a/b" with "c" apart from "/a/" with "bc". Identity
// and format stay out of the text, so they do not alter the file name.
QByteArray KeyText(const CacheKey& key) {
    return key.source.path.toUtf8() + '\0' + key.table.toUtf8();
}

// A word at a time: a cut or scribbled payload is found at memory speed.
std::uint64_t Checksum(const std::byte* data, std::size_t length) {
    // The length goes into the start value, so payloads that differ only in trailing zero bytes
    // start from different values.
    std::uint64_t hash = 0x9E3779B97F4A7C15ull ^ length;
    std::size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, which would break the aliasing rules and
        // need aligned data.
        std::memcpy(&word, data + i, 8);
        hash = (hash ^ word) * 0xFF51AFD7ED558CCDull;
        // Multiplication carries changes only towards higher bits; the shift brings them back down
        // to the low ones.
        hash ^= hash >> 29;
    }
    // The last 0 to 7 bytes go in singly: a length of 20 takes two words and then four bytes.
    for (; i < length; ++i) hash = (hash ^ std::uint64_t(data[i])) * 0x100000001B3ull;
    return hash;
}

Header MakeHeader(const CacheKey& key, std::size_t keyLength, const QByteArray& payload) {
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.headerVersion = kHeaderVersion;
    header.format = key.format;
    header.size = key.source.size;
    header.modifiedNs = key.source.modifiedNs;
    header.inode = key.source.inode;
    header.device = key.source.device;
    header.changeCounter = key.source.changeCounter;
    header.keyLength = std::uint32_t(keyLength);
    header.payloadLength = std::uint64_t(payload.size());
    header.checksum =
        Checksum(reinterpret_cast<const std::byte*>(payload.constData()), payload.size());
    return header;
}

// Compares for equality, not for age, so a data file put back from an older copy also counts as
// changed. The lengths and the checksum are left to load.
bool Matches(const Header& header, const CacheKey& key) {
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 &&
           header.headerVersion == kHeaderVersion && header.format == key.format &&
           header.size == key.source.size && header.modifiedNs == key.source.modifiedNs &&
           header.inode == key.source.inode && header.device == key.source.device &&
           header.changeCounter == key.source.changeCounter;
}

std::uint32_t ReadChangeCounter(int fd) {
    unsigned char bytes[4] = {};
    // Reads at offset 24 without moving the file position. A file shorter than 28 bytes gives 0
    // and still gets an identity. Bytes 0, 0, 1, 2 give 258.
    if (pread(fd, bytes, 4, 24) != 4) return 0;
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
           std::uint32_t(bytes[2]) << 8 | bytes[3];
}

// A single write may take fewer bytes than asked, hence the loop. A length of 0 succeeds without a
// call, which an empty padding or payload relies on.
bool WriteAll(int fd, const char* data, std::size_t length) {
    while (length > 0) {
        const ssize_t written = write(fd, data, length);
        if (written <= 0) return false;
        data += written;
        length -= std::size_t(written);
    }
    return true;
}

}  // namespace

std::optional<SourceIdentity> IdentifySource(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    const int fd = open(QFile::encodeName(absolute).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    std::optional<SourceIdentity> identity;
    // Examines the open descriptor, not the path again, so size, times and change counter belong
    // to one file even if the path is replaced meanwhile.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        identity = SourceIdentity{
            absolute,
            std::int64_t(status.st_size),
            std::int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            std::uint64_t(status.st_ino),
            std::uint64_t(status.st_dev),
            ReadChangeCounter(fd)};
    }
    close(fd);
    return identity;
}

std::optional<CacheKey> MakeCacheKey(const QString& sourcePath, const QString& table,
                                     std::uint32_t format) {
    // The path becomes absolute here, so relative and absolute spellings share a cache file; a
    // symbolic link is not resolved and gets its own.
    std::optional<SourceIdentity> source = IdentifySource(sourcePath);
    if (!source) return std::nullopt;
    return CacheKey{std::move(*source), table, format};
}

// Takes ownership of the mapping. The full mapped length is kept beside the payload because
// unmapping needs the whole range, header included.
CachedBytes::CachedBytes(void* mapping, std::size_t mappedLength, std::size_t payloadOffset,
                         std::size_t payloadLength)
    : mapping_(mapping),
      mappedLength_(mappedLength),
      payload_(static_cast<const std::byte*>(mapping) + payloadOffset, payloadLength) {}

// Ends every span obtained from bytes(), so users must hold the shared pointer as long as they
// read.
CachedBytes::~CachedBytes() { munmap(mapping_, mappedLength_); }

TableCache::TableCache(QString folder) : folder_(std::move(folder)) {}

QString TableCache::userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/skyloom");
}

QString TableCache::filePath(const CacheKey& key) const {
    // One file per data file and table: a new format or identity replaces the old file.
    const QByteArray digest =
        QCryptographicHash::hash(KeyText(key), QCryptographicHash::Sha1).toHex().left(16);
    QString table = key.table;
    // Replacing "/" keeps the file inside the folder. Names that become equal, such as "a/b" and
    // "a_b", still differ in the digest, which is taken from the unaltered name.
    for (QChar& c : table) {
        if (!c.isLetterOrNumber() && c != u'.') c = u'_';
    }
    return folder_ + u'/' + table + u'-' + QString::fromLatin1(digest) + QStringLiteral(".bin");
}

std::shared_ptr<const CachedBytes> TableCache::load(const CacheKey& key) const {
    const int fd = open(QFile::encodeName(filePath(key)).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat status {};
    Header header{};
    const bool readable = fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                          pread(fd, &header, sizeof header, 0) == ssize_t(sizeof header);
    const QByteArray keyText = KeyText(key);
    const std::size_t payloadOffset = Align8(sizeof header + std::size_t(keyText.size()));
    // Readability is tested first, since otherwise status and header may be unfilled. The exact
    // size guarantees that the mapping covers key text and payload: a 28-byte key text puts the
    // payload at 104, so 1000 payload bytes need a file of 1104.
    if (!readable || !Matches(header, key) || header.keyLength != std::size_t(keyText.size()) ||
        std::uint64_t(status.st_size) != payloadOffset + header.payloadLength) {
        close(fd);
        return nullptr;
    }
    const std::size_t length = std::size_t(status.st_size);
    void* mapping = mmap(nullptr, length, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after its descriptor is closed.
    close(fd);
    if (mapping == MAP_FAILED) return nullptr;
    // Wrapped before the remaining checks, so that a failed one unmaps the file through the
    // destructor.
    auto cached = std::make_shared<const CachedBytes>(mapping, length, payloadOffset,
                                                      std::size_t(header.payloadLength));
    const auto* base = static_cast<const char*>(mapping);
    if (std::memcmp(base + sizeof header, keyText.constData(), std::size_t(keyText.size())) != 0 ||
        Checksum(cached->bytes().data(), cached->bytes().size()) != header.checksum)
        return nullptr;
    return cached;
}

void TableCache::store(const CacheKey& key, const QByteArray& bytes) const {
    if (!QDir().mkpath(folder_)) return;
    const QString target = filePath(key);
    // The temporary file lies in the target's folder because rename cannot cross file systems.
    // mkstemp overwrites the X's in place, leaving the real name here for the later rename or
    // unlink.
    QByteArray temporary = QFile::encodeName(target) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return;
    const QByteArray keyText = KeyText(key);
    const Header header = MakeHeader(key, std::size_t(keyText.size()), bytes);
    // Between 0 and 7 bytes: 72 header bytes and a 28-byte key text need 4.
    const std::size_t padding = Align8(sizeof header + std::size_t(keyText.size())) -
                                (sizeof header + std::size_t(keyText.size()));
    const char zeros[8] = {};
    // The chain stops at the first failed part; the old cache file stays untouched until the
    // rename.
    const bool written = WriteAll(fd, reinterpret_cast<const char*>(&header), sizeof header) &&
                         WriteAll(fd, keyText.constData(), std::size_t(keyText.size())) &&
                         WriteAll(fd, zeros, padding) &&
                         WriteAll(fd, bytes.constData(), std::size_t(bytes.size()));
    // No flush to the disk: a file cut short by a crash fails its checksum and is rebuilt.
    if (close(fd) != 0 || !written ||
        rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        unlink(temporary.constData());
}
