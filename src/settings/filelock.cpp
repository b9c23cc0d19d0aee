#include "settings/filelock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>

namespace {

// Holders keep the lock for one read and one write of a small file, so a short poll is cheap
// and keeps waiting writers close behind each other.
constexpr int kPollMs = 2;

// Takes the flock of fd, polling until the deadline.
bool lockBefore(int fd, const QDeadlineTimer& deadline) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || deadline.hasExpired()) return false;
        QThread::msleep(kPollMs);
    }
}

// Whether fd is still the file at path: the previous holder removes the lock file on release,
// and a lock on a removed file would exclude nobody who comes later.
bool isStillAt(int fd, const QByteArray& path) {
    struct stat held {};
    struct stat current {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &current) == 0 &&
           held.st_dev == current.st_dev && held.st_ino == current.st_ino;
}

// The reason a wait for the lock failed: none when another holder kept it.
int lockError() { return errno == EWOULDBLOCK ? 0 : errno; }

}  // namespace

FileLock FileLock::failed(int error) {
    FileLock lock(-1, {});
    lock.error_ = error;
    return lock;
}

FileLock FileLock::onLockFile(const QString& lockPath, int timeoutMs) {
    const QByteArray path = QFile::encodeName(lockPath);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) return failed(errno);
        if (!lockBefore(fd, deadline)) {
            const int error = lockError();
            ::close(fd);
            return failed(error);
        }
        if (isStillAt(fd, path)) return FileLock(fd, path);
        ::close(fd);
    }
}

FileLock FileLock::onFile(const QString& path, int timeoutMs) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failed(errno);
    if (!lockBefore(fd, QDeadlineTimer(timeoutMs))) {
        const int error = lockError();
        ::close(fd);
        return failed(error);
    }
    return FileLock(fd, {});
}

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(other.fd_), error_(other.error_), removeOnRelease_(std::move(other.removeOnRelease_)) {
    other.fd_ = -1;
}

FileLock::~FileLock() {
    if (fd_ < 0) return;
    // Removed while still held, so that nobody locks the old file after us unnoticed.
    if (!removeOnRelease_.isEmpty()) ::unlink(removeOnRelease_.constData());
    ::close(fd_);
}
