#pragma once

#include <stdlib.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// A new folder named after name in the first of bases where one can be made; "" when none
// can. A base that exists but cannot be written (a read-only /dev/shm in a container) is
// passed over like a missing one.
inline QString CreateScratchFolder(std::initializer_list<QByteArray> bases, const char* name) {
    for (const QByteArray& base : bases) {
        QByteArray pattern = base + '/' + name + "-XXXXXX";
        if (::mkdtemp(pattern.data())) return QString::fromUtf8(pattern) + u'/';
    }
    return QString();
}

// A new folder of this process, removed at exit, for the files a target writes for every
// input: in memory where the system lets us write to /dev/shm, else in the temporary folder.
// Called once per process.
inline QString MakeScratchFolder(const char* name) {
    const QString made =
        CreateScratchFolder({QByteArrayLiteral("/dev/shm"), QDir::tempPath().toUtf8()}, name);
    if (made.isEmpty()) {
        std::fprintf(stderr, "%s: cannot make a scratch folder in /dev/shm or %s\n", name,
                     qPrintable(QDir::tempPath()));
        std::abort();
    }
    // Never destroyed, so that the clean-up at exit can still read it.
    static const QString* const folder = new QString(made);
    std::atexit([] { QDir(*folder).removeRecursively(); });
    return *folder;
}
