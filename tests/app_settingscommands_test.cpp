/*
 * Drives the settings, help and export commands through their menu actions and dialog controls,
 * then checks what they leave in the program state, the ini files and the exported images. Before
 * each test init() supplies a fresh program folder and platform fake, and a Program is then
 * started in that folder. Dialog handlers are registered before the action is triggered, since the
 * trigger returns only when the modal dialog has closed. Redraws are counted by a spy on mapDrawn
 * created after start-up, so the first drawing does not count. Starting a second run in the same
 * folder shows what was really stored.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/mainwindow.h"
#include "app/mapexport.h"
#include "app/programstate.h"
#include "map/mapwindow.h"
#include "settings/settings.h"
#include "support/dialogsetup.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"
#include "support/modaldialog.h"
#include "support/startedprogram.h"

namespace {

// The program as start-up leaves it, with the main window shown, in one program folder.
struct Program {
    // Declared before the window, so it is destroyed after it: the window's commands work on this
    // state as long as the window lives.
    ProgramState state;
    std::unique_ptr<MainWindow> window;

    // Returns false both when start-up fails and when the window does not get exposed in time, so
    // callers wrap it in QVERIFY. Starting another Program in the same folder picks up the files
    // the earlier one left.
    bool start(const QString& folder) {
        if (!StartProgramIn(folder, state, window)) return false;
        window->show();
        return QTest::qWaitForWindowExposed(window.get());
    }
    // The name must be the object name of an action in the window, because the pointer found is
    // dereferenced straight away.
    QAction& action(const char* name) const { return *window->findChild<QAction*>(name); }
};

// Sends a press and a release through the event system, as a user's mouse would, instead of
// calling the button's click().
void click(QDialog& dialog, const char* button) {
    QTest::mouseClick(&Control<QPushButton>(dialog, button), Qt::LeftButton);
}

}  // namespace

class SettingsCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // the ini files written by another.
    void init();
    void commandsOpenTheirDialogs_data();
    void commandsOpenTheirDialogs();
    void standardShortcutsAndMapFocus();
    void mapSettingsRedrawOnlyForTheActiveFont_data();
    void mapSettingsRedrawOnlyForTheActiveFont();
    void colorSettingsRedrawOnceOnOk_data();
    void colorSettingsRedrawOnceOnOk();
    void exportWritesWhatTheCommandLineWrites_data();
    void exportWritesWhatTheCommandLineWrites();
    void choicesAreKeptForTheNextRun();

  private:
    // Replacing the object deletes the previous row's folder along with everything written into
    // it.
    std::unique_ptr<QTemporaryDir> dir_;
    // Holds the messages the program would have shown; tests that expect none check that the list
    // is empty.
    std::unique_ptr<FakePlatform> fake_;
};

void SettingsCommandsTest::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    // The old one uninstalls itself when it goes, so it goes first.
    fake_.reset();
    fake_ = std::make_unique<FakePlatform>();
    fixture::WriteProgramFolder(dir_->path());
}

// The settings and export dialogs are left with cmdESC, the help dialogs with cmdOK. The last
// column is the key expected in the [Windows] section after closing.
void SettingsCommandsTest::commandsOpenTheirDialogs_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("closeWith");
    QTest::addColumn<QString>("positionKey");
    // Streaming a const char* into a test row stores a QString, which matches the column types
    // declared above.
    const auto row = [](const char* name, const char* command, const char* dialog,
                        const char* closeWith, const char* key) {
        QTest::newRow(name) << command << dialog << closeWith << key;
    };
    row("user settings", "mnuFileUserSett", "frmUserSett", "cmdESC", "UserSettings");
    row("map settings", "mnuFileMapSett", "frmMapSett", "cmdESC", "MapSettings");
    row("colour settings", "mnuFileColoSett", "frmColoSett", "cmdESC", "ColorSettings");
    row("export", "mnuFileExport", "frmExport", "cmdESC", "ExportMapImage");
    row("revision numbers", "mnuHelpRev", "frmHelpRev", "cmdOK", "HelpRevision");
    row("using the mouse", "mnuHelpMous", "frmHelpMous", "cmdOK", "HelpUseOfMouse");
    row("about", "mnuHelpInfo", "frmHelpInfo", "cmdOK", "HelpInfo");
}

void SettingsCommandsTest::commandsOpenTheirDialogs() {
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QFETCH(QString, closeWith);
    QFETCH(QString, positionKey);
    Program program;
    QVERIFY(program.start(dir_->path()));
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    QString shown;
    WhenModalShown([&](QDialog& modal) {
        shown = modal.objectName();
        click(modal, qPrintable(closeWith));
    });
    program.window->findChild<QAction*>(command)->trigger();
    QCOMPARE(shown, dialog);
    // Opening a dialog and closing it without changes must not redraw the map, whichever button
    // closes it.
    QCOMPARE(drawn.count(), 0);
    // Saving positions is on by default: each dialog stored its own key, and only that.
    const QByteArray ini = fixture::ReadFile(dir_->filePath("skyloom.ini"));
    // The text starts at the section's own bracket, so splitting at '[' gives an empty piece first
    // and the section up to the next header as piece 1.
    const QByteArray windows = ini.mid(ini.indexOf("[Windows]")).split('[').value(1);
    QStringList stored;
    for (const QByteArray& line : windows.split('\n')) {
        // The rest of the header line has no '=' and drops out, and Save= is the switch for
        // storing positions, not a position. A line such as "UserSettings=..." is reduced to its
        // key.
        if (line.contains('=') && !line.startsWith("Save=")) stored << line.split('=')[0];
    }
    QCOMPARE(stored, QStringList{positionKey});
    // Once this dialog has been shown, the revision file must hold the key, with "Unknown" as its
    // value.
    if (command == u"mnuHelpRev")
        QVERIFY(
            fixture::ReadFile(dir_->filePath("app_data/slmrev.ini")).contains("RevSLMAll=Unknown"));
}

// focusWidget() names the child that has the focus or would get it on activation, so the check
// does not depend on the test window being the active one.
void SettingsCommandsTest::standardShortcutsAndMapFocus() {
    Program program;
    QVERIFY(program.start(dir_->path()));
    // The map takes the arrow and zoom keys from the start; a click on a layer box keeps it.
    QCOMPARE(program.window->focusWidget(), &program.window->mapWindow());
    QCOMPARE(program.window->chkAprt().focusPolicy(), Qt::TabFocus);
    QCOMPARE(program.action("mnuFileQuit").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    QCOMPARE(program.action("mnuHelpMous").shortcut(), QKeySequence(Qt::Key_F1));
    QCOMPARE(program.action("mnuFileExport").shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
}

// A redraw is due only when OK confirms a change to the font of the resolution now shown. Every
// row also picks another centre in the test itself, so the rows expecting 0 after OK prove as well
// that a new centre alone draws nothing.
void SettingsCommandsTest::mapSettingsRedrawOnlyForTheActiveFont_data() {
    QTest::addColumn<bool>("hiRes");    // zoomed in to high resolution first
    QTest::addColumn<QString>("list");  // the list changed, "" none
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("redraws");
    // The world view is in low resolution.
    QTest::newRow("low-resolution size: redraw") << false << "cboSizeLoRes"
                                                 << "11"
                                                 << "cmdOK" << 1;
    QTest::newRow("low-resolution font: redraw") << false << "cboFontLoRes"
                                                 << "Arial"
                                                 << "cmdOK" << 1;
    QTest::newRow("high-resolution font: not shown now") << false << "cboFontHiRes"
                                                         << "Arial"
                                                         << "cmdOK" << 0;
    QTest::newRow("unchanged fonts, new centre: no redraw") << false << ""
                                                            << ""
                                                            << "cmdOK" << 0;
    QTest::newRow("abort after a change") << false << "cboSizeLoRes"
                                          << "11"
                                          << "cmdESC" << 0;
    QTest::newRow("zoomed in: high-resolution size, redraw") << true << "cboSizeHiRes"
                                                             << "13"
                                                             << "cmdOK" << 1;
    QTest::newRow("zoomed in: low-resolution size, not shown now") << true << "cboSizeLoRes"
                                                                   << "11"
                                                                   << "cmdOK" << 0;
}

void SettingsCommandsTest::mapSettingsRedrawOnlyForTheActiveFont() {
    QFETCH(bool, hiRes);
    QFETCH(QString, list);
    QFETCH(QString, entry);
    QFETCH(QString, button);
    QFETCH(int, redraws);
    Program program;
    QVERIFY(program.start(dir_->path()));
    // Zooms in until the view switches to high resolution. The limit of ten steps turns a switch
    // that never comes into a failure at the next line instead of an endless loop; with hiRes
    // false the loop does not run at all.
    for (int i = 0; hiRes && !program.state.view.HiResMode && i < 10; ++i)
        program.action("mnuZoomIn2").trigger();
    QCOMPARE(program.state.view.HiResMode, hiRes);
    const MapView before = program.state.view;
    // Created after the zooming, whose own redraws would otherwise be counted.
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    WhenModalShown([&](QDialog& dialog) {
        if (!list.isEmpty()) dialog.findChild<QComboBox*>(list)->setCurrentText(entry);
        Control<QRadioButton>(dialog, "optCentGrw").click();
        click(dialog, qPrintable(button));
    });
    program.action("mnuFileMapSett").trigger();
    QCOMPARE(drawn.count(), redraws);
    // A new centre takes effect at the next World choice, not now.
    QCOMPARE(program.state.view.ReqFromLon, before.ReqFromLon);
    // The World entry itself takes the choice as soon as OK is pressed, its code going from "1" to
    // "0"; after Abort it must still be "1".
    QCOMPARE(program.state.tables.regions[0].code, button == u"cmdOK" ? "0" : "1");
}

// OK redraws once even when nothing was changed. The Abort row keeps its change in the dialog, so
// there is something to be discarded.
void SettingsCommandsTest::colorSettingsRedrawOnceOnOk_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("keep");  // the new background, else changed back
    QTest::addColumn<int>("redraws");
    QTest::newRow("OK without changes") << "cmdOK" << false << 1;
    QTest::newRow("OK with a new background") << "cmdOK" << true << 1;
    QTest::newRow("Abort") << "cmdESC" << true << 0;
}

void SettingsCommandsTest::colorSettingsRedrawOnceOnOk() {
    QFETCH(QString, button);
    QFETCH(bool, keep);
    QFETCH(int, redraws);
    Program program;
    QVERIFY(program.start(dir_->path()));
    // Abort has to reset this flag: the check below expects false after it, and a value left at
    // true would pass for an OK.
    program.state.DialogOK = true;  // stale from an earlier dialog
    // With positions saved, closing the dialog would write to skyloom.ini and spoil the comparison
    // of the whole file with its earlier content.
    program.state.saveOptions.windows = false;
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    const QByteArray before = fixture::ReadFile(dir_->filePath("skyloom.ini"));
    Rgb background = program.state.tables.colors[kColorMapBg].rgb;
    // The row that changes the colour back sets the bar to 0, which restores the original only if
    // green starts at 0.
    QCOMPARE(background.green, std::int16_t(0));
    WhenModalShown([&](QDialog& dialog) {
        // The background of the map, changed and perhaps changed back.
        Control<QComboBox>(dialog, "cboSelObj").setCurrentIndex(0);
        Control<QScrollBar>(dialog, "hsbGre").setValue(200);
        // The bar has gone from 0 to 200 and back, so OK then confirms the same colour after real
        // change events.
        if (!keep) Control<QScrollBar>(dialog, "hsbGre").setValue(0);
        click(dialog, qPrintable(button));
    });
    program.action("mnuFileColoSett").trigger();
    QCOMPARE(drawn.count(), redraws);
    QCOMPARE(program.state.DialogOK, redraws == 1);
    // Only "OK with a new background" expects green 200. In the other two rows the colour stays as
    // it was, and for those the ini file is compared too.
    if (keep && redraws == 1) background.green = 200;
    QCOMPARE(program.state.tables.colors[kColorMapBg].rgb, background);
    // After OK the window around the map shows the background too.
    if (redraws == 1)
        QCOMPARE(program.window->centralWidget()->palette().color(QPalette::Window),
                 QColor(background.red, background.green, background.blue));
    // The start wrote every colour key already; the same values leave the file as it was.
    if (background.green == 0) QCOMPARE(fixture::ReadFile(dir_->filePath("skyloom.ini")), before);
}

void SettingsCommandsTest::exportWritesWhatTheCommandLineWrites_data() {
    QTest::addColumn<bool>("windowSize");
    QTest::newRow("chosen size") << false;
    QTest::newRow("window size") << true;
}

// Exports one view twice, through the dialog and through RunExport, and expects identical pixels.
// View, size and centre mark have to agree on both sides, so a change to one of them here needs
// the same change in the request below.
void SettingsCommandsTest::exportWritesWhatTheCommandLineWrites() {
    QFETCH(bool, windowSize);
    Program program;
    QVERIFY(program.start(dir_->path()));
    // The view of the fixture's coastlines, with the centre mark on.
    program.action("mnuViewCentr").trigger();
    // This alters the state alone, so viewChanged() has to follow for the window to take up the
    // new view. The longitudes 165 to 205 run across the 180 degree line.
    SetRequestedView(program.state.view, 165, 25, 205, 50);
    program.window->mapWindow().viewChanged();
    // A copy taken before the export, which may draw at a size other than the window's; width and
    // left edge are compared with it afterwards.
    const MapView shown = program.state.view;
    const QString file = dir_->filePath("window-export");  // ".png" is added
    WhenModalShown([&](QDialog& dialog) {
        Control<QLineEdit>(dialog, "txtFile").setText(file);
        if (windowSize) {
            Control<QRadioButton>(dialog, "optSizeWindow").click();
        } else {
            Control<QSpinBox>(dialog, "txtWidth").setValue(640);
            Control<QSpinBox>(dialog, "txtHeight").setValue(360);
        }
        click(dialog, "cmdOK");
    });
    program.action("mnuFileExport").trigger();
    QVERIFY(fake_->messages.empty());
    const QImage exported(file + ".png");
    QVERIFY(!exported.isNull());
    // If the mark were absent from both images they would still be equal, so its presence is
    // checked separately.
    QVERIFY(exported.pixelColor(exported.width() / 2, exported.height() / 2) ==
            QColor(255, 0, 0));  // the centre mark
    const QSize size = windowSize ? program.window->mapWindow().size() : QSize(640, 360);
    QCOMPARE(exported.size(), size);
    // The window's view is as it was.
    QCOMPARE(program.state.view.MapWidth, shown.MapWidth);
    QCOMPARE(program.state.view.MapFromLon, shown.MapFromLon);

    // The command line with the same view, size and check marks.
    program.window->unload();
    const QString ini = dir_->filePath("skyloom.ini");
    // The mark was switched on in the window, but the command line run starts from the ini file,
    // so it has to be entered there. Writing after unload() means that nothing the window stores
    // on closing can replace these values.
    QVERIFY(WriteIniValue(ini, keys::MenuEntryChecked::Save, "1"));
    QVERIFY(WriteIniValue(ini, keys::MenuEntryChecked::ViewCentreOfMap, "1"));
    // A separate state, so the second export shares only the program folder with the window.
    ProgramState commandLine;
    ExportRequest request;
    request.file = dir_->filePath("command-line.png");
    request.size = size;
    request.view = std::array<float, 4>{165, 25, 205, 50};
    QCOMPARE(RunExport(commandLine, dir_->path(), request), 0);
    const QImage expected(request.file);
    QCOMPARE(expected.size(), size);
    // QImage's comparison also takes the pixel format into account, so both images are brought to
    // the same one first.
    QCOMPARE(exported.convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
}

// The first run makes its choices and quits inside its own scope. Its state and window are
// destroyed there, so the second run can know the choices only from the program folder.
void SettingsCommandsTest::choicesAreKeptForTheNextRun() {
    {
        Program first;
        QVERIFY(first.start(dir_->path()));
        WhenModalShown([](QDialog& dialog) {
            Control<QRadioButton>(dialog, "optCentOth").click();
            Control<QComboBox>(dialog, "cboCentOth").setCurrentText("West");
            Control<QLineEdit>(dialog, "txtCentOth").setText("120");
            Control<QComboBox>(dialog, "cboFontLoRes").setCurrentText("Arial");
            Control<QComboBox>(dialog, "cboSizeHiRes").setCurrentText("12");
            click(dialog, "cmdOK");
        });
        first.action("mnuFileMapSett").trigger();
        WhenModalShown([](QDialog& dialog) {
            // Index 0 is the map background and index 9 the first flight service, so 10 is the one
            // read back below as flightServices[1].
            Control<QComboBox>(dialog, "cboSelObj").setCurrentIndex(9 + 1);  // the second service
            Control<QScrollBar>(dialog, "hsbGre").setValue(77);
            click(dialog, "cmdOK");
        });
        first.action("mnuFileColoSett").trigger();
        first.action("mnuFileQuit").trigger();
        // The first run must have finished unloading before its files are read again.
        QVERIFY(first.window->isUnloaded());
    }
    Program next;
    QVERIFY(next.start(dir_->path()));
    const RegionEntry& world = next.state.tables.regions[0];
    // The code follows the centre option: "2" for the free choice made here, where the map
    // settings test gets "0" for optCentGrw and "1" when nothing is changed.
    QCOMPARE(world.code, QStringLiteral("2"));
    QCOMPARE(world.centreLon, -120.0f);
    // 120 West is stored as -120, which is 240 when counted eastward. The expected edges lie five
    // degrees to either side of it, at 245 and 235.
    QCOMPARE(float(world.fromLon), 245.0f);
    QCOMPARE(float(world.toLon), 235.0f);
    // At the next start the view does use the stored centre, while in the run that chose it the
    // view stays as it was.
    QCOMPARE(next.state.view.ReqFromLon, 245.0f);
    QCOMPARE(next.state.tables.fonts[kFontLoRes].name, QStringLiteral("Arial"));
    QCOMPARE(next.state.tables.fonts[kFontHiRes].size, std::int16_t(12));
    // Services in sort order EX, RG, CH: the second is RG, 0,128,0 by default.
    QCOMPARE(next.state.tables.flightServices[1].code, QStringLiteral("RG"));
    // Only the green bar was moved, so red and blue keep their default of 0 and green goes from
    // 128 to 77.
    QCOMPARE(next.state.tables.flightServices[1].rgb, (Rgb{0, 77, 0}));
    // The fake serves both runs, so this covers messages from the first as well as from the
    // second.
    QVERIFY(fake_->messages.empty());
}

QTEST_MAIN(SettingsCommandsTest)
#include "app_settingscommands_test.moc"
