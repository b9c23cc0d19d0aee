#pragma once

#include <stdlib.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdlib>

// A new folder of this process, removed at exit, for the files a target writes for every
// input: in memory where the system has /dev/shm, else in the temporary folder. Called once
// per process.
inline QString MakeScratchFolder(const char* name) {
    const QByteArray base = QDir(QStringLiteral("/dev/shm")).exists()
                                ? QByteArrayLiteral("/dev/shm")
                                : QDir::tempPath().toUtf8();
    QByteArray pattern = base + '/' + name + "-XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    // Never destroyed, so that the clean-up at exit can still read it.
    static const QString* const folder = new QString(QString::fromUtf8(pattern) + u'/');
    std::atexit([] { QDir(*folder).removeRecursively(); });
    return *folder;
}
