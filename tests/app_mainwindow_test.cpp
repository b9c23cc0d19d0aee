/*
 * Runs the main window on a fixture program folder and checks how menu entries, check boxes, tool
 * buttons, the map view and the stored settings act on one another. Controls are looked up by
 * object name, so renaming one breaks the tests that use it. Actions are triggered or buttons
 * clicked, redraws are counted through the mapDrawn signal, and results are read from
 * program.state and the window. Tests of saving start from a given ini text, call unload() or
 * quit, and then read the file again.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QtTest>

#include "app/mainwindow.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "support/startedprogram.h"

namespace {

// Adds the river and boundary files to the program folder. Without them the two layer entries are
// disabled, and tests that expect them enabled or trigger them would fail.
fixture::ProgramFolderOptions withOptionalMaps() {
    fixture::ProgramFolderOptions options;
    options.riverFile = true;
    options.iboundFile = true;
    return options;
}

}  // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to get the rows
// for its namesake, so the two names must stay paired.
class MainWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void controlsByName_data();
    void controlsByName();
    void toolButtonsSayWhatTheyDo();
    void toolIconsPaintTheSizeAskedFor();
    void flightMenusInOrder();
    void checkMarksFollowSaving_data();
    void checkMarksFollowSaving();
    void maximisedStateWritesOnlyState();
    void storedStateOutsideRangeIsNormal();
    void regionMenu_data();
    void regionMenu();
    void regionWithoutExtentChangesNothing();
    void layerEntryAndCheckBoxStayInStep();
    void zoomRedrawsOnceWhenAccepted();
    void mapMouseFeedsStatusStripAndPopup();
    void missingOptionalMapsDisableLayers();
    void quitUnloadsOnce();
};

void MainWindowTest::controlsByName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");  // menu entry text or check box caption; "" to skip
    QTest::addColumn<bool>("enabled");
    // The object name doubles as the row name, so a failure names the control concerned.
    const auto row = [](const char* name, const char* caption, bool enabled) {
        QTest::newRow(name) << QString(name) << QString(caption) << enabled;
    };
    for (const char* widget :
         {"frmMain",     "frmMap",     "picTool",    "picStat",   "shpPos",     "lblPosY",
          "lblPosX",     "shpMapSize", "lblMapSize", "cmdZoomIn", "cmdZoomIn2", "cmdZoomReset",
          "cmdZoomOut2", "cmdZoomOut", "mnuFile",    "mnuZoom",   "mnuView",    "mnuReg",
          "mnuFlit",     "mnuHelp",    "mnuPop"})
        row(widget, "", true);
    row("chkAprt", "All airports", true);
    row("chkDest", "VMA destinations", true);
    row("cmdRandFlit", "", true);
    row("mnuFileUserSett", "&User settings...", true);
    row("mnuFileMapSett", "&Map settings...", true);
    row("mnuFileColoSett", "&Color settings...", true);
    row("mnuFileExport", "&Export map image...", true);
    row("mnuFileQuit", "&Quit", true);
    row("mnuZoomIn", "Zoom in", true);
    row("mnuZoomIn2", "Zoom in (more)", true);
    row("mnuZoomReset", "Reset zoom", true);
    row("mnuZoomOut2", "Zoom out (more)", true);
    row("mnuZoomOut", "Zoom out", true);
    row("mnuViewCentr", "Centre of map", true);
    row("mnuViewRiver", "Rivers", true);
    row("mnuViewIBound", "Int. boundaries", true);
    row("mnuViewAprt", "All airports", true);
    row("mnuViewDest", "VMA destinations", true);
    row("mnuViewHideLabels", "Hide overlapping labels", true);
    row("mnuViewLegsApart", "Draw shared legs apart", true);
    row("mnuViewGreatCircles", "Great-circle routes", true);
    row("mnuViewAprtDeli", "Delimitation for all airports...", true);
    row("mnuViewDestDeli", "Delimitation for VMA destinations...", true);
    row("mnuRegWorld", "World", true);
    row("mnuFlitAprt", "Show airports", true);
    row("mnuFlitLegNr", "Show legnumbers for flights", true);
    // Nothing has been selected just after the start, so this entry is expected disabled in the
    // menu bar and in the popup menu.
    row("mnuFlitSele", "Show selected flights", false);
    row("mnuPopFlitSele", "Show selected flights", false);
    row("mnuFlitSeleDest", "Select destination...", true);
    // Suffix 0 is the entry for all flights. The services follow from 1 in the order of the
    // service list, which makes Charter, the third, end in _3.
    row("mnuFlitFSrv_0", "Show all flights", true);
    row("mnuFlitFSrv_1", "12 - Express", true);
    row("mnuPopFlitFSrv_3", "30 - Charter", true);
    row("mnuPopFlitSymb", "Show aircraft symbols", true);
    row("mnuFlitLegend", "Show legend", true);
    row("mnuPopFlitRandFlit", "Random flight(s)...", true);
    row("mnuHelpRev", "&Revision number...", true);
    row("mnuHelpMous", "&Using the mouse...", true);
    row("mnuHelpInfo", "&Info...", true);
}

void MainWindowTest::controlsByName() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);
    StartedProgram program;
    QVERIFY(program.start(QByteArray(), withOptionalMaps()));
    // findChild searches the descendants but not the object itself, so the window's own name,
    // frmMain, has to be compared separately.
    QObject* control = program.window->objectName() == name
                           ? program.window.get()
                           : program.window->findChild<QObject*>(name);
    QVERIFY2(control, qPrintable(name));
    if (!caption.isEmpty()) {
        // Read as a property because the control may be an action, a check box or another widget,
        // and QObject has no text() of its own. A control without the property yields an empty
        // text and fails the comparison.
        const QString text = control->property("text").toString();
        QCOMPARE(text, caption);
    }
    QCOMPARE(control->property("enabled").toBool(), enabled);
}

void MainWindowTest::toolButtonsSayWhatTheyDo() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    const std::pair<const char*, const char*> buttons[] = {{"cmdZoomIn", "Zoom in"},
                                                           {"cmdZoomIn2", "Zoom in (more)"},
                                                           {"cmdZoomReset", "Reset zoom"},
                                                           {"cmdZoomOut2", "Zoom out (more)"},
                                                           {"cmdZoomOut", "Zoom out"},
                                                           {"cmdRandFlit", "Random flight(s)"},
                                                           {"cmdSeleFlit", "Select flight(s)"},
                                                           {"cmdSeleDest", "Select destination"}};
    // The loop below looks only at the listed names; the count makes a further tool button whose
    // name starts with cmd fail the test until it is listed too.
    QCOMPARE(program.window->findChildren<QToolButton*>(QRegularExpression("^cmd")).size(),
             qsizetype(std::size(buttons)));
    for (const auto& [name, tip] : buttons) {
        const QToolButton* button = program.window->findChild<QToolButton*>(name);
        QVERIFY2(button, name);
        QCOMPARE(button->toolTip(), QString(tip));
        // A screen reader has nothing else to say for an icon.
        QCOMPARE(button->accessibleName(), QString(tip));
    }
}

void MainWindowTest::toolIconsPaintTheSizeAskedFor() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    const QToolButton* button = program.window->findChild<QToolButton*>("cmdZoomIn");
    QVERIFY(button);
    const QIcon icon = button->icon();
    // Sizes between and beyond the usual ones are painted, not scaled from a neighbour.
    for (int side : {16, 20, 40, 128}) {
        // A device pixel ratio of 1.0 is passed so that the image measures exactly the side asked
        // for, whatever the screen's scaling.
        const QImage image = icon.pixmap(QSize(side, side), 1.0).toImage();
        QCOMPARE(image.size(), QSize(side, side));
        // Looks for paint slightly above and to the left of the centre. In whole numbers, side 20
        // gives 10 - 2 = 8, so pixel (8, 8) must not be fully transparent.
        QVERIFY(image.pixelColor(side / 2 - side / 10, side / 2 - side / 10).alpha() > 0);
    }
    // The icon stays square: in a box of 30 by 20 the shorter side decides.
    QCOMPARE(icon.actualSize(QSize(30, 20)), QSize(20, 20));
    // Greyed by the style, as an icon of pixmaps is.
    const QPixmap normal = icon.pixmap(QSize(20, 20), 1.0);
    QStyleOption option;
    option.palette = QGuiApplication::palette();
    // The expected picture is made by the running style from the normal pixmap, so the test does
    // not depend on how a particular style greys.
    const QImage greyed =
        QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &option).toImage();
    const QImage disabled = icon.pixmap(QSize(20, 20), 1.0, QIcon::Disabled).toImage();
    // Images in different formats compare as unequal in Qt even when they look the same, so both
    // are converted first.
    QCOMPARE(disabled.convertToFormat(QImage::Format_ARGB32),
             greyed.convertToFormat(QImage::Format_ARGB32));
    // If the style returned the pixmap unchanged, the comparison above would also pass for an icon
    // that is not greyed at all. This rules that out.
    QVERIFY(disabled.convertToFormat(QImage::Format_ARGB32) !=
            normal.toImage().convertToFormat(QImage::Format_ARGB32));
}

void MainWindowTest::flightMenusInOrder() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    for (const QString& prefix : {QStringLiteral("mnuFlit"), QStringLiteral("mnuPopFlit")}) {
        // The popup's entries start with mnuPopFlit, but the menu itself is called mnuPop. Cutting
        // the prefix off the entries lets both menus be held against one list.
        const QMenu* menu =
            program.window->findChild<QMenu*>(prefix == u"mnuFlit" ? "mnuFlit" : "mnuPop");
        QVERIFY(menu);
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries << action->objectName().mid(prefix.size());
        QStringList expected{"Aprt",   "FlNr",   "LegNr",    "Symb",     "Legend",   "None",
                             "Sep1",   "Sele",   "RandFlit", "SeleFlit", "SeleDest", "Sep2",
                             "FSrv_0", "FSrv_1", "FSrv_2",   "FSrv_3"};
        // The network questions follow the services in the menu bar only.
        if (prefix == u"mnuFlit") expected += QStringList{"Sep3", "Conn", "Routes"};
        QCOMPARE(entries, expected);
        // Holds both ways: each separator has Sep in its name, and no ordinary entry may have it.
        for (const QAction* action : menu->actions())
            QCOMPARE(action->isSeparator(), action->objectName().contains(u"Sep"));
    }
}

void MainWindowTest::checkMarksFollowSaving_data() {
    QTest::addColumn<QByteArray>("menuSection");
    QTest::addColumn<QStringList>("checked");
    // ShowAirport=0 is the telling key: its default is on, so the mark shows whether the stored
    // values were used. ShowFlightnumber=1 equals its default, and ViewDestination=yes is neither
    // 0 nor 1. ViewRiver is absent, so it starts off in each row.
    const QByteArray stored =
        "ViewCentreOfMap=1\nViewAllAirport=1\nShowAirport=0\nShowFlightnumber=1\n"
        "ShowLegnumber=1\nViewDestination=yes\n";
    QTest::newRow("saving on: stored marks, unknown value off")
        << "[MenuEntryChecked]\nSave=1\n" + stored
        << QStringList{"mnuViewCentr",   "mnuViewAprt",  "mnuFlitFlNr",
                       "mnuPopFlitFlNr", "mnuFlitLegNr", "mnuPopFlitLegNr"};
    QTest::newRow("saving off: defaults, stored marks ignored")
        << "[MenuEntryChecked]\nSave=0\n" + stored
        << QStringList{"mnuFlitAprt", "mnuPopFlitAprt", "mnuFlitFlNr", "mnuPopFlitFlNr"};
    QTest::newRow("saving flag not 0 or 1 counts as off")
        << "[MenuEntryChecked]\nSave=2\n" + stored
        << QStringList{"mnuFlitAprt", "mnuPopFlitAprt", "mnuFlitFlNr", "mnuPopFlitFlNr"};
}

void MainWindowTest::checkMarksFollowSaving() {
    QFETCH(QByteArray, menuSection);
    QFETCH(QStringList, checked);
    StartedProgram program;
    // With saving of the window off, unload has no position or state to write, and the comparison
    // of the file further down depends on the menu marks alone.
    const QByteArray ini = "[MainWindow]\nSave=0\n" + menuSection;
    QVERIFY(program.start(ini, withOptionalMaps()));
    MainWindow& window = *program.window;

    for (const char* name :
         {"mnuViewCentr", "mnuViewRiver", "mnuViewIBound", "mnuViewAprt", "mnuViewDest",
          "mnuFlitAprt", "mnuFlitFlNr", "mnuFlitLegNr", "mnuFlitSymb", "mnuPopFlitAprt",
          "mnuPopFlitFlNr", "mnuPopFlitLegNr", "mnuPopFlitSymb"}) {
        // Each entry is checked in both directions: a name missing from the row's list must be
        // unchecked. The popup's entries are listed separately and have to agree with those of the
        // menu bar.
        QVERIFY2(program.action(name)->isChecked() == checked.contains(name), name);
    }
    QCOMPARE(window.chkAprt().isChecked(), checked.contains("mnuViewAprt"));
    QCOMPARE(window.chkDest().isChecked(), checked.contains("mnuViewDest"));

    // Unload writes the marks only when saving them is on.
    program.action("mnuViewRiver")->trigger();
    // Read after the trigger but before unload, so a difference between the two readings can only
    // come from unload.
    const QByteArray before = fixture::ReadFile(program.iniFile());
    window.unload();
    const QByteArray after = fixture::ReadFile(program.iniFile());
    if (menuSection.contains("Save=1")) {
        QVERIFY(after.contains("ViewRiver=1"));
        // Stored as "yes" and taken as off, so the write replaces the unknown text by the state
        // the program worked with.
        QVERIFY(after.contains("ViewDestination=0"));
        QVERIFY(after.contains("ShowAirport=0"));
    } else {
        QCOMPARE(after, before);
    }
}

// A maximised window is stored as State=2. Its box on the screen is then not the one to return to,
// so unload must leave the stored position and size as they were.
void MainWindowTest::maximisedStateWritesOnlyState() {
    StartedProgram program;
    const QByteArray ini = "[MainWindow]\nSave=1\nState=2\nPosition=1200,2400\nSize=9000,6000\n";
    QVERIFY(program.start(ini));
    MainWindow& window = *program.window;
    QVERIFY(window.windowState() & Qt::WindowMaximized);

    window.unload();
    const QByteArray after = fixture::ReadFile(program.iniFile());
    QVERIFY(after.contains("State=2"));
    QVERIFY(after.contains("Position=1200,2400"));
    QVERIFY(after.contains("Size=9000,6000"));
}

// State 3 lies outside the known values and counts as normal, yet the position and size stored
// beside it are still used. On unload the state is written back as 0, so the odd value does not
// survive.
void MainWindowTest::storedStateOutsideRangeIsNormal() {
    StartedProgram program;
    const QByteArray ini = "[MainWindow]\nSave=1\nState=3\nPosition=1200,2400\nSize=9000,6000\n";
    QVERIFY(program.start(ini));
    MainWindow& window = *program.window;
    QVERIFY(!(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)));
    // The box has to come back in the units of the file with nothing lost to rounding, or each
    // start and unload would shift the stored numbers.
    QCOMPARE(window.windowBox(), (WindowBox{1200, 2400, 9000, 6000}));

    window.unload();
    const QByteArray after = fixture::ReadFile(program.iniFile());
    QVERIFY(after.contains("State=0"));
    QVERIFY(after.contains("Position=1200,2400"));
    QVERIFY(after.contains("Size=9000,6000"));
}

void MainWindowTest::regionMenu_data() {
    QTest::addColumn<bool>("withRegions");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("no regions: World only") << false << QStringList{"World"};
    // The empty caption is the separator between World and the regions; without regions it must
    // not be visible either.
    QTest::newRow("regions in sort order")
        << true << QStringList{"World", "", "Europe", "Atlantic", "Pacific"};
}

void MainWindowTest::regionMenu() {
    QFETCH(bool, withRegions);
    QFETCH(QStringList, captions);
    StartedProgram program;
    fixture::ProgramFolderOptions options;
    // Only the table's definition, with no rows inserted, so the program finds a valid but empty
    // list of regions.
    if (!withRegions) options.reg = fixture::SchemaSql(QStringLiteral("reg"));
    QVERIFY(program.start(QByteArray(), options));

    QStringList visible;
    for (const QAction* entry : program.window->actions().regionMenu->actions()) {
        // Hidden entries are left out, so the test accepts a menu that keeps unused entries as
        // long as they are invisible.
        if (entry->isVisible()) visible << entry->text();
    }
    QCOMPARE(visible, captions);

    if (withRegions) {
        QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
        program.action("mnuRegPart_1")->trigger();  // Europe: 160, 20, 240, 60
        QCOMPARE(drawn.count(), 1);
        // A reference to the live view, so the checks after the second trigger see the world and
        // not Europe.
        const MapView& view = program.state.view;
        QCOMPARE(view.ReqFromLon, 160.0f);
        QCOMPARE(view.ReqFromLat, 20.0f);
        QCOMPARE(view.ReqToLon, 240.0f);
        QCOMPARE(view.ReqToLat, 60.0f);
        program.action("mnuRegWorld")->trigger();
        QCOMPARE(drawn.count(), 2);
        // The world starts at 290 and ends at 280, a left edge greater than the right one: 70 up
        // to the 360 mark and 280 beyond it, 350 in all.
        QCOMPARE(view.ReqFromLon, 290.0f);
        QCOMPARE(view.ReqToLon, 280.0f);
    }
}

void MainWindowTest::regionWithoutExtentChangesNothing() {
    StartedProgram program;
    fixture::ProgramFolderOptions options;
    // The last four numbers are from-longitude, from-latitude, to-longitude and to-latitude. LIN
    // runs from 100 to 100 and has no width; FLAT runs from 20 to 20 and has no height. Neither
    // can be shown as a view.
    options.reg = fixture::SchemaSql(QStringLiteral("reg")) +
                  "INSERT INTO reg VALUES ('LIN', 'Line', 1, 100.0, 20.0, 100.0, 80.0),"
                  " ('FLAT', 'Flat', 2, 100.0, 20.0, 120.0, 20.0);\n";
    QVERIFY(program.start(QByteArray(), options));
    program.window->show();
    QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
    // A copy this time: a reference would follow any change, and the comparisons below could not
    // fail.
    const MapView before = program.state.view;
    program.action("mnuRegPart_1")->trigger();
    program.action("mnuRegPart_2")->trigger();
    QCOMPARE(drawn.count(), 0);
    QCOMPARE(program.state.view.ReqFromLon, before.ReqFromLon);
    QCOMPARE(program.state.view.ReqToLon, before.ReqToLon);
    QCOMPARE(program.state.view.ReqToLat, before.ReqToLat);
}

// The menu entry and the check box each update the other. The exact counts guard against an echo:
// if the update of the partner were handled as a new change, one click would redraw the map twice.
void MainWindowTest::layerEntryAndCheckBoxStayInStep() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    MainWindow& window = *program.window;
    window.show();
    QSignalSpy drawn(&window, &MainWindow::mapDrawn);

    program.action("mnuViewAprt")->trigger();
    QVERIFY(window.chkAprt().isChecked());
    QVERIFY(window.layerSwitches().allAirports);
    QCOMPARE(drawn.count(), 1);

    // The box was checked through the menu just before, so this click switches the layer off
    // again.
    window.chkAprt().click();
    QVERIFY(!program.action("mnuViewAprt")->isChecked());
    QVERIFY(!window.layerSwitches().allAirports);
    QCOMPARE(drawn.count(), 2);

    window.chkDest().click();
    QVERIFY(program.action("mnuViewDest")->isChecked());
    QCOMPARE(drawn.count(), 3);

    program.action("mnuViewCentr")->trigger();
    QVERIFY(window.layerSwitches().centreMark);
    QCOMPARE(drawn.count(), 4);
}

void MainWindowTest::zoomRedrawsOnceWhenAccepted() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    MainWindow& window = *program.window;
    window.show();
    MapView& view = program.state.view;
    // The view has taken over the size of the shown map window by now; the zoom steps below start
    // from that state.
    QVERIFY(view.MapWidth > 0);
    QSignalSpy drawn(&window, &MainWindow::mapDrawn);

    // Copied before the click, since view refers to the live state and its span changes with the
    // zoom.
    const float span = view.MapSpanLon;
    window.findChild<QToolButton*>("cmdZoomIn2")->click();
    QCOMPARE(drawn.count(), 1);
    // The larger zoom step has to leave less than 0.6 of the span: from 300 it must fall below
    // 180.
    QVERIFY(view.MapSpanLon < span * 0.6f);
    QVERIFY(window.findChild<QLabel*>("lblMapSize")->text().contains("Longitude"));

    program.action("mnuZoomReset")->trigger();
    QCOMPARE(drawn.count(), 2);
    // The full height of the map, from 0 at one pole to 180 at the other.
    QCOMPARE(view.MapSpanLat, 180.0f);

    // The whole world cannot be zoomed out further: no redraw.
    program.action("mnuZoomOut")->trigger();
    QCOMPARE(drawn.count(), 2);
}

void MainWindowTest::mapMouseFeedsStatusStripAndPopup() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    MainWindow& window = *program.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    MapWindow& map = window.mapWindow();
    const QPoint middle = map.rect().center();

    // The event is built by hand and sent straight to the map, so the result does not depend on
    // where the real pointer is. No button is held, as in a plain move over the map.
    QMouseEvent move(QEvent::MouseMove, QPointF(middle), map.mapToGlobal(QPointF(middle)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&map, &move);
    QVERIFY(!window.findChild<QLabel*>("lblPosY")->text().isEmpty());
    QVERIFY(!window.findChild<QLabel*>("lblPosX")->text().isEmpty());

    QMenu* popup = window.actions().popFlit.menu;
    QVERIFY(!popup->isVisible());
    // Only a press is sent, so the menu must open without waiting for the release. It must also
    // open without blocking: a menu run in its own event loop would keep the next line from being
    // reached.
    QTest::mousePress(&map, Qt::RightButton, Qt::NoModifier, QPoint(1, 1));
    QVERIFY(popup->isVisible());
    popup->hide();
}

void MainWindowTest::missingOptionalMapsDisableLayers() {
    StartedProgram program;
    // Both marks are stored as on, but this folder is made without the river and boundary files.
    // The missing data has to win: the entries are disabled and the layer switches stay off
    // whatever the settings say.
    QVERIFY(program.start("[MenuEntryChecked]\nSave=1\nViewRiver=1\nViewIntBoundary=1\n"));
    QAction* rivers = program.action("mnuViewRiver");
    QVERIFY(!rivers->isEnabled());
    QVERIFY(!rivers->isChecked());
    QVERIFY(!program.action("mnuViewIBound")->isEnabled());
    QVERIFY(!program.window->layerSwitches().rivers);
    QVERIFY(!program.window->layerSwitches().boundaries);
}

// Quit runs the whole unload: the settings are written, the window is hidden and the databases are
// closed. Unloading can be asked for again by a later close, so it must take effect only once.
void MainWindowTest::quitUnloadsOnce() {
    StartedProgram program;
    QVERIFY(program.start("[MainWindow]\nSave=1\n"));
    MainWindow& window = *program.window;
    window.show();
    program.action("mnuFileQuit")->trigger();
    QVERIFY(window.isUnloaded());
    QVERIFY(!window.isVisible());
    QVERIFY(!program.state.databases.databasesOpen);
    const QByteArray afterQuit = fixture::ReadFile(program.iniFile());
    QVERIFY(afterQuit.contains("State=0"));

    // A second close or unload writes nothing more.
    fixture::WriteFile(program.iniFile(), "[Marker]\nUntouched=1\n");
    window.close();
    window.unload();
    QCOMPARE(fixture::ReadFile(program.iniFile()), QByteArray("[Marker]\nUntouched=1\n"));
}

QTEST_MAIN(MainWindowTest)
#include "app_mainwindow_test.moc"
