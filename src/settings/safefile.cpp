/*
 * Classifies, reads and rewrites single files with POSIX calls. StatFile and ReadRegularFile sort
 * a path into the same FileStatus values and fill the same FileIdentity, so a caller can compare a
 * cheap stat with an earlier read. ReplaceFileContents completes a temporary file and renames it
 * over the target, while OverwriteFileContents changes the existing file from the first differing
 * byte on. Neither writer takes a lock, so the caller must keep other writers out. Both run their
 * main steps through the table from fileSystemCalls.
 */
#include "settings/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace {

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The values follow the field order of FileIdentity; swapping the two times would still compile.
FileIdentity identityOf(const struct stat& st) {
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// ENOTDIR means that a parent in the path is a plain file, so nothing can exist there. Other
// errors, such as a denied access, must not pass for a missing file.
FileStatus openErrorStatus(int error) {
    return error == ENOENT || error == ENOTDIR ? FileStatus::Missing : FileStatus::Unreadable;
}

// One descriptor, closed on every path that does not hand it to the checked close.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor twice.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // The close whose result counts: a delayed write error can surface only here.
    bool closeChecked() {
        const int fd = fd_;
        // Cleared before the close, so that the destructor does not close the number again, even
        // after a failed close; it may by then belong to another file.
        fd_ = -1;
        return fileSystemCalls().close(fd) == 0;
    }

  private:
    int fd_;
};

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = fileSystemCalls().write(fd, data, std::size_t(size));
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, and trying again could loop forever, so it is reported
        // as a full disk.
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// After 6 of 10 bytes at offset 100, the next round writes 4 at 106. A size of 0 succeeds without
// a call, as when the new content is only shorter.
bool pwriteAll(int fd, const char* data, qsizetype size, off_t offset) {
    while (size > 0) {
        const ssize_t n = fileSystemCalls().pwrite(fd, data, std::size_t(size), offset);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data += n;
        size -= n;
        offset += n;
    }
    return true;
}

// "Key=1" and "Key=25" give 4. If one is the start of the other, the result is the shorter length.
qsizetype commonPrefix(const QByteArray& a, const QByteArray& b) {
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

bool operator==(const FileIdentity& a, const FileIdentity& b) {
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           sameTime(a.modified, b.modified) && sameTime(a.changed, b.changed);
}

FileState StatFile(const QString& path, qint64 maxSize) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileState{openErrorStatus(errno), {}};
    if (!S_ISREG(st.st_mode)) return FileState{FileStatus::NotRegular, {}};
    const FileStatus status = st.st_size > maxSize ? FileStatus::TooLarge : FileStatus::Ok;
    return FileState{status, identityOf(st)};
}

FileContents ReadRegularFile(const QString& path, qint64 maxSize) {
    FileContents result;
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    Descriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!fd.isOpen()) {
        result.status = openErrorStatus(errno);
        return result;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the checks hold for the very file that is read
    // even if the path is replaced meanwhile.
    if (::fstat(fd.get(), &st) != 0) {
        result.status = FileStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileStatus::NotRegular;
        return result;
    }
    // Taken before the bytes are read: a change during the read then shows as a different identity
    // at the next stat, up to the resolution of the file times.
    result.identity = identityOf(st);
    if (st.st_size > maxSize) {
        result.status = FileStatus::TooLarge;
        return result;
    }

    // One byte more than allowed tells a file that grew past the limit while being read.
    const qsizetype limit = qsizetype(maxSize) + 1;
    // The spare byte lets a file of 100 bytes meet its end in a buffer of 101 without growing it.
    QByteArray bytes(std::min<qsizetype>(limit, qsizetype(st.st_size) + 1), Qt::Uninitialized);
    qsizetype total = 0;
    for (;;) {
        if (total == bytes.size()) {
            if (bytes.size() >= limit) break;
            // With a maxSize of 1000, a growing file goes from 101 to 202, 404, 808 and at last
            // 1001 bytes; filling that last buffer proves it too large.
            bytes.resize(std::min<qsizetype>(limit, bytes.size() * 2));
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + total, std::size_t(bytes.size() - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.status = FileStatus::Unreadable;
            return result;
        }
        if (n == 0) break;
        total += n;
    }
    if (total > maxSize) {
        result.status = FileStatus::TooLarge;
        return result;
    }
    bytes.truncate(total);
    result.status = FileStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

bool IsMarkedReadOnly(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // A path that cannot be examined counts as read-only, which keeps writers away from it.
    if (::stat(native.constData(), &st) != 0) return true;
    return !(st.st_mode & S_IWUSR) || ::access(native.constData(), W_OK) != 0;
}

QString TemporaryFilePath(const QString& target) { return target + QStringLiteral(".tmp"); }

QString SystemFailure(const QString& what, int error) {
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error)) + u'.';
}

bool ReplaceFileContents(const QString& target, const QByteArray& bytes, std::optional<mode_t> mode,
                         QString* failure) {
    const QString temporaryPath = TemporaryFilePath(target);
    const QByteArray temporary = QFile::encodeName(temporaryPath);
    const auto fail = [&](const QString& what) {
        if (failure) *failure = SystemFailure(what, errno);
        return false;
    };
    // A leftover temporary file has to go first, because O_EXCL below fails on an existing name.
    if (::unlink(temporary.constData()) != 0 && errno != ENOENT)
        return fail(QStringLiteral("'%1' cannot be removed").arg(temporaryPath));
    Descriptor fd(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd.isOpen()) return fail(QStringLiteral("'%1' cannot be made").arg(temporaryPath));

    // fchmod is needed because the umask limits the mode given to open. The flush comes before the
    // rename, so that target's name does not pass to data still missing from the disk.
    bool ok = (!mode || ::fchmod(fd.get(), *mode & 07777) == 0) &&
              writeAll(fd.get(), bytes.constData(), bytes.size()) &&
              fileSystemCalls().fdatasync(fd.get()) == 0;
    // closeChecked stands on the left so that it runs even when an earlier step failed.
    ok = fd.closeChecked() && ok;
    if (!ok) fail(QStringLiteral("'%1' cannot be written").arg(temporaryPath));
    // The rename swaps the files in one step: a reader opening target gets the whole old or the
    // whole new content.
    if (ok && fileSystemCalls().rename(temporary.constData(),
                                       QFile::encodeName(target).constData()) != 0) {
        ok = fail(QStringLiteral("'%1' cannot replace the file").arg(temporaryPath));
    }
    if (!ok) ::unlink(temporary.constData());
    return ok;
}

bool OverwriteFileContents(const QString& target, const QByteArray& oldBytes,
                           const QByteArray& bytes, QString* failure) {
    const auto fail = [&](const QString& what, int error) {
        if (failure) *failure = SystemFailure(what, error);
        return false;
    };
    // Read access too: where the file system cannot reserve space itself, the C library does
    // it by reading and writing single bytes.
    Descriptor fd(::open(QFile::encodeName(target).constData(), O_RDWR | O_CLOEXEC));
    if (!fd.isOpen()) return fail(QStringLiteral("The file cannot be opened"), errno);

    // posix_fallocate rejects a length of 0, so empty content still reserves one byte; the
    // ftruncate below removes it.
    const int reserved =
        fileSystemCalls().reserve(fd.get(), 0, off_t(std::max(bytes.size(), qsizetype(1))));
    if (reserved != 0) {
        // A reservation that failed half-way may have made the file longer.
        [[maybe_unused]] const int trimmed = ::ftruncate(fd.get(), off_t(oldBytes.size()));
        return fail(QStringLiteral("No room for the new content"), reserved);
    }
    // Bytes before this offset are never written, so oldBytes must be exactly what the file holds
    // now.
    const qsizetype from = commonPrefix(oldBytes, bytes);
    bool ok = pwriteAll(fd.get(), bytes.constData() + from, bytes.size() - from, off_t(from)) &&
              ::ftruncate(fd.get(), off_t(bytes.size())) == 0 &&
              fileSystemCalls().fdatasync(fd.get()) == 0;
    if (!ok) {
        // The message is made before the restore, whose own calls can change errno.
        fail(QStringLiteral("The file cannot be written"), errno);
        // Best effort: the old content, as far as the disk takes it, and the old length (the
        // reservation may have made the file longer).
        pwriteAll(fd.get(), oldBytes.constData() + from, oldBytes.size() - from, off_t(from));
        if (::ftruncate(fd.get(), off_t(oldBytes.size())) == 0) ::fdatasync(fd.get());
    }
    return fd.closeChecked() && ok;
}

FileSystemCalls DefaultFileSystemCalls() {
    return FileSystemCalls{::write, ::pwrite, ::fdatasync, ::close, ::rename, ::posix_fallocate};
}

// One unsynchronised table for the process: change it only while no writer is running, and put it
// back with DefaultFileSystemCalls.
FileSystemCalls& fileSystemCalls() {
    static FileSystemCalls calls = DefaultFileSystemCalls();
    return calls;
}
