/*
 * Checks a window that lists routes in a sortable, filterable table. The tests feed rows in
 * through setRows(), act on the table, the filter or the selection, and read the result back
 * through shownRows(), the cells, the count label, the clipboard or a signal. Row numbers refer to
 * the rows as shown, after sorting and filtering, and not to the order in which they were handed
 * in. Until a test sorts by another column, that is flight order compared as text.
 */
#include <QAbstractItemModel>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "dialogs/routetablemodel.h"
#include "dialogs/routetablewindow.h"
#include "support/dialogsetup.h"

namespace {

// Builds a route with one fixed service, so a filter on the service's name matches all rows made
// here. The key is the flight with "K-" in front, which lets a test tell the two apart. Without
// metres the distance counts as unknown, which is not the same as 0.
RouteRow Row(const QString& flight, const QString& from, const QString& to,
             std::optional<double> metres, int legs = 1, QStringList stops = {}) {
    RouteRow row;
    row.flight = flight;
    row.flightKey = "K-" + flight;
    row.serviceCode = "EUR";
    row.serviceName = "Transatlantic Europe";
    row.from = from;
    row.to = to;
    row.stopovers = std::move(stops);
    row.legs = legs;
    row.metres = metres;
    return row;
}

// Distances chosen so that text order and number order differ: "10000" < "900" as text.
std::vector<RouteRow> Fixture() {
    // The order given here is neither the flight order nor the distance order, so a table that did
    // not sort would fail. VM 7 has no distance, and VM 100 is the one route with a stopover.
    return {Row("VM 20", "MKJP", "EGLL", 7'520'000), Row("VM 3", "MKJP", "KMIA", 900'000),
            Row("VM 100", "KMIA", "EGLL", 10'000'000, 2, {"TXKF"}),
            Row("VM 7", "MKJP", "MZBZ", std::nullopt)};
}

QStringList Flights(const std::vector<RouteRow>& rows) {
    QStringList flights;
    for (const RouteRow& row : rows) flights << row.flight;
    return flights;
}

// Reads through the model set on the view, so row 0 is the top row on screen. An index outside the
// model gives an empty string, the same as an empty cell.
QString Cell(RouteTableWindow& window, int row, int column) {
    QAbstractItemModel* model = window.table().model();
    return model->index(row, column).data().toString();
}

}  // namespace

class RouteTableTest : public QObject {
    Q_OBJECT

  private slots:
    void rowsShowEveryColumn();
    void sortsByValue_data();
    void sortsByValue();
    void filterNarrowsAnyColumn();
    void copyGivesTheSelectedRowsInTheShownOrder();
    void doubleClickNamesTheFlight();
    void tabLeavesTheTable();
};

void RouteTableTest::rowsShowEveryColumn() {
    // Declared before the window and therefore destroyed after it, so the setup outlives the
    // window built on its host.
    DialogSetup setup;
    RouteTableWindow window(setup.host(), nullptr);
    window.setRows(Fixture());
    // 10,000,000 m is 10000 km, and divided by 1852 m it is 5399.6 nautical miles, shown rounded
    // as 5400.
    QCOMPARE(window.table().model()->rowCount(), 4);
    // The first row in flight order is "VM 100".
    const QStringList expected{
        "VM 100", "EUR \u2013 Transatlantic Europe", "KMIA", "EGLL", "TXKF", "2", "10000", "5400"};
    for (int column = 0; column < RouteTableModel::ColumnCount; ++column)
        QCOMPARE(Cell(window, 0, column), expected[column]);
    // An unknown distance stays empty.
    QCOMPARE(Cell(window, 3, RouteTableModel::Km), QString());
    QCOMPARE(Control<QLabel>(window, "lblCount").text(), QStringLiteral("4 of 4 flights"));
}

void RouteTableTest::sortsByValue_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("flights");

    // An unknown distance sorts below the known ones, so it comes first ascending and last
    // descending. By text, "10000" would come before "7520" and "900".
    QTest::newRow("km ascending, unknown first")
        << int(RouteTableModel::Km) << int(Qt::AscendingOrder)
        << QStringList{"VM 7", "VM 3", "VM 20", "VM 100"};
    QTest::newRow("km descending") << int(RouteTableModel::Km) << int(Qt::DescendingOrder)
                                   << QStringList{"VM 100", "VM 20", "VM 3", "VM 7"};
    // As text "VM 7" is the greatest, since the digits are compared from the left. By number VM
    // 100 would lead.
    QTest::newRow("flight, as text") << int(RouteTableModel::Flight) << int(Qt::DescendingOrder)
                                     << QStringList{"VM 7", "VM 3", "VM 20", "VM 100"};
}

void RouteTableTest::sortsByValue() {
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, flights);
    DialogSetup setup;
    RouteTableWindow window(setup.host(), nullptr);
    window.setRows(Fixture());
    // Sorted before the second setRows(), so that call has an order to keep.
    window.table().sortByColumn(column, Qt::SortOrder(order));
    QCOMPARE(Flights(window.shownRows()), flights);
    // New rows from the map keep the order chosen.
    std::vector<RouteRow> more = Fixture();
    // 1500 km falls between VM 3 with 900 and VM 20 with 7520, so the new row must land in the
    // middle, not at the end where it was added.
    more.push_back(Row("VM 9", "MKJP", "TNCM", 1'500'000));
    window.setRows(more);
    QCOMPARE(window.shownRows().size(), std::size_t(5));
    // The exact order is spelled out for ascending distance; the other data rows check the count
    // alone.
    if (column == RouteTableModel::Km && order == Qt::AscendingOrder)
        QCOMPARE(Flights(window.shownRows()),
                 (QStringList{"VM 7", "VM 3", "VM 9", "VM 20", "VM 100"}));
}

void RouteTableTest::filterNarrowsAnyColumn() {
    DialogSetup setup;
    RouteTableWindow window(setup.host(), nullptr);
    window.setRows(Fixture());
    struct Case {
        const char* text;
        QStringList flights;  // in flight order
    };
    const Case cases[] = {
        {"egll", {"VM 100", "VM 20"}},                           // the arrival, whatever the case
        {"txkf", {"VM 100"}},                                    // a stopover
        {"transatlantic", {"VM 100", "VM 20", "VM 3", "VM 7"}},  // the service's name
        {"nowhere", {}},
        {"", {"VM 100", "VM 20", "VM 3", "VM 7"}},
    };
    for (const Case& c : cases) {
        // Each text replaces the one before, and the empty one at the end brings all rows back.
        // The checks follow without a wait, so the filter has to act at once.
        window.filter().setText(QString::fromLatin1(c.text));
        QCOMPARE(Flights(window.shownRows()), c.flights);
        // The second number is the total and stays at 4 while the filter hides rows.
        QCOMPARE(Control<QLabel>(window, "lblCount").text(),
                 QStringLiteral("%1 of 4 flights").arg(c.flights.size()));
    }
}

void RouteTableTest::copyGivesTheSelectedRowsInTheShownOrder() {
    DialogSetup setup;
    RouteTableWindow window(setup.host(), nullptr);
    window.setRows(Fixture());
    // Shown order is now VM 100, VM 20, VM 3, VM 7, so rows 2 and 0 below are VM 3 and VM 100.
    window.table().sortByColumn(RouteTableModel::Km, Qt::DescendingOrder);
    QItemSelectionModel& selection = *window.table().selectionModel();
    QAbstractItemModel& model = *window.table().model();
    // Selected bottom first: the copy still follows the rows as shown.
    for (int row : {2, 0})
        selection.select(model.index(row, 0),
                         QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Emptied first, so that the text found later can only come from the copy.
    QGuiApplication::clipboard()->clear();
    // Ctrl+C on the table.
    QAction* copy = window.table().actions().value(0);
    QVERIFY(copy);
    QCOMPARE(copy->shortcut(), QKeySequence(QKeySequence::Copy));
    // Triggering the action directly needs no key focus, so the shortcut is compared separately
    // above.
    copy->trigger();
    // A header line comes first and each line ends with a newline. The service is its code alone,
    // unlike in the table cell, and an empty stopover field still keeps its tab, so the columns
    // stay aligned. 900 km is 485.96 nautical miles, hence 486.
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("flight\tservice\tfrom\tto\tstopovers\tlegs\tkm\tnm\n"
                            "VM 100\tEUR\tKMIA\tEGLL\tTXKF\t2\t10000\t5400\n"
                            "VM 3\tEUR\tMKJP\tKMIA\t\t1\t900\t486\n"));
    // Nothing selected: the clipboard keeps what it had.
    selection.clearSelection();
    QGuiApplication::clipboard()->setText("before");
    window.copySelection();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

void RouteTableTest::doubleClickNamesTheFlight() {
    DialogSetup setup;
    RouteTableWindow window(setup.host(), nullptr);
    window.setRows(Fixture());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The spy records from here on, so it has to exist before the clicks.
    QSignalSpy activated(&window, &RouteTableWindow::flightActivated);
    QTableView& table = window.table();
    // Row 1 in flight order is VM 20. visualRect() gives viewport coordinates, which is why the
    // clicks go to the viewport and not to the table.
    const QRect cell = table.visualRect(table.model()->index(1, RouteTableModel::To));
    // The view takes a double click only on the row the first click pressed.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    QTest::mouseDClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // One signal for both clicks: the single click must not activate the flight. The signal
    // carries the key, not the flight number shown.
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.first().first().toString(), QStringLiteral("K-VM 20"));
}

void RouteTableTest::tabLeavesTheTable() {
    DialogSetup setup;
    RouteTableWindow window(setup.host(), nullptr);
    window.setRows(Fixture());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A widget gets key focus only in an active window, and activation can arrive late, so the
    // focus is polled and not checked once.
    window.activateWindow();
    window.table().setFocus();
    QTRY_VERIFY(window.table().hasFocus());
    window.table().setCurrentIndex(window.table().model()->index(0, 0));
    QTest::keyClick(&window.table(), Qt::Key_Tab);
    // The keyboard reaches the buttons below instead of walking the cells.
    QVERIFY(!window.table().hasFocus());
    // Had Tab moved through the cells, the current column would be 1.
    QCOMPARE(window.table().currentIndex().column(), 0);
}

QTEST_MAIN(RouteTableTest)

#include "dialogs_routetable_test.moc"
