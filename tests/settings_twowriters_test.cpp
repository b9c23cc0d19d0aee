#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/profilestore.h"
#include "support/fixturedata.h"

// Two copies of the program writing the settings file at the same time, each its own keys:
// the test program starts itself twice as the writers.

namespace {

constexpr int kKeysPerWriter = 300;
const char* const kWriterOption = "--write-keys";

// The writer: keys prefix0 .. prefix(count - 1) of section Shared, one write each, as fast as
// it can. The exit status is the number of failed writes.
int writeKeys(const QString& file, const QString& prefix, int count) {
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        if (!WriteProfileString(file, u"Shared", prefix + QString::number(i), QString::number(i)))
            ++failures;
    }
    return std::min(failures, 125);
}

}  // namespace

class TwoWritersTest : public QObject {
    Q_OBJECT

  private slots:
    void noKeyLost_data();
    void noKeyLost();
};

void TwoWritersTest::noKeyLost_data() {
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("replaced in a writable folder") << false;
    // No lock file can be made there: the file itself is the lock.
    QTest::newRow("rewritten in place in a read-only folder") << true;
}

void TwoWritersTest::noKeyLost() {
    QFETCH(bool, inPlace);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, "[Other]\r\nKept=1\r\n");
    const auto folderPermissions = QFile::permissions(dir.path());
    if (inPlace) QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    QProcess writers[2];
    const QString prefixes[2] = {QStringLiteral("a"), QStringLiteral("b")};
    for (int w = 0; w < 2; ++w) {
        writers[w].setProcessChannelMode(QProcess::ForwardedChannels);
        writers[w].start(QCoreApplication::applicationFilePath(),
                         {QString::fromLatin1(kWriterOption), file, prefixes[w],
                          QString::number(kKeysPerWriter)});
    }
    for (QProcess& writer : writers) {
        QVERIFY(writer.waitForFinished(240000));
        QCOMPARE(writer.exitStatus(), QProcess::NormalExit);
        QCOMPARE(writer.exitCode(), 0);
    }
    QFile::setPermissions(dir.path(), folderPermissions);

    int lost = 0;
    for (const QString& prefix : prefixes) {
        for (int i = 0; i < kKeysPerWriter; ++i) {
            if (ReadProfileString(file, u"Shared", prefix + QString::number(i), QString()) !=
                QString::number(i))
                ++lost;
        }
    }
    QCOMPARE(lost, 0);
    QCOMPARE(ReadProfileString(file, u"Other", u"Kept", QString()), u"1");
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("skyloom.ini")});
}

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], kWriterOption) == 0) {
        return writeKeys(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                         QByteArray(argv[4]).toInt());
    }
    QCoreApplication app(argc, argv);
    TwoWritersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "settings_twowriters_test.moc"
