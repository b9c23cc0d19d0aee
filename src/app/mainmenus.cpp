/*
 * Builds the menus in two stages: the fixed entries first, then the entries that come from the
 * region and flight-service tables. The Build functions create each menu and store pointers to its
 * actions in MainActions, through which the rest of the program wires, checks and enables them.
 * The Add functions append to those same menus, so the matching Build function must have run
 * first, and the order of the Add calls is the order seen on screen. No action is connected to a
 * command here.
 */
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "app/mainactions.h"
#include "data/referencetables.h"

namespace {

// The menu becomes the parent of the action, so Qt deletes both together and the returned pointer
// must not outlive the menu. A checkable entry starts unchecked; its mark is set later.
QAction* entry(QMenu* menu, const QString& caption, const QString& name, bool checkable = false) {
    auto* action = new QAction(caption, menu);
    action->setObjectName(name);
    action->setCheckable(checkable);
    menu->addAction(action);
    return action;
}

// A line that later code has to find gets a name; without one the object name stays empty. The
// menu owns the line, so callers may ignore the result.
QAction* separator(QMenu* menu, const QString& name = {}) {
    QAction* line = menu->addSeparator();
    if (!name.isEmpty()) line->setObjectName(name);
    return line;
}

QMenu* topMenu(QMenuBar& bar, const QString& caption, const QString& name) {
    QMenu* menu = bar.addMenu(caption);
    menu->setObjectName(name);
    return menu;
}

// Gives the members of a menu array distinct object names: "mnuRegPart" with index 3 becomes
// "mnuRegPart_3".
QString arrayItemName(const QString& arrayName, std::size_t index) {
    return arrayName + u'_' + QString::number(index);
}

// prefix: "mnuFlit" or "mnuPopFlit".
void fillFlightMenu(FlightMenuActions& flights, const QString& prefix) {
    // The menu must already be set by the caller. The bar menu and the popup both pass through
    // here, so they get the same entries in the same order, and the prefix alone keeps their
    // object names apart.
    QMenu* menu = flights.menu;
    flights.aprt =
        entry(menu, QStringLiteral("Show airports"), prefix + QStringLiteral("Aprt"), true);
    flights.flNr =
        entry(menu, QStringLiteral("Show flightnumbers"), prefix + QStringLiteral("FlNr"), true);
    flights.legNr = entry(menu, QStringLiteral("Show legnumbers for flights"),
                          prefix + QStringLiteral("LegNr"), true);
    flights.symb =
        entry(menu, QStringLiteral("Show aircraft symbols"), prefix + QStringLiteral("Symb"), true);
    flights.legend =
        entry(menu, QStringLiteral("Show legend"), prefix + QStringLiteral("Legend"), true);
    flights.none =
        entry(menu, QStringLiteral("Clear all flights"), prefix + QStringLiteral("None"));
    flights.sep1 = separator(menu, prefix + QStringLiteral("Sep1"));
    flights.sele =
        entry(menu, QStringLiteral("Show selected flights"), prefix + QStringLiteral("Sele"));
    // Done here rather than in a Build function so that the entry starts greyed out in the bar
    // menu and the popup alike.
    flights.sele->setEnabled(false);
    flights.randFlit =
        entry(menu, QStringLiteral("Random flight(s)..."), prefix + QStringLiteral("RandFlit"));
    flights.seleFlit =
        entry(menu, QStringLiteral("Select flight(s)..."), prefix + QStringLiteral("SeleFlit"));
    flights.seleDest =
        entry(menu, QStringLiteral("Select destination..."), prefix + QStringLiteral("SeleDest"));
    flights.sep2 = separator(menu, prefix + QStringLiteral("Sep2"));
    // Emptying the list first guarantees that "Show all flights" is element 0. The services
    // appended later then sit at the index that equals their number.
    flights.fsrv.clear();
    flights.fsrv.push_back(entry(menu, QStringLiteral("Show all flights"),
                                 arrayItemName(prefix + QStringLiteral("FSrv"), 0)));
    // The data repeats the index in fsrv; 0 stands for all flights, and the single services
    // continue from 1.
    flights.fsrv[0]->setData(0);
}

}  // namespace

void BuildFileMenu(QMenuBar& bar, MainActions& actions) {
    QMenu* menu = topMenu(bar, QStringLiteral("&File"), QStringLiteral("mnuFile"));
    actions.fileMenu = menu;
    actions.fileUserSett =
        entry(menu, QStringLiteral("&User settings..."), QStringLiteral("mnuFileUserSett"));
    actions.fileMapSett =
        entry(menu, QStringLiteral("&Map settings..."), QStringLiteral("mnuFileMapSett"));
    actions.fileColoSett =
        entry(menu, QStringLiteral("&Color settings..."), QStringLiteral("mnuFileColoSett"));
    separator(menu);
    actions.fileExport =
        entry(menu, QStringLiteral("&Export map image..."), QStringLiteral("mnuFileExport"));
    // The shortcut belongs to the action, so it also works while the menu is closed, as long as
    // the action is enabled.
    actions.fileExport->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    actions.filePrint = entry(menu, QStringLiteral("&Print..."), QStringLiteral("mnuFilePrint"));
    actions.filePrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    actions.filePrintPreview =
        entry(menu, QStringLiteral("Print pre&view..."), QStringLiteral("mnuFilePrintPreview"));
    separator(menu);
    actions.fileQuit = entry(menu, QStringLiteral("&Quit"), QStringLiteral("mnuFileQuit"));
    actions.fileQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void BuildZoomMenu(QMenuBar& bar, MainActions& actions) {
    QMenu* menu = topMenu(bar, QStringLiteral("&Zoom"), QStringLiteral("mnuZoom"));
    actions.zoomMenu = menu;
    actions.zoomIn = entry(menu, QStringLiteral("Zoom in"), QStringLiteral("mnuZoomIn"));
    actions.zoomIn2 = entry(menu, QStringLiteral("Zoom in (more)"), QStringLiteral("mnuZoomIn2"));
    separator(menu);
    actions.zoomReset = entry(menu, QStringLiteral("Reset zoom"), QStringLiteral("mnuZoomReset"));
    separator(menu);
    actions.zoomOut2 =
        entry(menu, QStringLiteral("Zoom out (more)"), QStringLiteral("mnuZoomOut2"));
    actions.zoomOut = entry(menu, QStringLiteral("Zoom out"), QStringLiteral("mnuZoomOut"));
    separator(menu);
    actions.zoomFit =
        entry(menu, QStringLiteral("Fit to shown flights"), QStringLiteral("mnuZoomFit"));
    actions.zoomBack = entry(menu, QStringLiteral("Back"), QStringLiteral("mnuZoomBack"));
    actions.zoomBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    // A disabled action ignores its shortcut too, so Alt+Left does nothing until this entry is
    // enabled. The same holds for Forward and Alt+Right below.
    actions.zoomBack->setEnabled(false);
    actions.zoomForward = entry(menu, QStringLiteral("Forward"), QStringLiteral("mnuZoomForward"));
    actions.zoomForward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    actions.zoomForward->setEnabled(false);
}

// The checkable entries hold the state of the view themselves: MainWindow::menuChecks reads the
// marks straight from these actions, both for drawing and for saving. They are created unchecked,
// and MainWindow::applyCheckMarks sets them at load.
void BuildViewMenu(QMenuBar& bar, MainActions& actions) {
    QMenu* menu = topMenu(bar, QStringLiteral("&Views"), QStringLiteral("mnuView"));
    actions.viewMenu = menu;
    actions.viewCentr =
        entry(menu, QStringLiteral("Centre of map"), QStringLiteral("mnuViewCentr"), true);
    actions.viewRiver = entry(menu, QStringLiteral("Rivers"), QStringLiteral("mnuViewRiver"), true);
    actions.viewIBound =
        entry(menu, QStringLiteral("Int. boundaries"), QStringLiteral("mnuViewIBound"), true);
    actions.viewAprt =
        entry(menu, QStringLiteral("All airports"), QStringLiteral("mnuViewAprt"), true);
    actions.viewDest =
        entry(menu, QStringLiteral("VMA destinations"), QStringLiteral("mnuViewDest"), true);
    actions.viewHideLabels = entry(menu, QStringLiteral("Hide overlapping labels"),
                                   QStringLiteral("mnuViewHideLabels"), true);
    actions.viewLegsApart = entry(menu, QStringLiteral("Draw shared legs apart"),
                                  QStringLiteral("mnuViewLegsApart"), true);
    actions.viewGreatCircles = entry(menu, QStringLiteral("Great-circle routes"),
                                     QStringLiteral("mnuViewGreatCircles"), true);
    separator(menu);
    // This entry and the next are also triggered by a right click on the matching check box in the
    // tool strip, through MainWindow::eventFilter.
    actions.viewAprtDeli = entry(menu, QStringLiteral("Delimitation for all airports..."),
                                 QStringLiteral("mnuViewAprtDeli"));
    actions.viewDestDeli = entry(menu, QStringLiteral("Delimitation for VMA destinations..."),
                                 QStringLiteral("mnuViewDestDeli"));
}

void BuildRegionMenu(QMenuBar& bar, MainActions& actions) {
    QMenu* menu = topMenu(bar, QStringLiteral("&Region"), QStringLiteral("mnuReg"));
    actions.regionMenu = menu;
    actions.regWorld = entry(menu, QStringLiteral("World"), QStringLiteral("mnuRegWorld"));
    // The separator takes slot 0 of the region array, so that regPart[i] is the entry of region i
    // once the regions are added. The World entry stays outside the array and is wired separately.
    QAction* line = separator(menu, arrayItemName(QStringLiteral("mnuRegPart"), 0));
    // Hidden until AddRegionEntries finds at least one region to put below it.
    line->setVisible(false);
    line->setData(0);
    // The assignment replaces the whole list, leaving the separator as its single element for
    // AddRegionEntries to append to.
    actions.regPart = {line};
}

void BuildFlightMenu(QMenuBar& bar, MainActions& actions) {
    actions.flit.menu = topMenu(bar, QStringLiteral("&Flights"), QStringLiteral("mnuFlit"));
    fillFlightMenu(actions.flit, QStringLiteral("mnuFlit"));
    // Made now so that commands can be wired to them; they join the menu at load, after the
    // flight-service entries.
    QMenu* menu = actions.flit.menu;
    // The parent only settles ownership here. The action is not shown, and its shortcut has no
    // effect, until AddNetworkEntries passes it to addAction; entry() would have appended it at
    // once, above the flight services.
    actions.flitConn = new QAction(QStringLiteral("Find connections..."), menu);
    actions.flitConn->setObjectName(QStringLiteral("mnuFlitConn"));
    actions.flitRoutes = new QAction(QStringLiteral("Route table..."), menu);
    actions.flitRoutes->setObjectName(QStringLiteral("mnuFlitRoutes"));
    actions.flitRoutes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
}

void BuildHelpMenu(QMenuBar& bar, MainActions& actions) {
    QMenu* menu = topMenu(bar, QStringLiteral("&?"), QStringLiteral("mnuHelp"));
    actions.helpMenu = menu;
    actions.helpRev =
        entry(menu, QStringLiteral("&Revision number..."), QStringLiteral("mnuHelpRev"));
    separator(menu);
    actions.helpMous =
        entry(menu, QStringLiteral("&Using the mouse..."), QStringLiteral("mnuHelpMous"));
    actions.helpMous->setShortcut(QKeySequence(Qt::Key_F1));
    actions.helpInfo = entry(menu, QStringLiteral("&Info..."), QStringLiteral("mnuHelpInfo"));
}

// This menu is not on the bar: the parent widget owns it, and it appears when its popup function
// is called. Its object name matters, because AddFlightServiceEntries compares it to tell the two
// flight menus apart.
void BuildPopupMenu(QWidget& parent, MainActions& actions) {
    auto* menu = new QMenu(QStringLiteral("Popup"), &parent);
    menu->setObjectName(QStringLiteral("mnuPop"));
    actions.popFlit.menu = menu;
    fillFlightMenu(actions.popFlit, QStringLiteral("mnuPopFlit"));
}

// Appends one entry per region, so it must run once per built menu; a second call would add the
// regions again.
void AddRegionEntries(MainActions& actions, const ReferenceTables& tables) {
    QMenu* menu = actions.regionMenu;
    actions.regPart[0]->setVisible(tables.regionCount() > 0);
    // Row 0 of the table is the one the World entry applies, so the loop starts at 1.
    // regionCount() is therefore the last valid row and not the size: with two regions, rows 1 and
    // 2 become mnuRegPart_1 and mnuRegPart_2.
    for (int i = 1; i <= tables.regionCount(); ++i) {
        const RegionEntry& region = tables.regions[static_cast<std::size_t>(i)];
        QAction* item =
            entry(menu, region.name,
                  arrayItemName(QStringLiteral("mnuRegPart"), static_cast<std::size_t>(i)));
        // MainWindow::load reads this row back to decide which region the entry applies.
        item->setData(i);
        actions.regPart.push_back(item);
    }
}

// Called once for the bar menu and once for the popup. Element 0 of fsrv must already exist,
// otherwise the indexes no longer match the service numbers.
void AddFlightServiceEntries(FlightMenuActions& flights, const ReferenceTables& tables) {
    const QString arrayName = flights.menu->objectName() == u"mnuPop"
                                  ? QStringLiteral("mnuPopFlitFSrv")
                                  : QStringLiteral("mnuFlitFSrv");
    for (int i = 1; i <= tables.fsrvCount(); ++i) {
        // Unlike the regions, the services are stored from element 0. For i = 1 the entry shows
        // flightServices[0], is named with the ending _1, carries data 1 and lands in fsrv[1].
        const FSrvEntry& service = tables.flightServices[static_cast<std::size_t>(i - 1)];
        QAction* item = entry(flights.menu, service.displayText,
                              arrayItemName(arrayName, static_cast<std::size_t>(i)), true);
        // Setting the mark from code does not emit triggered, so filling the menu starts no
        // command.
        item->setChecked(service.show);
        item->setData(i);
        flights.fsrv.push_back(item);
    }
}

// Must follow AddFlightServiceEntries for the bar menu, since addAction appends at the end. The
// popup does not get these two commands.
void AddNetworkEntries(MainActions& actions) {
    QMenu* menu = actions.flit.menu;
    separator(menu, QStringLiteral("mnuFlitSep3"));
    menu->addAction(actions.flitConn);
    menu->addAction(actions.flitRoutes);
}
