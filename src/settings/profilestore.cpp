/*
 * Keeps parsed profile files in memory by absolute path and answers lookups and writes from them.
 * LookupProfileValue and WriteProfileEntries take the store's mutex and call current, which stats
 * the file and parses it again only if the kept snapshot no longer fits. A write is first tried on
 * a copy of the kept document. If the bytes would change, writeFile picks the target and the lock,
 * writeLocked applies the entries to a fresh read, and the result becomes the new snapshot. The
 * helpers that touch snapshots rely on the mutex being held already.
 */
#include "settings/profilestore.h"

#include <sys/stat.h>
#include <time.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <atomic>

#include "settings/filelock.h"
#include "settings/profilefile.h"
#include "settings/safefile.h"

namespace {

// A file system stamps times from a clock that moves in ticks, so two writes within one tick
// can leave equal times. Times with nanoseconds come from a tick of at most 10 ms; times of
// whole seconds may be as coarse as two seconds (FAT).
constexpr std::int64_t kFineResolutionNs = 20'000'000;
constexpr std::int64_t kCoarseResolutionNs = 2'000'000'000;

std::int64_t nanoseconds(const timespec& time) {
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// The wall clock, because the result is compared with file times, which count from the same epoch.
std::int64_t nowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

// One parsed state of a file.
struct Snapshot {
    FileStatus status = FileStatus::Missing;
    FileIdentity identity;
    // Compared with a fresh read while recent is set, and with the encoded result of a write to
    // see whether anything changes. Empty unless status is Ok.
    QByteArray bytes;  // as stored
    ProfileEncoding encoding = ProfileEncoding::EightBit;
    ProfileDocument document;
    // The file's times were within the time resolution of when it was read, so an equal
    // identity does not prove an equal content yet.
    bool recent = false;
    bool problemReported = false;
};

// Missing and Unreadable are not refusals: a missing file may still be created, and an unreadable
// one just fails.
bool isRefused(FileStatus status) {
    return status == FileStatus::NotRegular || status == FileStatus::TooLarge;
}

ProfileProblem problemOf(FileStatus status) {
    switch (status) {
        case FileStatus::NotRegular:
            return ProfileProblem::NotRegularFile;
        case FileStatus::TooLarge:
            return ProfileProblem::TooLarge;
        default:
            return ProfileProblem::None;
    }
}

// With nanoseconds, a file changed at 5.010 s is recent up to 5.030 s; if both times are whole
// seconds, one changed at 5 s is recent up to 7 s. A time in the future counts as recent too.
bool isRecent(const FileIdentity& identity, std::int64_t readAt) {
    const bool fine = identity.modified.tv_nsec != 0 || identity.changed.tv_nsec != 0;
    const std::int64_t latest =
        std::max(nanoseconds(identity.modified), nanoseconds(identity.changed));
    return latest + (fine ? kFineResolutionNs : kCoarseResolutionNs) >= readAt;
}

// Hold mutex for every call except on the atomics, and for as long as the reference from current
// is used: it points into the hash, and an insert or remove can invalidate it.
class ProfileStore {
  public:
    // The current state of the file; newProblem is set the first time a refused state is met.
    const Snapshot& current(const QString& path, ProfileProblem& newProblem);
    // Replaces the whole entry, problemReported included, so a problem met after a successful
    // write is told again.
    void remember(const QString& path, Snapshot snapshot) {
        snapshots_[path] = std::move(snapshot);
    }
    void forget(const QString& path) { snapshots_.remove(path); }
    // True the first time for the current state of the file.
    bool reportOnce(const QString& path) {
        auto it = snapshots_.find(path);
        if (it == snapshots_.end() || it->problemReported) return false;
        it->problemReported = true;
        return true;
    }

    QMutex mutex;
    std::atomic<std::uint64_t> parses{0};
    std::atomic<std::uint64_t> replacements{0};
    std::atomic<int> lockTimeoutMs{kProfileLockTimeoutMs};

  private:
    bool isUpToDate(Snapshot& snapshot, const FileState& state, const QString& path);

    QHash<QString, Snapshot> snapshots_;
};

ProfileStore& store() {
    static ProfileStore instance;
    return instance;
}

// readAt must be taken before the file is read; a later time could make a change during the read
// look old enough to trust the identity.
Snapshot parsed(FileContents contents, std::int64_t readAt) {
    Snapshot snapshot;
    snapshot.status = contents.status;
    snapshot.identity = contents.identity;
    if (contents.status == FileStatus::Ok) {
        DecodedProfile decoded = DecodeProfileBytes(contents.bytes);
        snapshot.encoding = decoded.encoding;
        snapshot.document = ProfileDocument(decoded.text);
        snapshot.bytes = std::move(contents.bytes);
        snapshot.recent = isRecent(snapshot.identity, readAt);
        ++store().parses;
    }
    return snapshot;
}

bool ProfileStore::isUpToDate(Snapshot& snapshot, const FileState& state, const QString& path) {
    if (snapshot.status != state.status) return false;
    // The other states carry no identity, so an equal status is all there is to compare.
    if (state.status != FileStatus::Ok && state.status != FileStatus::TooLarge) return true;
    if (!(snapshot.identity == state.identity)) return false;
    if (!snapshot.recent) return true;
    // The identity matches but is too fresh to prove anything, so the bytes decide. This costs a
    // read but no parse.
    const std::int64_t readAt = nowNs();
    const FileContents contents = ReadRegularFile(path, kMaxProfileFileSize);
    if (contents.status != snapshot.status || contents.bytes != snapshot.bytes) return false;
    // Once the times have aged, recent turns false here and later calls need only the stat.
    snapshot.identity = contents.identity;
    snapshot.recent = isRecent(contents.identity, readAt);
    return true;
}

const Snapshot& ProfileStore::current(const QString& path, ProfileProblem& newProblem) {
    const std::int64_t readAt = nowNs();
    const FileState state = StatFile(path, kMaxProfileFileSize);
    auto it = snapshots_.find(path);
    if (it == snapshots_.end() || !isUpToDate(*it, state, path)) {
        Snapshot snapshot;
        if (state.status == FileStatus::Ok) {
            // The file can change between the stat and this read, so the snapshot takes the status
            // the read found. If that is Unreadable while the stat says Ok, the next call tries
            // again.
            snapshot = parsed(ReadRegularFile(path, kMaxProfileFileSize), readAt);
        } else {
            snapshot.status = state.status;
            snapshot.identity = state.identity;
        }
        // A huge file that keeps growing is told about once, not once per read.
        if (it != snapshots_.end() && it->status == snapshot.status)
            snapshot.problemReported = it->problemReported;
        // The old entry is overwritten here, so its problemReported has to be carried over before.
        it = snapshots_.insert(path, std::move(snapshot));
    }
    if (isRefused(it->status) && !it->problemReported) {
        it->problemReported = true;
        newProblem = problemOf(it->status);
    }
    return *it;
}

// Keys with the same path in every call, whatever the current directory does later.
QString storeKey(const QString& filePath) { return QFileInfo(filePath).absoluteFilePath(); }

// The file a write changes: the target of a link, which stays a link.
QString writeTarget(const QString& path) {
    // A rename onto the link's own path would replace the link by a plain file.
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

// Stops at the first rejected entry with the earlier ones already applied, so callers pass a
// document they can throw away.
bool applyEntries(ProfileDocument& document, const std::vector<ProfileEntry>& entries) {
    for (const ProfileEntry& entry : entries) {
        if (!document.setValue(entry.section, entry.key, entry.value)) return false;
    }
    return true;
}

// nullopt for a missing file, which then gets the default permissions of a new one.
std::optional<mode_t> modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return st.st_mode;
}

// The locked part of a write: read the file again, apply, write. Returns the new state.
std::optional<Snapshot> writeLocked(const QString& target, bool inPlace,
                                    const std::vector<ProfileEntry>& entries, QString& failure) {
    // Another process may have written since the snapshot was taken. Applying the entries to this
    // fresh read keeps its changes.
    FileContents contents = ReadRegularFile(target, kMaxProfileFileSize);
    const bool exists = contents.status == FileStatus::Ok;
    if (!exists && (inPlace || contents.status != FileStatus::Missing)) return std::nullopt;

    const DecodedProfile decoded = DecodeProfileBytes(contents.bytes);
    ProfileDocument document(decoded.text);
    if (!applyEntries(document, entries)) return std::nullopt;
    const QByteArray bytes = EncodeProfileBytes(document.toBytes(), decoded.encoding);
    // Another writer may have stored the same values meanwhile; then the file is left alone.
    if (!exists || bytes != contents.bytes) {
        const bool written = inPlace
                                 ? OverwriteFileContents(target, contents.bytes, bytes, &failure)
                                 : ReplaceFileContents(target, bytes, modeOf(target), &failure);
        if (!written) return std::nullopt;
        ++store().replacements;
    }

    Snapshot snapshot;
    const FileState state = StatFile(target, kMaxProfileFileSize);
    if (state.status != FileStatus::Ok) return std::nullopt;
    snapshot.status = FileStatus::Ok;
    snapshot.identity = state.identity;
    snapshot.bytes = bytes;
    snapshot.encoding = decoded.encoding;
    snapshot.document = std::move(document);
    // The times were stamped just now, so the next access compares bytes before it relies on the
    // identity.
    snapshot.recent = true;
    return snapshot;
}

// A folder where no new file can be made: missing or read-only.
bool isClosedFolder(const QString& folder) {
    return !QFileInfo(folder).isDir() || IsMarkedReadOnly(folder);
}

void writeFile(const QString& key, const std::vector<ProfileEntry>& entries,
               ProfileWriteResult& result) {
    const QString target = writeTarget(key);
    const bool exists = QFileInfo::exists(target);
    // Replacing by rename needs write permission on the folder only, so without this check a
    // read-only file would be replaced.
    if (exists && IsMarkedReadOnly(target)) return;
    const bool inPlace = isClosedFolder(QFileInfo(target).absolutePath());
    if (inPlace && !exists) {
        result.refused = true;
        // current has stored a Missing entry under key, and it holds the flag that reportOnce
        // tests and sets.
        if (store().reportOnce(key)) result.newProblem = ProfileProblem::CannotCreate;
        return;
    }

    const int timeout = store().lockTimeoutMs;
    // A replacement gives target a new inode, so the lock sits on a separate file that stays; in
    // place the inode is kept. The name comes from target, so writes through a link and through
    // the real path meet at one lock.
    const QString lockPath = inPlace ? target : target + QStringLiteral(".lock");
    const FileLock lock =
        inPlace ? FileLock::onFile(target, timeout) : FileLock::onLockFile(lockPath, timeout);
    if (!lock.isLocked()) {
        if (lock.error() != 0)
            result.failure =
                SystemFailure(QStringLiteral("'%1' cannot be locked").arg(lockPath), lock.error());
        return;
    }
    std::optional<Snapshot> snapshot = writeLocked(target, inPlace, entries, result.failure);
    if (!snapshot) {
        // A failed write may have left other content than the snapshot holds, so the next access
        // must read the file afresh.
        store().forget(key);
        return;
    }
    store().remember(key, std::move(*snapshot));
    result.ok = true;
}

// bufferSize counts one place for a terminator: 2000 leaves 1999 characters, and 1, 0 or a
// negative size gives an empty string.
QString cut(const QString& text, int bufferSize) {
    const qsizetype room = qMax(0, bufferSize - 1);
    if (text.size() <= room) return text;
    qsizetype size = room;
    // Never leave half of a surrogate pair behind.
    if (size > 0 && text.at(size - 1).isHighSurrogate()) --size;
    return text.left(size);
}

}  // namespace

ProfileLookup LookupProfileValue(const QString& filePath, QStringView section, QStringView key,
                                 int bufferSize) {
    ProfileLookup lookup;
    QMutexLocker locker(&store().mutex);
    const Snapshot& snapshot = store().current(storeKey(filePath), lookup.newProblem);
    if (snapshot.status != FileStatus::Ok) return lookup;
    if (auto value = snapshot.document.value(section, key)) lookup.value = cut(*value, bufferSize);
    return lookup;
}

ProfileWriteResult WriteProfileEntries(const QString& filePath,
                                       const std::vector<ProfileEntry>& entries) {
    ProfileWriteResult result;
    if (entries.empty()) {
        result.ok = true;
        return result;
    }
    // All entries are checked before the file is touched, so one bad entry rejects the whole list.
    for (const ProfileEntry& entry : entries) {
        if (!ProfileDocument::canSet(entry.section, entry.key, entry.value)) return result;
    }
    const QString key = storeKey(filePath);
    QMutexLocker locker(&store().mutex);
    const Snapshot& snapshot = store().current(key, result.newProblem);
    result.refused = isRefused(snapshot.status);
    if (snapshot.status != FileStatus::Ok && snapshot.status != FileStatus::Missing) return result;
    if (snapshot.status == FileStatus::Ok) {
        // Nothing to change is a success even where nothing could be written.
        ProfileDocument document = snapshot.document;
        // The result can be ignored, as canSet has accepted each entry above.
        applyEntries(document, entries);
        if (EncodeProfileBytes(document.toBytes(), snapshot.encoding) == snapshot.bytes) {
            result.ok = true;
            return result;
        }
    }
    // The snapshot reference must not be used after this call, which may replace or remove its
    // entry.
    writeFile(key, entries, result);
    return result;
}

QString ReadProfileString(const QString& filePath, QStringView section, QStringView key,
                          const QString& missing, int bufferSize) {
    // newProblem is dropped here and is not given again for the same state; a caller that has to
    // tell the user needs LookupProfileValue.
    return LookupProfileValue(filePath, section, key, bufferSize)
        .value.value_or(cut(missing, bufferSize));
}

bool WriteProfileString(const QString& filePath, QStringView section, QStringView key,
                        const QString& value) {
    return WriteProfileEntries(filePath, {ProfileEntry{section.toString(), key.toString(), value}})
        .ok;
}

ProfileStoreCounters profileStoreCounters() {
    return ProfileStoreCounters{store().parses, store().replacements};
}

// Takes no mutex, so it does not wait for a running write; a write that has already read the
// timeout keeps the old value.
void setProfileLockTimeout(int milliseconds) { store().lockTimeoutMs = milliseconds; }
