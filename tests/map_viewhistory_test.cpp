/*
 * Checks the back and forward steps through the map views shown earlier. Showing a view records it
 * and makes it current; goBack and goForward move through the record and return the view reached,
 * or an empty optional at either end. The tests walk sequences of numbered views, so each expected
 * result names the exact step.
 */
#include <QTest>

#include "map/viewhistory.h"

namespace {

// A view told apart by its west edge.
ViewBounds View(int west) { return ViewBounds{float(west), 10, float(west + 20), 30}; }

}  // namespace

class ViewHistoryTest : public QObject {
    Q_OBJECT

  private slots:
    void backAndForwardRetraceTheViews();
    void newViewAfterBackClearsForward();
    void sameViewAgainRecordsNothing();
    void keepsTheLatestFiftyViews();
};

void ViewHistoryTest::backAndForwardRetraceTheViews() {
    ViewHistory history;
    QVERIFY(!history.goBack());
    history.show(View(0));
    // The first view has nothing before it.
    QVERIFY(!history.canGoBack());
    history.show(View(1));
    history.show(View(2));

    // An empty optional equals no view, so these comparisons also fail if there is nowhere to go.
    QCOMPARE(history.goBack(), View(1));
    QCOMPARE(history.goBack(), View(0));
    QVERIFY(!history.canGoBack());
    // A refused step must leave the position alone: the next step forward still gives View(1).
    QVERIFY(!history.goBack());
    QCOMPARE(history.goForward(), View(1));
    QCOMPARE(history.goForward(), View(2));
    QVERIFY(!history.canGoForward());
    QVERIFY(!history.goForward());
    // Showing the view it went to records nothing.
    history.show(View(2));
    // Had View(2) been recorded twice, this step would return View(2) again.
    QCOMPARE(history.goBack(), View(1));
}

void ViewHistoryTest::newViewAfterBackClearsForward() {
    ViewHistory history;
    for (int view : {0, 1, 2}) history.show(View(view));
    QCOMPARE(history.goBack(), View(1));
    QVERIFY(history.canGoForward());
    // The record 0, 1, 2 stands at 1, so showing 7 replaces 2 and leaves 0, 1, 7.
    history.show(View(7));
    QVERIFY(!history.canGoForward());
    QCOMPARE(history.goBack(), View(1));
    QCOMPARE(history.goBack(), View(0));
}

void ViewHistoryTest::sameViewAgainRecordsNothing() {
    ViewHistory history;
    history.show(View(0));
    history.show(View(1));
    history.show(View(1));
    QCOMPARE(history.goBack(), View(0));
    QVERIFY(!history.canGoBack());
}

void ViewHistoryTest::keepsTheLatestFiftyViews() {
    ViewHistory history;
    for (int view = 0; view <= 60; ++view) history.show(View(view));
    int steps = 0;
    std::optional<ViewBounds> last;
    // The loop stops on the empty optional, so the last real view is kept separately.
    while (auto previous = history.goBack()) {
        last = previous;
        ++steps;
    }
    QCOMPARE(steps, int(ViewHistory::kDepth));
    // 61 views were shown. Going back 50 steps from View(60) ends at View(10); the ten before it
    // were dropped.
    QCOMPARE(last, View(10));
    // Forward holds all of them again, up to the view shown last.
    while (history.canGoForward()) last = history.goForward();
    QCOMPARE(last, View(60));
}

QTEST_APPLESS_MAIN(ViewHistoryTest)
#include "map_viewhistory_test.moc"
