/*
 * Checks the dialog that decides which settings are saved: whether its boxes show the options, and
 * what OK and Abort do to the ini file and to the options in memory. The dialog works on
 * setup.options itself, so a test can read the outcome there after closing. The file is prepared
 * before a dialog is opened and read back afterwards, and the fake host collects the messages of
 * failed writes. One test then opens a second dialog on the same host to see that the changed
 * option takes effect at once.
 */
#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "dialogs/mousehelpdialog.h"
#include "dialogs/usersettingsdialog.h"
#include "settings/settings.h"
#include "support/dialogsetup.h"
#include "support/fixturedata.h"

namespace {

// Sends a real mouse click to the button. The name must belong to a button of the dialog, since
// findChild() gives null otherwise.
void click(QDialog& dialog, const char* name) {
    QTest::mouseClick(dialog.findChild<QAbstractButton*>(name), Qt::LeftButton);
}

// Returns "(missing)" for a key that cannot be read, so an absent key is not mistaken for an empty
// value.
QString stored(const QString& file, const SettingKey& key) {
    QString value;
    return ReadIniValue(file, key, value) ? value : QStringLiteral("(missing)");
}

// Compares the dialog's position with the centre of the host's main window, in twips. With a host
// height of 9000, a frame 200 pixels high and 15 twips per pixel, top is (9000 - 3000) / 2 plus
// the host's top. The frame size includes the title bar once the dialog is shown, so call this
// after show().
bool isCentred(const PlacedDialog& dialog) {
    const QSize frame = dialog.frameGeometry().size();
    const double twips = dialog.twipsPerPixel();
    const double top =
        std::floor((kHostMainWindow.height - frame.height() * twips) / 2) + kHostMainWindow.top;
    const double left =
        std::floor((kHostMainWindow.width - frame.width() * twips) / 2) + kHostMainWindow.left;
    // A window sits on whole pixels, so converting to twips and back can be off by up to one
    // pixel.
    return std::abs(dialog.position().top - top) <= twips &&
           std::abs(dialog.position().left - left) <= twips;
}

}  // namespace

class UserSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void boxesShowTheOptions_data();
    void boxesShowTheOptions();
    void uncheckingWindowPositionsStoresNoPositionAndCentresTheNext();
    void abortChangesNeitherFileNorMemory();
    void failedWritesStillChangeMemory();
};

void UserSettingsTest::boxesShowTheOptions_data() {
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<bool>("menu");
    // The second row is the inverse of the first, so each box is seen both checked and unchecked.
    QTest::newRow("main window and menu") << true << false << true;
    QTest::newRow("dialog positions only") << false << true << false;
}

void UserSettingsTest::boxesShowTheOptions() {
    QFETCH(bool, mainWindow);
    QFETCH(bool, windows);
    QFETCH(bool, menu);
    DialogSetup setup;
    // The values are given by position: main window, dialog positions, menu entries.
    setup.options = SaveOptions{mainWindow, windows, menu};
    UserSettingsDialog dialog(setup.host(), setup.options);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmUserSett"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("User settings"));
    QCOMPARE(dialog.findChild<QCheckBox*>("chkMWinSave")->isChecked(), mainWindow);
    QCOMPARE(dialog.findChild<QCheckBox*>("chkWinSave")->isChecked(), windows);
    QCOMPARE(dialog.findChild<QCheckBox*>("chkMnuSave")->isChecked(), menu);
    QCOMPARE(dialog.findChild<QCheckBox*>("chkMnuSave")->text(),
             QStringLiteral("Save menuentries (if checked or not checked)"));
    QCOMPARE(dialog.findChild<QCheckBox*>("chkWinSave")->text(),
             QStringLiteral("Save position of each window"));
    QCOMPARE(dialog.findChild<QCheckBox*>("chkMWinSave")->text(),
             QStringLiteral("Save position and size of the main window"));
    QCOMPARE(dialog.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("&OK"));
    QCOMPARE(dialog.findChild<QPushButton*>("cmdESC")->text(), QStringLiteral("Abort"));
}

void UserSettingsTest::uncheckingWindowPositionsStoresNoPositionAndCentresTheNext() {
    DialogSetup setup;
    // One option goes from on to off, one from off to on, and the main window's stays on, so all
    // three results can be told apart.
    setup.options = SaveOptions{true, true, false};
    // Both dialogs have a stored position that would be used while saving is on.
    fixture::WriteFile(setup.iniFile(),
                       "[Windows]\nSave=1\nUserSettings=4500,6000\n"
                       "HelpUseOfMouse=4500,6000\n");
    {
        // The scope destroys this dialog before the next one opens.
        UserSettingsDialog dialog(setup.host(), setup.options);
        dialog.show();
        QCOMPARE(dialog.position(), (DialogPosition{4500, 6000}));
        // Moved away from the stored place: without this, a position saved on closing could equal
        // the old one and go unnoticed.
        dialog.move(dialog.pos() + QPoint(40, 40));
        dialog.findChild<QCheckBox*>("chkWinSave")->click();
        dialog.findChild<QCheckBox*>("chkMnuSave")->click();
        click(dialog, "cmdOK");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    // The file had no such key, so OK writes this option too, although its box was not touched.
    QCOMPARE(stored(setup.iniFile(), keys::MainWindow::Save), QStringLiteral("1"));
    QCOMPARE(stored(setup.iniFile(), keys::Windows::Save), QStringLiteral("0"));
    QCOMPARE(stored(setup.iniFile(), keys::MenuEntryChecked::Save), QStringLiteral("1"));
    // Still the old position and not the one moved to: switching the option off already holds for
    // the dialog that switches it off.
    QCOMPARE(stored(setup.iniFile(), keys::Windows::UserSettings), QStringLiteral("4500,6000"));
    QVERIFY(!setup.options.windows);
    QVERIFY(setup.options.menuEntryChecked);

    // This dialog has a stored position as well, but with the option now off it must be ignored
    // and the dialog centred.
    MouseHelpDialog next(setup.host());
    next.show();
    QVERIFY(isCentred(next));
    // Closing must not write the centred position over the stored one either.
    next.accept();
    QCOMPARE(stored(setup.iniFile(), keys::Windows::HelpUseOfMouse), QStringLiteral("4500,6000"));
    QVERIFY(setup.fake.messages.empty());
}

void UserSettingsTest::abortChangesNeitherFileNorMemory() {
    DialogSetup setup;
    setup.options = SaveOptions{true, false, false};
    const QByteArray before = "[MainWindow]\nSave=1\n[Windows]\nSave=0\n";
    fixture::WriteFile(setup.iniFile(), before);
    UserSettingsDialog dialog(setup.host(), setup.options);
    dialog.show();
    // All three boxes are flipped, so any value that Abort let through would differ from the
    // start.
    for (const char* box : {"chkMWinSave", "chkWinSave", "chkMnuSave"})
        dialog.findChild<QCheckBox*>(box)->click();
    click(dialog, "cmdESC");
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Compared byte for byte, so even an added section or a rewrite in another layout would fail.
    QCOMPARE(fixture::ReadFile(setup.iniFile()), before);
    QVERIFY(setup.options.mainWindow && !setup.options.windows && !setup.options.menuEntryChecked);
}

void UserSettingsTest::failedWritesStillChangeMemory() {
    DialogSetup setup;
    setup.options = SaveOptions{true, true, true};
    fixture::WriteFile(setup.iniFile(), "[Other]\nKey=1\n");
    // Reading stays possible while writes to the file fail.
    QVERIFY(QFile::setPermissions(setup.iniFile(), QFile::ReadOwner));
    UserSettingsDialog dialog(setup.host(), setup.options);
    dialog.show();
    // All options go from on to off, so the values to be written are 0.
    for (const char* box : {"chkMWinSave", "chkWinSave", "chkMnuSave"})
        dialog.findChild<QCheckBox*>(box)->click();
    click(dialog, "cmdOK");
    // Given back before the checks, because a failing check returns from the test at once and
    // would leave the file read-only.
    QFile::setPermissions(setup.iniFile(), QFile::ReadOwner | QFile::WriteOwner);

    // The choice holds for the running program even though it could not be stored.
    QVERIFY(!setup.options.mainWindow && !setup.options.windows && !setup.options.menuEntryChecked);
    // One message per key, in the order written; positions are off by then, so none for it.
    QCOMPARE(setup.fake.messages.size(), std::size_t(3));
    // The message names section, entry and value; the 0 shows that the new state was being
    // written.
    QVERIFY(
        setup.fake.messages[0].text.contains("Section = 'MainWindow', Entry = 'Save', "
                                             "Value = '0'"));
    QVERIFY(setup.fake.messages[1].text.contains("Section = 'Windows'"));
    QVERIFY(setup.fake.messages[2].text.contains("Section = 'MenuEntryChecked'"));
    QCOMPARE(setup.fake.messages[0].icon, MessageIcon::Exclamation);
    // The failed writes leave the file as it was, with no part of the new keys in it.
    QCOMPARE(fixture::ReadFile(setup.iniFile()), QByteArray("[Other]\nKey=1\n"));
}

QTEST_MAIN(UserSettingsTest)
#include "dialogs_usersettings_test.moc"
