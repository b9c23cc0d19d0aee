/*
 * Starts the whole program on the fixture flights, right-clicks the map at an airport and checks
 * the popup, the tool tip and the flights its entries select. PixelOf turns map coordinates into
 * the window pixel that the simulated events need; it reads the view of the running program, so
 * StartWithAirports has to succeed first. Each test function builds its own StartedProgram, so a
 * selection made in one does not reach the next. Captions flattens a menu into strings, which lets
 * whole menus be compared in order.
 */
#include <QAction>
#include <QHelpEvent>
#include <QMenu>
#include <QToolTip>
#include <QtTest>

#include "app/airportpopup.h"
#include "app/mainwindow.h"
#include "app/programstate.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "support/startedprogram.h"

// The fixture's flights: VM102 PRT-VMH, VM101 VMH-PRT, VM201 VMH-NRK-SEL,
// VM301 SEL-PRT-NRK-VMH, VM302 VMH-''-SEL.

namespace {

// The window position (pixels) of a map point in the current view, across the seam too.
QPoint PixelOf(const StartedProgram& program, double x, double y) {
    // Projected on a copy: ProjectPoint leaves its result in ProjX and ProjY of the view it is
    // given, and the running program's view must not change through a lookup.
    MapView view = program.state.view;
    ProjectPoint(view, float(x), float(y));
    const double twips = program.window->mapWindow().twipsPerPixel();
    return QPoint(int(view.ProjX / twips), int(view.ProjY / twips));
}

// A program with both airport layers on, its window shown.
bool StartWithAirports(StartedProgram& program) {
    // In the MenuEntryChecked settings these three keys default to "0", and while Save is off the
    // defaults serve as check marks. Save=1 is therefore needed for the other two lines to count.
    if (!program.startMain("Save=1\nViewAllAirport=1\nViewDestination=1\n")) return false;
    return program.state.view.MapWidth > 0;
}

QStringList Captions(const QMenu& menu) {
    QStringList captions;
    // A separator is listed as "-", so that its place in the menu is compared too.
    for (const QAction* action : menu.actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

}  // namespace

class AirportPopupTest : public QObject {
    Q_OBJECT

  private slots:
    void rightClickOnAnAirportOffersItsFlights_data();
    void rightClickOnAnAirportOffersItsFlights();
    void flightEntriesShowTheFlightsAsSelected();
    void rightClickBesideAirportsKeepsTheMapPopup();
};

void AirportPopupTest::rightClickOnAnAirportOffersItsFlights_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("tipLine");  // "" for none

    // VM101, VM201 and VM302 leave VMH, VM102 and VM301 end there: 3 + 2 = 5 calling.
    QTest::newRow("a hub") << "VMH" << 185.5 << 40.25
                           << QStringList{"VMH \u2013 Velmora Central", "Flights from here (3)",
                                          "Flights to here (2)", "All flights through here (5)",
                                          "Centre here"}
                           << "VMA flights: 3 departing, 2 arriving, 5 calling";
    // Only stopovers: nothing departs or arrives here.
    QTest::newRow("stopovers only")
        << "NRK" << 195.0 << 25.5
        << QStringList{"NRK \u2013 Nordvik", "Flights from here (0)", "Flights to here (0)",
                       "All flights through here (2)", "Centre here"}
        << "VMA flights: 0 departing, 0 arriving, 2 calling";
    // Not one of the airline's airports: no flights, and the tool tip has no flights line.
    QTest::newRow("other airport")
        << "KES" << 210.5 << 30.0
        << QStringList{"KES \u2013 Kessering", "Flights from here (0)", "Flights to here (0)",
                       "All flights through here (0)", "Centre here"}
        << "";
}

void AirportPopupTest::rightClickOnAnAirportOffersItsFlights() {
    QFETCH(QString, code);
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QStringList, entries);
    QFETCH(QString, tipLine);
    StartedProgram program;
    QVERIFY(StartWithAirports(program));
    MapWindow& map = program.map();
    const QPoint dot = PixelOf(program, x, y);
    // A miss gives a null pointer and so an empty code; a wrong position then fails here and not
    // in the popup checks below.
    QCOMPARE(map.airportAt(dot) ? map.airportAt(dot)->code : QString(), code);

    // The checks below run while the popup is open, so the press has to return without waiting for
    // a choice.
    QTest::mousePress(&map, Qt::RightButton, Qt::NoModifier, dot);
    QMenu& popup = program.window->airportPopup().menu();
    QVERIFY(popup.isVisible());
    QVERIFY(!program.window->actions().popFlit.menu->isVisible());
    // The airport's entries, a separator, then the map popup's own entries unchanged.
    QStringList expected = entries;
    // Read from the live map popup, so a new entry there needs no change here.
    expected << "-" << Captions(*program.window->actions().popFlit.menu);
    QCOMPARE(Captions(popup), expected);
    QVERIFY(!popup.actions()[0]->isEnabled());
    // Entries 1 to 3 have the same index in both lists. For NRK the two captions ending in "(0)"
    // must be disabled and "All flights through here (2)" enabled.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(popup.actions()[i]->isEnabled(), !entries[i].endsWith(u"(0)"));
    popup.hide();

    // Sent straight to the map, so the test need not wait for the tool tip delay.
    QHelpEvent help(QEvent::ToolTip, dot, map.mapToGlobal(dot));
    QApplication::sendEvent(&map, &help);
    const QStringList tip = QToolTip::text().split(u'\n');
    QVERIFY2(tip.first().startsWith(code), qPrintable(QToolTip::text()));
    // An empty tipLine asks for a missing line, so the whole text is searched; the last line is
    // then some other part of the tip.
    if (tipLine.isEmpty())
        QVERIFY(!QToolTip::text().contains(u"VMA flights"));
    else
        QCOMPARE(tip.last(), tipLine);
}

void AirportPopupTest::flightEntriesShowTheFlightsAsSelected() {
    StartedProgram program;
    QVERIFY(StartWithAirports(program));
    // Runs once, before the loop: the first case starts from the display this entry leaves, each
    // later one from the selection of the case before.
    program.action("mnuFlitFSrv_1")->trigger();
    const QPoint dot = PixelOf(program, 185.5, 40.25);
    struct Case {
        const char* entry;
        QStringList keys;  // in the flight table's order: by service, CH, EX, RG
    };
    // The order is by service first, so VM302 (CH) comes before VM101 (EX). The third list is the
    // first two merged, as each VMH flight starts or ends there.
    const Case cases[] = {
        {"mnuPopAprtFrom", {"CH-VM302", "EX-VM101", "RG-VM201"}},
        {"mnuPopAprtTo", {"CH-VM301", "EX-VM102"}},
        {"mnuPopAprtThru", {"CH-VM301", "CH-VM302", "EX-VM101", "EX-VM102", "RG-VM201"}},
    };
    for (const Case& c : cases) {
        // A new spy for each case, made before the press, so the count of 1 below also rules out a
        // redraw caused by opening the popup.
        QSignalSpy drawn(program.window.get(), &MainWindow::mapDrawn);
        QTest::mousePress(&program.map(), Qt::RightButton, Qt::NoModifier, dot);
        QMenu& popup = program.window->airportPopup().menu();
        // Found by object name, because the captions contain flight counts.
        QAction* entry = popup.findChild<QAction*>(QString::fromLatin1(c.entry));
        QVERIFY(entry);
        entry->trigger();
        popup.hide();
        const FlightDisplayState& display = program.state.flightDisplay;
        QVERIFY(!display.ShowFSrvFlit);
        QCOMPARE(display.SeleFlitList, c.keys);
        // As after a confirmed flight dialog: no service flagged, Show selected flights on.
        QVERIFY(!program.state.tables.flightServices[0].show);
        QVERIFY(program.action("mnuFlitSele")->isEnabled());
        QCOMPARE(drawn.count(), 1);
    }
}

void AirportPopupTest::rightClickBesideAirportsKeepsTheMapPopup() {
    StartedProgram program;
    QVERIFY(StartWithAirports(program));
    const QPoint empty = PixelOf(program, 20.0, 170.0);
    // Makes sure the point really is empty; otherwise the test would check the wrong popup.
    QVERIFY(!program.map().airportAt(empty));
    QTest::mousePress(&program.map(), Qt::RightButton, Qt::NoModifier, empty);
    QVERIFY(program.window->actions().popFlit.menu->isVisible());
    QVERIFY(!program.window->airportPopup().menu().isVisible());
    program.window->actions().popFlit.menu->hide();
}

// QTEST_MAIN creates the QApplication that the widgets need. The moc file is included because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(AirportPopupTest)
#include "app_airportpopup_test.moc"
