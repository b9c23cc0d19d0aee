/*
 * Shows a PlacedDialog, closes it, and checks both its position and what the ini file holds
 * afterwards. The table rows set the saving option and the ini content, and the test works out the
 * expected top and left in twips before it rejects the dialog. The second test changes the option
 * while the dialog is open. DialogSetup supplies the host, the options and the ini path used
 * throughout.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/placeddialog.h"
#include "settings/settings.h"
#include "support/dialogsetup.h"
#include "support/fixturedata.h"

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

    // The stored text has top before left, so this means top 4500 and left 6000.
    const QByteArray stored("[Windows]\r\nUserSettings=4500,6000\r\n");
    QTest::newRow("stored position") << true << stored << false;
    QTest::newRow("not stored: centred, then stored") << true << QByteArray() << true;
    QTest::newRow("saving off: centred, file untouched") << false << stored << true;
}

void PlacedDialogTest::placesAndStores() {
    QFETCH(bool, save);
    QFETCH(QByteArray, ini);
    QFETCH(bool, centred);

    DialogSetup setup;
    setup.options.windows = save;
    if (!ini.isEmpty()) fixture::WriteFile(setup.iniFile(), ini);

    PlacedDialog dialog(setup.host(), keys::Windows::UserSettings, nullptr);
    dialog.resize(300, 200);
    dialog.show();
    const double twips = dialog.twipsPerPixel();
    // The frame size includes title bar and borders, which centring has to count, and it is read
    // after show() because they may not be known earlier.
    const QSize frame = dialog.frameGeometry().size();
    const DialogPosition expected =
        centred ? DialogPosition{std::int32_t(std::floor(
                                     (kHostMainWindow.height - frame.height() * twips) / 2)) +
                                     kHostMainWindow.top,
                                 std::int32_t(std::floor(
                                     (kHostMainWindow.width - frame.width() * twips) / 2)) +
                                     kHostMainWindow.left}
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
        // The comparison uses the current position and not 4500,6000, since whole pixels may have
        // shifted it by a few twips.
        QCOMPARE(stored, DialogPositionText(dialog.position()));
    }
    QVERIFY(setup.fake.messages.empty());
}

void PlacedDialogTest::savingSwitchedOffWhileOpenWritesNothing() {
    DialogSetup setup;
    setup.options.windows = true;
    PlacedDialog dialog(setup.host(), keys::Windows::MapSettings, nullptr);
    dialog.show();
    // The value at closing counts, as the user settings dialog changes it before it closes.
    setup.options.windows = false;
    dialog.accept();
    // The test wrote no file beforehand, so the mere existence of one would prove a write at
    // closing.
    QVERIFY(!QFile::exists(setup.iniFile()));
}

QTEST_MAIN(PlacedDialogTest)
#include "dialogs_placeddialog_test.moc"
