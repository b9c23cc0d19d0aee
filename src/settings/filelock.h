#pragma once

#include <QByteArray>
#include <QString>

// An exclusive lock between processes (and between threads), held while the object lives, so
// that read-modify-write of one file by two copies of the program loses nothing. It rests on
// flock(), which the system releases when a process dies, so a killed holder never leaves a
// lock behind that others must wait out.
class FileLock {
  public:
    // A lock file of its own at lockPath, made when needed and removed on release. Waits up to
    // timeoutMs for another holder; isLocked() tells whether the lock was won.
    static FileLock onLockFile(const QString& lockPath, int timeoutMs);
    // The existing file itself, for a folder where no lock file can be made.
    static FileLock onFile(const QString& path, int timeoutMs);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&&) = delete;
    FileLock(const FileLock&) = delete;
    ~FileLock();

    bool isLocked() const { return fd_ >= 0; }
    // Why the lock was not won: the system's error number; 0 when the wait timed out.
    int error() const { return error_; }

  private:
    FileLock(int fd, QByteArray removeOnRelease) : fd_(fd), removeOnRelease_(removeOnRelease) {}
    static FileLock failed(int error);

    int fd_ = -1;
    int error_ = 0;
    QByteArray removeOnRelease_;  // the lock file's path; empty for a lock on the file itself
};
