/*
 * Mounts a size-limited tmpfs on construction and detaches it on destruction, provided the
 * effective user is root and the mount succeeded.
 */
#include "support/smallfilesystem.h"

#include <sys/mount.h>
#include <unistd.h>

#include <QFile>

SmallFileSystem::SmallFileSystem(const QString& folder, int kilobytes)
    : folder_(QFile::encodeName(folder)) {
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    mounted_ = ::geteuid() == 0 && ::mount("tmpfs", folder_.constData(), "tmpfs",
                                           MS_NOSUID | MS_NODEV, options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem() {
    if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
}

void SmallFileSystem::fill() const {
    QFile filler(QFile::decodeName(folder_) + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
    // Shrinking blocks use up the remainder: once 4096 bytes no longer fit, 512 and then single
    // bytes are tried. A short or failed write ends each round.
    for (const qsizetype chunk : {4096, 512, 1}) {
        const QByteArray block(chunk, 'f');
        while (filler.write(block) == chunk) {
        }
    }
}
