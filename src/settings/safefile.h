#pragma once

#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <ctime>
#include <optional>

// Reading and replacing a small text file (the settings file) so that nothing the user has
// stored is lost: only regular files of a bounded size are read, and a new content reaches
// the disk completely, checked at every step, before it takes the old one's place.

// Identifies one state of a file: a change of content by anyone changes at least one of these
// (an in-place rewrite changes ctime, a replacement the inode).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
};

enum class FileStatus { Ok, Missing, NotRegular, TooLarge, Unreadable };

struct FileState {
    FileStatus status = FileStatus::Missing;
    FileIdentity identity;  // only for Ok and TooLarge
};

// The file at path (following links), without opening it: a FIFO, a device or a folder is
// NotRegular, a file above maxSize TooLarge.
FileState StatFile(const QString& path, qint64 maxSize);

struct FileContents {
    FileStatus status = FileStatus::Missing;
    FileIdentity identity;  // of the file the bytes were read from
    QByteArray bytes;
};

// Reads the whole file when it is a regular file of at most maxSize bytes. Never blocks on a
// FIFO and never reads more than maxSize + 1 bytes, even from a file that grows meanwhile.
FileContents ReadRegularFile(const QString& path, qint64 maxSize);

// Whether the file or folder is marked read-only: no write permission for us, or none for
// its owner (which also counts when we run as the administrator, who could write anyway).
bool IsMarkedReadOnly(const QString& path);

// The temporary file of ReplaceFileContents: a fixed name beside the target, so that one left
// behind by a killed run is known as ours and removed by the next replacement.
QString TemporaryFilePath(const QString& target);

// Writes bytes to TemporaryFilePath(target), flushes them to the disk, and renames the
// temporary file over target; the new file keeps mode (permission bits) when given. Every
// write, the flush and the close are checked, so a full disk fails here and leaves target as
// it was (and no temporary file). Callers serialise replacements of one target. On failure
// failure (when given) says which step failed and the system's reason.
bool ReplaceFileContents(const QString& target, const QByteArray& bytes, std::optional<mode_t> mode,
                         QString* failure = nullptr);

// Rewrites the existing file in place, for a writable file in a folder where no new file can
// be made. The space for the new size is reserved before the first byte changes, so a full
// disk fails with the old content intact; only the bytes from the first difference on are
// written. On a later failure the old bytes are put back as far as the disk allows. failure
// as for ReplaceFileContents.
bool OverwriteFileContents(const QString& target, const QByteArray& oldBytes,
                           const QByteArray& bytes, QString* failure = nullptr);

// "<what>: <the system's text for error>."
QString SystemFailure(const QString& what, int error);

// The system calls of the two writers, so that a test can make one of them fail as a full or
// failing disk does. Installed for the process; the defaults are the system's own.
struct FileSystemCalls {
    ssize_t (*write)(int fd, const void* data, std::size_t size);
    ssize_t (*pwrite)(int fd, const void* data, std::size_t size, off_t offset);
    int (*fdatasync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    // posix_fallocate: returns an error number instead of setting errno.
    int (*reserve)(int fd, off_t offset, off_t length);
};
FileSystemCalls DefaultFileSystemCalls();
FileSystemCalls& fileSystemCalls();
