/*
 * Drives the main window the way a user does and checks how the view's history, the fit to the
 * flights and the ring around a close-up behave. ChangeView turns a word into one real action,
 * event or call, and Requested reads the resulting view out of the program state, so the tests
 * compare views before and after a step. Each test starts its own StartedProgram and waits until
 * the window is exposed before it touches the view. The undo test is run once for each kind of
 * change; the other tests chain a few changes in a fixed order.
 */
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>

#include "app/mainwindow.h"
#include "app/viewcommands.h"
#include "map/mapview.h"
#include "map/mapwindow.h"
#include "support/startedprogram.h"

namespace {

// One change of view as the user makes it, on a shown main window.
void ChangeView(StartedProgram& program, const QString& kind) {
    // The window has to be shown before this is called: the mouse positions below are counted from
    // the middle of the map's rectangle, which follows from the layout.
    MainWindow& window = *program.window;
    MapWindow& map = window.mapWindow();
    const QPoint middle = map.rect().center();
    if (kind == u"zoom entry") {
        program.action("mnuZoomIn")->trigger();
    } else if (kind == u"zoom button") {
        window.findChild<QToolButton*>("cmdZoomIn2")->click();
    } else if (kind == u"region") {
        program.action("mnuRegPart_2")->trigger();
    } else if (kind == u"click") {
        QTest::mouseClick(&map, Qt::LeftButton, Qt::NoModifier, middle + QPoint(40, 20));
    } else if (kind == u"box") {
        QTest::mousePress(&map, Qt::LeftButton, Qt::NoModifier, middle);
        // The drag is built by hand so that it says exactly what a drag says: no button caused the
        // move (NoButton), while the left one is held down. It ends where the release below
        // happens, 80 right and 50 down of the press.
        QMouseEvent drag(QEvent::MouseMove, QPointF(middle + QPoint(80, 50)),
                         map.mapToGlobal(QPointF(middle + QPoint(80, 50))), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&map, &drag);
        QTest::mouseRelease(&map, Qt::LeftButton, Qt::NoModifier, middle + QPoint(80, 50));
    } else if (kind == u"wheel") {
        // An angle delta of 120 is one notch of an ordinary wheel, in eighths of a degree. The
        // pixel delta stays empty, as it does for a plain mouse.
        QWheelEvent wheel(QPointF(middle), map.mapToGlobal(QPointF(middle)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map, &wheel);
    } else if (kind == u"key") {
        QTest::keyClick(&map, Qt::Key_Right);
    } else if (kind == u"fit") {
        // Flights have to be shown first, because the fit leaves the view alone when there are
        // none.
        program.action("mnuFlitFSrv_1")->trigger();
        program.action("mnuZoomFit")->trigger();
    } else if (kind == u"close-up") {
        window.viewCommands().closeUpOn(MapPoint{185.5, 40.25});
    } else {
        // QFAIL returns from this helper only, so the calling test runs on after an unknown word,
        // already marked as failed.
        QFAIL(qPrintable(QStringLiteral("unknown change ") + kind));
    }
}

// Two of these values can be compared directly, so a test can tell that going back restored
// exactly the earlier view and not merely a similar one.
ViewBounds Requested(const StartedProgram& program) { return RequestedViewOf(program.state.view); }

}  // namespace

class ViewCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyChangeOfViewCanBeUndone_data();
    void everyChangeOfViewCanBeUndone();
    void newChangeClearsForward();
    void fitShowsEveryRouteAirport();
    void ringStaysUntilTheViewChanges();
};

void ViewCommandsTest::everyChangeOfViewCanBeUndone_data() {
    QTest::addColumn<QString>("kind");
    // The words must match those ChangeView knows. A new kind of change needs a branch there and a
    // row here.
    for (const char* kind :
         {"zoom entry", "zoom button", "region", "click", "box", "wheel", "key", "fit", "close-up"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void ViewCommandsTest::everyChangeOfViewCanBeUndone() {
    QFETCH(QString, kind);
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    program.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
    QAction* back = program.action("mnuZoomBack");
    QAction* forward = program.action("mnuZoomForward");
    QVERIFY(!back->isEnabled());
    QVERIFY(!forward->isEnabled());

    // Taken by value before the change, since the state it is read from moves on with the view.
    const ViewBounds before = Requested(program);
    ChangeView(program, kind);
    const ViewBounds after = Requested(program);
    QVERIFY(after != before);
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());

    // One step back must use up the whole history: back is disabled again, so the change was
    // stored as a single entry, even a box that took three mouse events.
    back->trigger();
    QCOMPARE(Requested(program), before);
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(Requested(program), after);
    QVERIFY(back->isEnabled());
    QVERIFY(!forward->isEnabled());
}

void ViewCommandsTest::newChangeClearsForward() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    program.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
    const ViewBounds world = Requested(program);
    // The history grows to world, zoomed, moved. Going back once leaves zoomed as the current view
    // and moved ahead of it.
    ChangeView(program, "zoom entry");
    ChangeView(program, "key");
    // Alt+Left on the map goes back too; the arrow key alone moves the map.
    QTest::keyClick(&program.map(), Qt::Key_Left, Qt::AltModifier);
    QVERIFY(program.action("mnuZoomForward")->isEnabled());
    // A change made from the middle of the history drops what lay ahead, here the moved view. Two
    // steps back then go from the region over the zoomed view to the world.
    ChangeView(program, "region");
    QVERIFY(!program.action("mnuZoomForward")->isEnabled());
    program.action("mnuZoomBack")->trigger();
    program.action("mnuZoomBack")->trigger();
    QCOMPARE(Requested(program), world);
}

void ViewCommandsTest::fitShowsEveryRouteAirport() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    program.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(program.window.get()));
    // No flights shown: the view stays.
    const ViewBounds world = Requested(program);
    program.action("mnuZoomFit")->trigger();
    QCOMPARE(Requested(program), world);

    // Regional: VM201 VMH -> NRK -> SEL.
    program.action("mnuFlitFSrv_2")->trigger();
    program.action("mnuZoomFit")->trigger();
    const MapView& view = program.state.view;
    for (const MapPoint& airport :
         {MapPoint{185.5, 40.25}, MapPoint{195.0, 25.5}, MapPoint{200.0, 50.0}})
        QVERIFY(IsInsideView(view, airport));
    // Close: the span is the airports' 14.5 degrees and a margin, well below the world's.
    QVERIFY(view.MapSpanLon < 60);
}

void ViewCommandsTest::ringStaysUntilTheViewChanges() {
    StartedProgram program;
    QVERIFY(program.start(QByteArray()));
    MainWindow& window = *program.window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.mapScene().ring);
    const MapPoint velmora{185.5, 40.25};
    window.viewCommands().closeUpOn(velmora);
    QVERIFY(program.state.view.HiResMode);
    // Checked before the next line reads through it, as the ring may be absent.
    QVERIFY(window.mapScene().ring);
    QCOMPARE(window.mapScene().ring->x, velmora.x);
    // A redraw without a change of view keeps it.
    program.action("mnuViewCentr")->trigger();
    QVERIFY(window.mapScene().ring);

    // The ring belongs to the close-up only as long as the view stays; any key that moves the map
    // must drop it.
    ChangeView(program, "key");
    QVERIFY(!window.mapScene().ring);
    // Coming back to the close-up does not bring it back.
    program.action("mnuZoomBack")->trigger();
    QVERIFY(!window.mapScene().ring);
}

QTEST_MAIN(ViewCommandsTest)
#include "app_viewcommands_test.moc"
