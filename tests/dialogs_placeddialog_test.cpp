#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/placeddialog.h"
#include "settings/settings.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

namespace {

// A main window at left 1500, top 3000, 12000 wide and 9000 high (window units).
const WindowGeometry kMain{1500, 3000, 12000, 9000};

struct Setup {
    QTemporaryDir dir;
    FakePlatform fake;
    SaveOptions options;
    QString iniFile() const { return dir.filePath(QStringLiteral("skyloom.ini")); }
    DialogHost host() const { return DialogHost{iniFile(), &options, kMain}; }
};

}  // namespace

class PlacedDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void placesAndStores_data();
    void placesAndStores();
    void savingSwitchedOffWhileOpenWritesNothing();
};

void PlacedDialogTest::placesAndStores_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("centred");

    const QByteArray stored("[Windows]\r\nUserSettings=4500,6000\r\n");
    QTest::newRow("stored position") << true << stored << false;
    QTest::newRow("not stored: centred, then stored") << true << QByteArray() << true;
    QTest::newRow("saving off: centred, file untouched") << false << stored << true;
}

void PlacedDialogTest::placesAndStores() {
    QFETCH(bool, save);
    QFETCH(QByteArray, ini);
    QFETCH(bool, centred);

    Setup setup;
    setup.options.windows = save;
    if (!ini.isEmpty()) fixture::WriteFile(setup.iniFile(), ini);

    PlacedDialog dialog(setup.host(), keys::Windows::UserSettings, nullptr);
    dialog.resize(300, 200);
    dialog.show();
    const double twips = dialog.twipsPerPixel();
    const QSize frame = dialog.frameGeometry().size();
    const DialogPosition expected =
        centred
            ? DialogPosition{std::int32_t(std::floor((kMain.height - frame.height() * twips) / 2)) +
                                 kMain.top,
                             std::int32_t(std::floor((kMain.width - frame.width() * twips) / 2)) +
                                 kMain.left}
            : DialogPosition{4500, 6000};
    // Whole pixels: the position comes back to within one pixel of the rule's twips.
    QVERIFY(std::abs(dialog.position().top - expected.top) <= twips);
    QVERIFY(std::abs(dialog.position().left - expected.left) <= twips);

    dialog.reject();
    if (!save) {
        QCOMPARE(fixture::ReadFile(setup.iniFile()), ini);
    } else {
        QString stored;
        QVERIFY(ReadIniValue(setup.iniFile(), keys::Windows::UserSettings, stored));
        QCOMPARE(stored, DialogPositionText(dialog.position()));
    }
    QVERIFY(setup.fake.messages.empty());
}

void PlacedDialogTest::savingSwitchedOffWhileOpenWritesNothing() {
    Setup setup;
    setup.options.windows = true;
    PlacedDialog dialog(setup.host(), keys::Windows::MapSettings, nullptr);
    dialog.show();
    // The value at closing counts, as the user settings dialog changes it before it closes.
    setup.options.windows = false;
    dialog.accept();
    QVERIFY(!QFile::exists(setup.iniFile()));
}

QTEST_MAIN(PlacedDialogTest)
#include "dialogs_placeddialog_test.moc"
