/*
 * Drives the main window's find field against the fixture network: a match passed straight to
 * choose(), a text typed and confirmed with Return, focus through actFind, and the field's clear
 * button. Each test function starts a program of its own, so no selection or view carries over
 * between tests or data rows. The outcome is read back from program.state, which holds the view,
 * the flight display and the service flags, and from the map scene's ring.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QtTest>

#include "app/findcommands.h"
#include "app/mainwindow.h"
#include "app/programstate.h"
#include "dialogs/searchcompleter.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "support/startedprogram.h"

// The fixture's flights: VM102 PRT-VMH, VM101 VMH-PRT (Express), VM201 VMH-NRK-SEL (Regional),
// VM301 SEL-PRT-NRK-VMH, VM302 VMH-''-SEL (Charter).

namespace {

struct Place {
    double x;
    double y;
};
// Map coordinates, not plain degrees: x is the longitude plus 180 and y is 90 minus the latitude.
// Nordvik at 15° E, 64.5° N thus becomes 195, 25.5.
const Place kVelmora{185.5, 40.25};
const Place kNordvik{195.0, 25.5};
const Place kSelbrook{200.0, 50.0};

// The place is tried at its own x and one full turn further on, so a view whose longitudes run
// past 360 still counts as showing it. Velmora is looked for at 185.5 and at 545.5.
bool Shows(const MapView& view, const Place& place) {
    return IsInsideView(view, MapPoint{place.x, place.y}) ||
           IsInsideView(view, MapPoint{place.x + 360.0, place.y});
}

}  // namespace

class FindTest : public QObject {
    Q_OBJECT

  private slots:
    void choosingEachKind_data();
    void choosingEachKind();
    void typingListsMatchesAndEnterTakesTheBest();
    void ctrlFFocusesTheField();
    void clearButtonComesWithFocusOrText_data();
    void clearButtonComesWithFocusOrText();
};

void FindTest::choosingEachKind_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("selected");  // the selection shown, "" for service flights
    QTest::addColumn<int>("service");       // the service flagged, 0 for none

    // Typed in lower case, so the row passes only if the search ignores case.
    QTest::newRow("airport by city") << "velmora" << int(MatchKind::Airport) << "" << 0;
    // A selected flight is held as service code, hyphen and number, here RG for Regional.
    QTest::newRow("flight by number") << "VM201" << int(MatchKind::Flight) << "RG-VM201" << 0;
    // The service list: EX, RG, CH.
    QTest::newRow("service by name") << "Regional" << int(MatchKind::Service) << "" << 2;
}

void FindTest::choosingEachKind() {
    QFETCH(QString, text);
    QFETCH(int, kind);
    QFETCH(QString, selected);
    QFETCH(int, service);
    StartedProgram program;
    QVERIFY(program.startMain());
    MainWindow& window = *program.window;
    const std::vector<SearchMatch> matches = program.state.network->search().find(text);
    QVERIFY(!matches.empty());
    // The kind is checked on the first match, so a row also fails when a match of another kind
    // ranks ahead.
    QCOMPARE(int(matches.front().kind), kind);

    window.findCommands().choose(matches.front());
    const MapView& view = program.state.view;
    const FlightDisplayState& display = program.state.flightDisplay;
    QCOMPARE(window.findCommands().field().text(), matches.front().displayText);
    if (kind == int(MatchKind::Airport)) {
        // A close-up centred on it, circled.
        QVERIFY(view.HiResMode);
        // The centre is the left edge plus half the span: with a span of 10 the left edge would
        // have to be 180.5. The tolerance allows for rounding in the view's numbers.
        QVERIFY(std::abs(view.MapFromLon + view.MapSpanLon / 2 - kVelmora.x) < 0.01);
        QVERIFY(window.mapScene().ring);
        QCOMPARE(window.mapScene().ring->y, kVelmora.y);
        QVERIFY(display.ShowFSrvFlit);
        return;
    }
    QVERIFY(!window.mapScene().ring);
    // Selected flights and service flights exclude each other here: the flag must be off for VM201
    // and on for Regional.
    QCOMPARE(display.ShowFSrvFlit, selected.isEmpty());
    if (!selected.isEmpty()) QCOMPARE(display.SeleFlitList, QStringList{selected});
    // Services count from 1 but the table from 0, so service 2 is flagged at index 1. With service
    // 0 no flag may be set.
    for (int i = 1; i <= 3; ++i)
        QCOMPARE(program.state.tables.flightServices[std::size_t(i - 1)].show, i == service);
    // Both show VM201 only: the view is fitted to its airports.
    for (const Place& place : {kVelmora, kNordvik, kSelbrook}) QVERIFY(Shows(view, place));
    // A view of the whole world would show the three airports as well; the limit proves that the
    // view was narrowed. They span only 14.5 in x, from 185.5 to 200.
    QVERIFY(view.MapSpanLon < 60);
    QVERIFY(program.action("mnuZoomBack")->isEnabled());
}

void FindTest::typingListsMatchesAndEnterTakesTheBest() {
    StartedProgram program;
    QVERIFY(program.startMain());
    QLineEdit& field = program.window->findCommands().field();
    QCOMPARE(field.placeholderText(), QStringLiteral("Find airport, city, flight\u2026"));
    auto* completer = field.findChild<SearchCompleter*>();
    QVERIFY(completer);
    field.setFocus();
    QTest::keyClicks(&field, "sel");
    QVERIFY(!completer->matches().empty());
    QAbstractItemView* list = completer->completer().popup();
    QVERIFY(list->isVisible());
    QCOMPARE(list->model()->rowCount(), int(completer->matches().size()));
    QCOMPARE(list->model()->index(0, 0).data().toString(),
             completer->matches().front().displayText);

    // With the list hidden, Return reaches the field with no entry picked, and the first match has
    // to be taken.
    list->hide();
    QTest::keyClick(&field, Qt::Key_Return);
    // Selbrook: a close-up of it.
    QVERIFY(program.state.view.HiResMode);
    QVERIFY(Shows(program.state.view, kSelbrook));

    // Nothing matches: nothing happens.
    field.clear();
    QTest::keyClicks(&field, "zzzz");
    QVERIFY(completer->matches().empty());
    // Taken after the first search moved the view, so the comparison is with the Selbrook
    // close-up, not the view at the start.
    const ViewBounds before = RequestedViewOf(program.state.view);
    QTest::keyClick(&field, Qt::Key_Return);
    QCOMPARE(RequestedViewOf(program.state.view), before);
}

void FindTest::ctrlFFocusesTheField() {
    StartedProgram program;
    QVERIFY(program.startMain());
    QLineEdit& field = program.window->findCommands().field();
    // Focus goes elsewhere first; otherwise the check after the trigger could pass without the
    // action doing anything.
    program.map().setFocus();
    QVERIFY(program.window->focusWidget() != &field);
    program.action("actFind")->trigger();
    QCOMPARE(program.window->focusWidget(), &field);
    QCOMPARE(program.action("actFind")->shortcut(), QKeySequence(QKeySequence::Find));
}

void FindTest::clearButtonComesWithFocusOrText_data() {
    QTest::addColumn<bool>("focus");  // else a text chosen without the field having the focus
    QTest::newRow("Ctrl+F") << true;
    QTest::newRow("text chosen") << false;
}

void FindTest::clearButtonComesWithFocusOrText() {
    QFETCH(bool, focus);
    StartedProgram program;
    QVERIFY(program.startMain());
    QLineEdit& field = program.window->findCommands().field();
    program.map().setFocus();
    if (focus) {
        program.action("actFind")->trigger();
    } else {
        program.window->findCommands().choose(program.state.network->search().find("VM201")[0]);
    }
    // Polled, so the button may also appear only once the event loop has run.
    QTRY_VERIFY(field.isClearButtonEnabled());
    if (!focus) QVERIFY(!field.text().isEmpty());
}

QTEST_MAIN(FindTest)
#include "app_find_test.moc"
