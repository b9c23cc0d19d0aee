/*
 * Checks that WriteMainWindowSettings puts its changed keys into a single replacement of the
 * settings file and leaves the file alone when no value differs. Each row stores a full settings
 * file, may take away write access, calls the function once and then compares the number of
 * replacements, the file's bytes and the messages collected by FakePlatform.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainsettings.h"
#include "settings/profilestore.h"
#include "settings/settings.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

namespace {

// The rows vary only Position and ViewRiver. The other values must equal what the test passes in,
// DefaultMenuChecks() included, or the row in which nothing changed would cause a write.
const QByteArray kStored(
    "[MainWindow]\r\nSave=1\r\nState=0\r\nPosition=1200,2400\r\nSize=9000,6000\r\n\r\n"
    "[MenuEntryChecked]\r\nSave=1\r\nViewCentreOfMap=0\r\nViewRiver=0\r\nViewIntBoundary=0\r\n"
    "ViewAllAirport=0\r\nViewDestination=0\r\nShowAirport=1\r\nShowFlightnumber=1\r\n"
    "ShowLegnumber=0\r\nShowAircraftSymbol=0\r\nViewHideOverlappingLabels=0\r\n"
    "ShowFlightServiceLegend=0\r\nViewSharedLegsApart=0\r\nViewGreatCircleRoutes=0\r\n");

}  // namespace

// What the main window's unload writes: every key in one replacement of the file.
class MainSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void unloadWritesOnce_data();
    void unloadWritesOnce();
};

void MainSettingsTest::unloadWritesOnce_data() {
    QTest::addColumn<bool>("readOnly");  // the file, and its folder
    QTest::addColumn<int>("top");
    QTest::addColumn<bool>("river");
    QTest::addColumn<int>("replacements");
    QTest::addColumn<QString>("message");  // the keys named; empty: no message

    QTest::newRow("two keys changed: one replacement") << false << 600 << true << 1 << "";
    QTest::newRow("nothing changed, read-only: no write and no message")
        << true << 1200 << false << 0 << "";
    QTest::newRow("read-only: one message naming the changed keys")
        << true << 600 << true << 0
        << "Section = 'MainWindow', Entry = 'Position', Value = '600,2400'\r\n"
           "Section = 'MenuEntryChecked', Entry = 'ViewRiver', Value = '1'";
}

void MainSettingsTest::unloadWritesOnce() {
    QFETCH(bool, readOnly);
    QFETCH(int, top);
    QFETCH(bool, river);
    QFETCH(int, replacements);
    QFETCH(QString, message);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    fixture::WriteFile(file, kStored);
    const auto folderPermissions = QFile::permissions(dir.path());
    if (readOnly) {
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
        // The folder is locked too, because replacing a file by renaming another over it needs
        // write access to the folder, not to the old file.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    }

    FakePlatform fake;
    SaveOptions options;
    options.mainWindow = true;
    options.menuEntryChecked = true;
    MenuChecks checks = DefaultMenuChecks();
    checks[kCheckViewRiver] = river;
    // Only the difference is compared later, so replacements counted before this point, such as
    // those of earlier rows, do not matter.
    const std::uint64_t before = profileStoreCounters().replacements;
    WriteMainWindowSettings(file, options, WindowState::Normal, WindowBox{top, 2400, 9000, 6000},
                            checks);
    const QByteArray after = fixture::ReadFile(file);
    // Access is restored before the first check: a failing QCOMPARE leaves the function at once,
    // and QTemporaryDir could then not delete the file.
    QFile::setPermissions(dir.path(), folderPermissions);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(profileStoreCounters().replacements - before, std::uint64_t(replacements));
    const bool changed = replacements > 0;
    // Apart from the two changed values the file must stay the same byte for byte, its order and
    // line ends included.
    QCOMPARE(after, changed ? QByteArray(kStored)
                                  .replace("Position=1200", "Position=600")
                                  .replace("ViewRiver=0", "ViewRiver=1")
                            : kStored);
    if (message.isEmpty()) {
        QVERIFY(fake.messages.empty());
    } else {
        QCOMPARE(fake.messages.size(), std::size_t(1));
        QCOMPARE(fake.messages.front().text,
                 "Error during the writing in the file '" + file + "'.\r\n" + message);
    }
}

QTEST_GUILESS_MAIN(MainSettingsTest)
#include "app_mainsettings_test.moc"
