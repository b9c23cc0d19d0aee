// Build tool: writes the program icon as PNG files for the desktop's icon theme.
//   skyloom_makeicons FOLDER NAME SIZE...  writes FOLDER/hicolor/<SIZE>x<SIZE>/apps/NAME.png

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "app/artwork.h"

// Exit code 2 means wrong arguments, 1 a file that could not be written. Sizes are checked as
// their turn comes, so icons written before a bad size stay on disk.
int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s FOLDER NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: size '%s' is not 16 to 1024\n", argv[0], argv[i]);
            return 2;
        }
        // Both %2 marks take the size: folder "out" and size 48 give out/hicolor/48x48/apps.
        const QString apps = QStringLiteral("%1/hicolor/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
        // mkpath also succeeds when the folder already exists, so the tool can be run again.
        if (!QDir().mkpath(apps) || !MakeProgramIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "%s: cannot write %s\n", argv[0], qUtf8Printable(file));
            return 1;
        }
    }
    return 0;
}
