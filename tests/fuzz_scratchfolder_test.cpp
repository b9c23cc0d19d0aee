/*
 * Checks that CreateScratchFolder makes its folder in the first base that can take one, and
 * returns an empty text when no base can.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "../fuzz/scratchfolder.h"

class ScratchFolderTest : public QObject {
    Q_OBJECT

  private slots:
    void unusableBaseFallsBackToTheNext_data();
    void unusableBaseFallsBackToTheNext();
};

void ScratchFolderTest::unusableBaseFallsBackToTheNext_data() {
    QTest::addColumn<QString>("first");
    // As root a read-only folder is still writable; a regular file stands in for a base
    // that exists and takes no folder.
    QTest::newRow("a base that is a file") << "file";
    QTest::newRow("a missing base") << "missing/deeper";
    QTest::newRow("a usable base is taken first") << "";
}

void ScratchFolderTest::unusableBaseFallsBackToTheNext() {
    QFETCH(QString, first);
    QTemporaryDir dir;
    QFile file(dir.filePath("file"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QByteArray fallback = dir.filePath("fallback").toUtf8();
    QVERIFY(QDir().mkpath(QString::fromUtf8(fallback)));
    // An empty row names the temporary directory itself, which exists and can take a folder; the
    // other rows name bases that must be passed over, so the fallback is expected.
    const QByteArray primary = dir.filePath(first).toUtf8();

    const QString made = CreateScratchFolder({primary, fallback}, "scratch");
    const QByteArray expectedBase = first.isEmpty() ? primary : fallback;
    QVERIFY2(made.startsWith(QString::fromUtf8(expectedBase) + "/scratch-"), qPrintable(made));
    QVERIFY(QFileInfo(made).isDir());
    // With the file as the sole base there is nothing to fall back to.
    QVERIFY(CreateScratchFolder({dir.filePath("file").toUtf8()}, "scratch").isEmpty());
}

QTEST_GUILESS_MAIN(ScratchFolderTest)
#include "fuzz_scratchfolder_test.moc"
