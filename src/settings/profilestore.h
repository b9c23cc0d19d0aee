#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

// Reads and writes of profile files (the format is ProfileDocument's, profilefile.h):
// - Only a regular file of at most kMaxProfileFileSize bytes is read. Anything else (a FIFO, a
//   link to a device, a folder, a huge file) is refused like a file that cannot be read: it
//   has no keys and is never written. The first time a file is found refused, the result says
//   so (newProblem), once per state of the file, so that the caller can tell the user once.
//   A missing file whose folder is missing or read-only is told about the same way by the
//   first write.
// - The parsed file is kept and parsed again only when it changed: its inode, size,
//   modification or change time (nanoseconds) differ, or its times are so recent that a
//   change within the file system's time resolution could hide (then the bytes are compared).
// - A write takes a lock beside the file (NAME.lock; in a read-only folder the file itself),
//   reads the file again under it, and replaces the file whole by a new one written beside it
//   (NAME.tmp) and flushed to the disk, so that a failure at any step (a full disk too) leaves
//   the old file byte for byte. A writable file in a read-only folder is rewritten in place,
//   under the same lock and with its space reserved first. A write that changes nothing is a
//   success without touching the file, even when it is read-only.

// The size of the read buffer of the window system: longer values are cut to 1999 characters.
inline constexpr int kProfileBufferSize = 2000;

// Larger files are refused.
inline constexpr std::int64_t kMaxProfileFileSize = 16 * 1024 * 1024;

// How long a write waits for another writer's lock before it fails.
inline constexpr int kProfileLockTimeoutMs = 5000;

enum class ProfileProblem { None, NotRegularFile, TooLarge, CannotCreate };

struct ProfileLookup {
    std::optional<QString> value;  // cut to bufferSize - 1 characters; nullopt when missing
    ProfileProblem newProblem = ProfileProblem::None;
};

// The key's value; missing when the file, the section or the key is missing or the file is
// refused or unreadable.
ProfileLookup LookupProfileValue(const QString& filePath, QStringView section, QStringView key,
                                 int bufferSize = kProfileBufferSize);

struct ProfileEntry {
    QString section;
    QString key;
    QString value;
};

struct ProfileWriteResult {
    bool ok = false;
    ProfileProblem newProblem = ProfileProblem::None;
    // The file is refused (see above), or missing where it cannot be made (CannotCreate, told
    // once like a refusal): no write to it can succeed.
    bool refused = false;
    // The step that failed and the system's reason, when a system call failed.
    QString failure;
};

// Sets all entries (see ProfileDocument::setValue; a later entry for the same key wins) with
// one replacement of the file, creating it when it is missing. Fails, leaving the file as it
// was, when an entry could not be read back as written, when the file or its folder is
// read-only or missing, when the file is refused or unreadable, when the lock is not won
// within the lock timeout, or when writing fails.
ProfileWriteResult WriteProfileEntries(const QString& filePath,
                                       const std::vector<ProfileEntry>& entries);

// The key's value cut to bufferSize - 1 characters, or the missing marker (cut alike) when
// the file, the section or the key is missing or the file cannot be read.
QString ReadProfileString(const QString& filePath, QStringView section, QStringView key,
                          const QString& missing, int bufferSize = kProfileBufferSize);

// One entry written with WriteProfileEntries.
bool WriteProfileString(const QString& filePath, QStringView section, QStringView key,
                        const QString& value);

// Counts of the work done since the program started, for tests and measurements.
struct ProfileStoreCounters {
    std::uint64_t parses = 0;        // files decoded and parsed
    std::uint64_t replacements = 0;  // files written
};
ProfileStoreCounters profileStoreCounters();

// The lock timeout of later writes; tests shorten it.
void setProfileLockTimeout(int milliseconds);
