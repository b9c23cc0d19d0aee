/*
 * Opens the revision, mouse help and about dialogs on a test host and checks their texts, the
 * messages they raise and the files they leave behind. Each test builds its own Setup, passes
 * setup.host() to the dialog, finds widgets by object name and reads recorded messages from
 * setup.fake. The revision dialog reads and completes its ini file while it is constructed, so the
 * file and its permissions must be ready before that. The last test closes all three dialogs by
 * button and then looks for their keys in one settings file.
 */
#include <sqlite3.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/aboutdialog.h"
#include "dialogs/mousehelpdialog.h"
#include "dialogs/revisiondialog.h"
#include "settings/settings.h"
#include "support/dialogsetup.h"
#include "support/fixturedata.h"

namespace {

// The order matters: box texts are collected in this order and compared by position with the
// "shown" column.
const char* const kBoxes[] = {"txtSLMAll", "txtSchdMain", "txtSchdFSrv", "txtStemAprt",
                              "txtSLMData"};

struct Setup : DialogSetup {
    Setup() { options.windows = true; }
    // Gives the path only. A test that opens the revision dialog must first create app_data
    // itself.
    QString revisionFile() const { return dir.filePath(QStringLiteral("app_data/slmrev.ini")); }
};

// A missing label yields a marker text instead of a null dereference, so the comparison fails and
// names the label.
QString labelText(const QWidget& dialog, const QString& name) {
    const auto* label = dialog.findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("(no label %1)").arg(name);
}

}  // namespace

class HelpDialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void revisionNumbers_data();
    void revisionNumbers();
    void mouseHelpShowsEveryRow();
    void aboutBox();
    void eachDialogStoresItsOwnPosition();
};

void HelpDialogsTest::revisionNumbers_data() {
    QTest::addColumn<QByteArray>("before");  // null: no file
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("messages");

    QTest::newRow("no file: created with five Unknown keys")
        << QByteArray() << false << QStringList(5, "Unknown")
        << QByteArray(
               "[RevSLM]\nRevSLMAll=Unknown\nRevSchdMain=Unknown\nRevSchdFSrv=Unknown\n"
               "RevStemAprt=Unknown\nRevSLMData=Unknown\n")
        << 0;
    // The last key is in lower case on purpose: its 7 must still reach txtSLMData, and the key
    // must keep its spelling in the file.
    const QByteArray partly("[RevSLM]\nRevSLMAll=2.1\nRevSchdMain=\nrevslmdata=7\n");
    // A key that is present but empty counts as present. Only RevSchdFSrv and RevStemAprt are
    // missing, and they are appended after the existing lines.
    QTest::newRow("empty value shown empty and kept, missing keys added")
        << partly << false << QStringList{"2.1", "", "Unknown", "Unknown", "7"}
        << QByteArray(
               "[RevSLM]\nRevSLMAll=2.1\nRevSchdMain=\nrevslmdata=7\nRevSchdFSrv=Unknown\n"
               "RevStemAprt=Unknown\n")
        << 0;
    // Two missing keys give two failed writes, hence two messages. Their boxes stay empty instead
    // of showing Unknown.
    QTest::newRow("read-only file: write errors, missing keys shown empty")
        << partly << true << QStringList{"2.1", "", "", "", "7"} << partly << 2;
}

void HelpDialogsTest::revisionNumbers() {
    QFETCH(QByteArray, before);
    QFETCH(bool, readOnly);
    QFETCH(QStringList, shown);
    QFETCH(QByteArray, after);
    QFETCH(int, messages);
    Setup setup;
    QDir().mkpath(setup.dir.filePath("app_data"));
    // Tests for null, not empty, because a null array stands for a file that does not exist.
    if (!before.isNull()) fixture::WriteFile(setup.revisionFile(), before);
    if (readOnly) QVERIFY(QFile::setPermissions(setup.revisionFile(), QFile::ReadOwner));

    RevisionDialog dialog(setup.host(), setup.revisionFile());
    // Write permission comes back only after the constructor has run, so its writes have already
    // failed in the read-only row.
    QFile::setPermissions(setup.revisionFile(), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Revision number for datas"));
    QStringList boxes;
    for (const char* name : kBoxes) boxes << dialog.findChild<QLineEdit*>(name)->text();
    QCOMPARE(boxes, shown);
    QCOMPARE(fixture::ReadFile(setup.revisionFile()), after);
    QCOMPARE(int(setup.fake.messages.size()), messages);
    // Guards messages[0] in the rows that expect no message.
    if (messages > 0) {
        QCOMPARE(setup.fake.messages[0].icon, MessageIcon::Exclamation);
        QVERIFY(setup.fake.messages[0].text.startsWith("Error during the writing in the file '" +
                                                       setup.revisionFile() + "'."));
        // The first message belongs to the first missing key in box order, and names the value
        // that could not be written.
        QVERIFY(setup.fake.messages[0].text.contains("Entry = 'RevSchdFSrv', Value = 'Unknown'"));
    }
    QStringList labels;
    for (const char* name : {"lblRev", "lblData", "lblSLMAll", "lblSchdMain", "lblSchdFSrv",
                             "lblStemAprt", "lblSLMData"})
        labels << labelText(dialog, name);
    QCOMPARE(labels, (QStringList{"Revision number:", "For data:", "Revision number for all datas",
                                  "Schedule", "Flightservice", "Airport", "Skyloom"}));
    QCOMPARE(dialog.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("&Close"));
}

void HelpDialogsTest::mouseHelpShowsEveryRow() {
    Setup setup;
    MouseHelpDialog dialog(setup.host());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Using the mouse"));
    QCOMPARE(labelText(dialog, "lblAction"), QStringLiteral("Action:"));
    QCOMPARE(labelText(dialog, "lblResult"), QStringLiteral("Result:"));
    // The six fixed rows come first, word for word; the wheel and the keys follow.
    const std::vector<MouseHelpRow>& rows = MouseHelpRows();
    // Must precede the indexed checks below: QCOMPARE leaves the function on failure, so rows[6]
    // is not reached in a shorter table.
    QCOMPARE(rows.size(), std::size_t(10));
    QCOMPARE(rows[0].actionName, QStringLiteral("lblActMapMove"));
    QCOMPARE(rows[2].action,
             QStringLiteral("Press left mouse button and hold on the map, then move the mouse"));
    QCOMPARE(rows[4].result, QStringLiteral("Display QuickInfo, which delimitations are set"));
    QCOMPARE(rows[5].resultName, QStringLiteral("lblResChkRightClck"));
    QCOMPARE(rows[6].actionName, QStringLiteral("lblActMapWheel"));
    // Ties the table to the dialog: a row whose label was not created fails through the marker
    // text of labelText.
    for (const MouseHelpRow& row : rows) {
        QCOMPARE(labelText(dialog, row.actionName), row.action);
        QCOMPARE(labelText(dialog, row.resultName), row.result);
    }
}

void HelpDialogsTest::aboutBox() {
    Setup setup;
    QPixmap logo(64, 64);
    logo.fill(Qt::blue);
    AboutDialog dialog(setup.host(), logo);
    QCOMPARE(dialog.objectName(), QStringLiteral("frmHelpInfo"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
    QCOMPARE(labelText(dialog, "lblTit"), QStringLiteral("Skyloom"));
    QCOMPARE(labelText(dialog, "lblVers"), QStringLiteral("Version: 1.100"));
    QCOMPARE(dialog.findChild<QLabel*>("imgLogo")->pixmap().size(), QSize(64, 64));
    // Both version numbers are asked from the libraries at run time, so a library upgrade does not
    // break the test. On failure the whole label text is printed.
    const QString versions = labelText(dialog, "lblInfoVersions");
    QVERIFY2(versions.contains(QString::fromLatin1(qVersion())), qPrintable(versions));
    QVERIFY2(versions.contains(QString::fromLatin1(sqlite3_libversion())), qPrintable(versions));
    QVERIFY(labelText(dialog, "lblInfoDataAprt").contains("ODbL"));
    QCOMPARE(dialog.findChild<QPushButton*>("cmdOK")->text(), QStringLiteral("&OK"));
}

void HelpDialogsTest::eachDialogStoresItsOwnPosition() {
    Setup setup;
    QDir().mkpath(setup.dir.filePath("app_data"));
    RevisionDialog revision(setup.host(), setup.revisionFile());
    MouseHelpDialog mouse(setup.host());
    AboutDialog about(setup.host(), QPixmap());
    // The casts give the braced list a single element type, which the range-for needs to deduce
    // it.
    for (PlacedDialog* dialog :
         {static_cast<PlacedDialog*>(&revision), static_cast<PlacedDialog*>(&mouse),
          static_cast<PlacedDialog*>(&about)}) {
        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
        QVERIFY(!dialog->isVisible());
    }
    // Read after all three dialogs have closed. A dialog that stored its position under another
    // one's key would leave its own key missing here. Only the presence of the keys is checked,
    // not the coordinates.
    const QByteArray ini = fixture::ReadFile(setup.iniFile());
    for (const char* key : {"HelpRevision=", "HelpUseOfMouse=", "HelpInfo="})
        QVERIFY2(ini.contains(key), key);
}

// Supplies a main with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(HelpDialogsTest)
#include "dialogs_help_test.moc"
