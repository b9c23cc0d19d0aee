/*
 * Checks where the main window comes back after a start and what it stores when it leaves. The
 * first two tests call the placing and state functions directly, with a made-up desktop of two
 * screens, so their numbers do not depend on the machine. The others start the program with a
 * [MainWindow] section and look at the real window, or at the ini text after unload, so their
 * expected boxes are worked out from the actual primary screen where it matters. Stored boxes are
 * in window units, 15 to a pixel at 96 dpi, while expected ones are in pixels.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include "app/windowplacement.h"
#include "support/startedprogram.h"

// The main window's stored state and box as they come back: on a screen, at most as large
// as it, never minimised; and the state it leaves at exit.

namespace {

// A desktop of two screens side by side (available areas, in pixels).
const QRect kPrimary(0, 0, 1920, 1040);
// Starts where the first screen ends, at x = 1920, and is 40 pixels lower in height, so a box near
// the bottom can be on the first screen and yet below the second.
const QRect kSecond(1920, 0, 1280, 1000);

// Asked at run time, since the started program sees the real screen and not the two made up above.
QRect primaryArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// The window's box in pixels as it was set: the inverse of what the load applies.
QRect boxInPixels(const MainWindow& window) { return QRect(window.pos(), window.size()); }

}  // namespace

class WindowPlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void placeOnScreens_data();
    void placeOnScreens();
    void stateAtExit_data();
    void stateAtExit();
    void restoredState_data();
    void restoredState();
    void restoredBoxStaysOnTheDesktop_data();
    void restoredBoxStaysOnTheDesktop();
    void stateWrittenAtExit_data();
    void stateWrittenAtExit();
};

void WindowPlacementTest::placeOnScreens_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("on the primary screen: kept")
        << QRect(100, 100, 800, 600) << QRect(100, 100, 800, 600);
    QTest::newRow("on the second screen: kept")
        << QRect(2000, 50, 800, 600) << QRect(2000, 50, 800, 600);
    // The box runs from x = 1800 to 2600: 120 pixels on the first screen and 680 on the second.
    QTest::newRow("across both, mostly on the second: kept")
        << QRect(1800, 100, 800, 600) << QRect(1800, 100, 800, 600);
    // It reaches 160 pixels below the first screen (600 + 600 against 1040). A box that shows
    // enough is not pulled in, so hanging over an edge is allowed.
    QTest::newRow("partly past the right edge: kept")
        << QRect(1500, 600, 800, 600) << QRect(1500, 600, 800, 600);
    QTest::newRow("huge: the size of its screen, inside it")
        << QRect(0, 0, 6666666, 6666666) << kPrimary;
    // Only the width is over the limit: it is cut from 5000 to 1280, which leaves x = 1920 as the
    // sole place that fits. Height and y stay as they were.
    QTest::newRow("too wide on the second screen: its width, moved inside")
        << QRect(2500, 100, 5000, 600) << QRect(1920, 100, 1280, 600);
    // Centred with its size kept: (1920 - 694) / 2 = 613 and (1040 - 510) / 2 = 265.
    QTest::newRow("far up and left: centred on the primary screen")
        << QRect(-6666, -6666, 694, 510) << QRect(613, 265, 694, 510);
    // Just 20 by 10 pixels lie on the first screen, and the second ends at y = 1000, above the
    // box. That is too little to grab, so it is centred: (1920 - 800) / 2 = 560 and (1040 - 600) /
    // 2 = 220.
    QTest::newRow("a sliver showing is off the screens too")
        << QRect(1900, 1030, 800, 600) << QRect(560, 220, 800, 600);
    QTest::newRow("off every screen and huge: the primary screen")
        << QRect(90000, 90000, 99999, 99999) << kPrimary;
}

void WindowPlacementTest::placeOnScreens() {
    QFETCH(QRect, wanted);
    QFETCH(QRect, placed);
    QCOMPARE(PlaceOnScreens(wanted, {kPrimary, kSecond}, kPrimary), placed);
}

void WindowPlacementTest::stateAtExit_data() {
    QTest::addColumn<int>("states");
    QTest::addColumn<int>("stored");
    QTest::newRow("normal") << int(Qt::WindowNoState) << 0;
    QTest::newRow("minimised") << int(Qt::WindowMinimized) << 1;
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << 2;
    // Qt keeps both flags when a maximised window is minimised; the minimised one decides what is
    // stored.
    QTest::newRow("maximised, then minimised")
        << int(Qt::WindowMaximized | Qt::WindowMinimized) << 1;
}

void WindowPlacementTest::stateAtExit() {
    QFETCH(int, states);
    QFETCH(int, stored);
    QCOMPARE(int(WindowStateAtExit(Qt::WindowStates(states))), stored);
}

void WindowPlacementTest::restoredState_data() {
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("boxApplied");
    QTest::newRow("normal") << QByteArray("0") << false << true;
    QTest::newRow("minimised comes back as a normal window") << QByteArray("1") << false << true;
    QTest::newRow("maximised") << QByteArray("2") << true << false;
}

void WindowPlacementTest::restoredState() {
    QFETCH(QByteArray, state);
    QFETCH(bool, maximised);
    QFETCH(bool, boxApplied);
    StartedProgram program;
    // The state is joined in as text, so a row can try any value the ini file may hold.
    QVERIFY(program.start("[MainWindow]\nSave=1\nState=" + state +
                          "\nPosition=1200,2400\nSize=9000,6000\n"));
    const MainWindow& window = *program.window;
    QVERIFY(!window.isMinimized());
    QCOMPARE(window.isMaximized(), maximised);
    // Compares two truths: a normal window must have exactly the stored box, a maximised one must
    // not have it.
    QCOMPARE(window.windowBox() == (WindowBox{1200, 2400, 9000, 6000}), boxApplied);
}

void WindowPlacementTest::restoredBoxStaysOnTheDesktop_data() {
    QTest::addColumn<QByteArray>("box");
    QTest::addColumn<QRect>("expected");  // pixels; a null size: the primary screen's area
    const QRect area = primaryArea();
    // The huge size is cut to the available area, so the box equals that area and its corner.
    QTest::newRow("size larger than any screen")
        << QByteArray("Position=0,0\nSize=99999999,99999999\n") << area;
    const QSize stored(600, 400);  // 9000 × 6000 window units at 96 dpi
    QRect centred(QPoint(), stored);
    centred.moveCenter(area.center());
    QTest::newRow("position far off every screen")
        << QByteArray("Position=-99999,-99999\nSize=9000,6000\n") << centred;
    // Position holds the top before the left: 1200 / 15 = 80 is y and 2400 / 15 = 160 is x. Size
    // holds the width first: 9000 / 15 = 600 and 6000 / 15 = 400.
    QTest::newRow("a place on the screen is kept")
        << QByteArray("Position=1200,2400\nSize=9000,6000\n") << QRect(QPoint(160, 80), stored);
    // Too small to hold a map: the start size, 10410 × 7650 window units, in its place.
    const QSize start(694, 510);
    QTest::newRow("negative size")
        << QByteArray("Position=1200,2400\nSize=-500,-500\n") << QRect(QPoint(160, 80), start);
    QTest::newRow("no size") << QByteArray("Position=1200,2400\nSize=0,0\n")
                             << QRect(QPoint(160, 80), start);
    // Each dimension is judged alone. A height of 4499 is one unit under the least allowed, so it
    // becomes the start height of 510 pixels, while the width of 600 stays.
    QTest::newRow("only the height too small")
        << QByteArray("Position=1200,2400\nSize=9000,4499\n")
        << QRect(QPoint(160, 80), QSize(600, start.height()));
    // The limits themselves are still valid: 6000 / 15 = 400 and 4500 / 15 = 300 pixels.
    QTest::newRow("the smallest size is kept")
        << QByteArray("Position=1200,2400\nSize=6000,4500\n") << QRect(160, 80, 400, 300);
}

void WindowPlacementTest::restoredBoxStaysOnTheDesktop() {
    QFETCH(QByteArray, box);
    QFETCH(QRect, expected);
    StartedProgram program;
    // State=0 matters here, as a maximised start does not apply the stored box.
    QVERIFY(program.start("[MainWindow]\nSave=1\nState=0\n" + box));
    QCOMPARE(boxInPixels(*program.window), expected);
}

void WindowPlacementTest::stateWrittenAtExit_data() {
    QTest::addColumn<int>("states");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("minimised from the normal state")
        << int(Qt::WindowMinimized) << QByteArray("State=1");
    QTest::newRow("minimised from the maximised state")
        << int(Qt::WindowMaximized | Qt::WindowMinimized) << QByteArray("State=1");
    QTest::newRow("maximised") << int(Qt::WindowMaximized) << QByteArray("State=2");
}

void WindowPlacementTest::stateWrittenAtExit() {
    QFETCH(int, states);
    QFETCH(QByteArray, stored);
    StartedProgram program;
    QVERIFY(program.start("[MainWindow]\nSave=1\nState=0\nPosition=1200,2400\nSize=9000,6000\n"));
    MainWindow& window = *program.window;
    // The state has to be set before unload, which writes the ini text read below.
    window.setWindowState(Qt::WindowStates(states));
    window.unload();
    const QByteArray after = program.iniText();
    QVERIFY2(after.contains(stored), after.constData());
    // Only the normal state stores the box: the last normal one stays for the next start.
    QVERIFY(after.contains("Position=1200,2400"));
    // Had the box been written in these states, the size of a maximised or minimised window would
    // have replaced the one the user chose.
    QVERIFY(after.contains("Size=9000,6000"));
}

QTEST_MAIN(WindowPlacementTest)
#include "app_windowplacement_test.moc"
