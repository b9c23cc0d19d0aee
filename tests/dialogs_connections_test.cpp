/*
 * Types airports into ConnectionsDialog, presses its buttons and checks the listed journeys, the
 * count label, the messages and the flight keys it hands back. A small Network supplies what the
 * dialog needs: a search index to resolve the typed names and a connection finder to search the
 * flights. The dialog is not shown; buttons are triggered with click(), and messages are collected
 * in setup.fake. Each test builds a fresh Network and dialog, so no selection or message carries
 * over.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "data/flighttable.h"
#include "dialogs/connectionsdialog.h"
#include "network/airportflights.h"
#include "network/flightdistances.h"
#include "network/searchindex.h"
#include "support/dialogsetup.h"

namespace {

AirportEntry Airport(const QString& code, const QString& name, const QString& city, double x,
                     double y) {
    return AirportEntry{code, QString(), name, city, QString(), x, y, true};
}

FlightRecord Flight(const QString& number, const QString& departure, QStringList stops,
                    const QString& arrival) {
    // The key is "EX-" plus the number, so "VM 3" has the key "EX-VM 3". The display test expects
    // these keys, not the bare numbers.
    return FlightRecord{number, "EX", "EX-" + number, departure, std::move(stops), arrival};
}

// Alder to Cobb: directly with VM 3 (through Birch), or with VM 1 and a change at Birch onto
// VM 2. Two airports share a city, so "Dunmore" names none alone.
struct Network {
    AirportDirectory airports{{Airport("AAAA", "Alder Field", "Alder", 100, 70),
                               Airport("BBBB", "Birch Airport", "Birch", 105, 72),
                               Airport("CCCC", "Cobb International", "Cobb", 110, 75),
                               Airport("DDD1", "Dunmore North", "Dunmore", 120, 80),
                               Airport("DDD2", "Dunmore South", "Dunmore", 121, 81)}};
    FlightTable flights{std::vector<FlightRecord>{Flight("VM 1", "AAAA", {}, "BBBB"),
                                                  Flight("VM 2", "BBBB", {}, "CCCC"),
                                                  Flight("VM 3", "AAAA", {"BBBB"}, "CCCC")}};
    SearchIndex index{airports, airports, flights, {ServiceName{"EX", "Express"}}};
    AirportFlights byAirport{flights};
    FlightDistances distances{flights, airports};
    ConnectionFinder finder{byAirport, distances};
};

// Texts of one column from top to bottom, so comparing the result also checks the order of the
// rows.
QStringList Column(QTreeWidget& list, int column) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(column);
    return texts;
}

}  // namespace

class ConnectionsDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void searchListsTheJourneys_data();
    void searchListsTheJourneys();
    void airportsThatCannotBeNamed_data();
    void airportsThatCannotBeNamed();
    void swapTurnsTheJourneyAround();
    void displayTakesTheSelectedJourneysFlights();
};

void ConnectionsDialogTest::searchListsTheJourneys_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("changes");  // the index of cboChanges
    QTest::addColumn<QStringList>("flights");
    QTest::addColumn<QStringList>("via");
    QTest::addColumn<QString>("found");

    // A change at Birch may also join VM 3, which calls there, with either flight.
    QTest::newRow("direct first, then one change")
        << "AAAA"
        << "CCCC" << 1 << QStringList{"VM 3", "VM 1 + VM 2", "VM 1 + VM 3", "VM 3 + VM 2"}
        << QStringList{"", "BBBB", "BBBB", "BBBB"} << "4 connections found";
    // Index 0 of the box allows no change, which leaves VM 3, the one flight serving both
    // airports.
    QTest::newRow("no changes: direct only")
        << "AAAA"
        << "CCCC" << 0 << QStringList{"VM 3"} << QStringList{""} << "1 connection found";
    // Names and cities resolve as codes do; case does not count.
    QTest::newRow("by city") << "alder"
                             << "Birch Airport" << 1 << QStringList{"VM 1", "VM 3"}
                             << QStringList{"", ""} << "2 connections found";
    // Flights run in one direction, so even the larger number of changes finds nothing from Cobb
    // to Alder.
    QTest::newRow("no way back") << "CCCC"
                                 << "AAAA" << 2 << QStringList{} << QStringList{}
                                 << "No connection found";
}

void ConnectionsDialogTest::searchListsTheJourneys() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, changes);
    QFETCH(QStringList, flights);
    QFETCH(QStringList, via);
    QFETCH(QString, found);
    DialogSetup setup;
    Network network;
    ConnectionsDialog dialog(setup.host(), network.index, network.finder, nullptr);
    auto& cboChanges = Control<QComboBox>(dialog, "cboChanges");
    // Up to 1 change unless the user says otherwise.
    QCOMPARE(cboChanges.currentText(), QStringLiteral("up to 1"));
    Control<QLineEdit>(dialog, "txtFrom").setText(from);
    Control<QLineEdit>(dialog, "txtTo").setText(to);
    cboChanges.setCurrentIndex(changes);
    Control<QPushButton>(dialog, "cmdSearch").click();

    auto& list = Control<QTreeWidget>(dialog, "lstConn");
    QCOMPARE(Column(list, 0), flights);
    QCOMPARE(Column(list, 1), via);
    QCOMPARE(Control<QLabel>(dialog, "lblFound").text(), found);
    // Finding no connection is reported in the label and does not raise a message.
    QVERIFY(setup.fake.messages.empty());
    // With an empty list topLevelItem(0) would be null.
    if (!flights.isEmpty()) {
        // Legs, km and nm as numbers.
        QVERIFY(list.topLevelItem(0)->text(2).toInt() > 0);
        // toInt() returns 0 for text that is not a number, so the checks also fail on a unit or
        // stray text. The kilometres must be the larger figure, as a nautical mile is 1.852 km.
        QVERIFY(list.topLevelItem(0)->text(3).toInt() > list.topLevelItem(0)->text(4).toInt());
    }
}

void ConnectionsDialogTest::airportsThatCannotBeNamed_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("message");

    QTest::newRow("unknown") << "Zanzibar"
                             << "No airport matches 'Zanzibar'.";
    // An ambiguous city is not resolved to the first match; the message lists every candidate with
    // code and name so that the user can pick one.
    QTest::newRow("several")
        << "Dunmore"
        << "'Dunmore' matches several airports: DDD1 Dunmore North, DDD2 Dunmore South";
    QTest::newRow("empty") << ""
                           << "Name the airports to fly from and to.";
}

void ConnectionsDialogTest::airportsThatCannotBeNamed() {
    QFETCH(QString, from);
    QFETCH(QString, message);
    DialogSetup setup;
    Network network;
    ConnectionsDialog dialog(setup.host(), network.index, network.finder, nullptr);
    Control<QLineEdit>(dialog, "txtFrom").setText(from);
    // This side is valid, so the message can only be about the departure.
    Control<QLineEdit>(dialog, "txtTo").setText("CCCC");
    Control<QPushButton>(dialog, "cmdSearch").click();
    QCOMPARE(setup.fake.messages.size(), std::size_t(1));
    QCOMPARE(setup.fake.messages[0].text, message);
    QCOMPARE(setup.fake.messages[0].icon, MessageIcon::Exclamation);
    // A failed lookup stops before the search, and the list stays empty.
    QCOMPARE(Control<QTreeWidget>(dialog, "lstConn").topLevelItemCount(), 0);
}

void ConnectionsDialogTest::swapTurnsTheJourneyAround() {
    DialogSetup setup;
    Network network;
    ConnectionsDialog dialog(setup.host(), network.index, network.finder, nullptr);
    // Entered the wrong way round on purpose: nothing flies from Birch to Alder, so the search
    // below finds flights only if it uses the swapped fields.
    Control<QLineEdit>(dialog, "txtFrom").setText("BBBB");
    Control<QLineEdit>(dialog, "txtTo").setText("AAAA");
    Control<QPushButton>(dialog, "cmdSwap").click();
    QCOMPARE(Control<QLineEdit>(dialog, "txtFrom").text(), QStringLiteral("AAAA"));
    QCOMPARE(Control<QLineEdit>(dialog, "txtTo").text(), QStringLiteral("BBBB"));
    Control<QPushButton>(dialog, "cmdSearch").click();
    QCOMPARE(Column(Control<QTreeWidget>(dialog, "lstConn"), 0), (QStringList{"VM 1", "VM 3"}));
}

void ConnectionsDialogTest::displayTakesTheSelectedJourneysFlights() {
    DialogSetup setup;
    Network network;
    ConnectionsDialog dialog(setup.host(), network.index, network.finder, nullptr);
    Control<QLineEdit>(dialog, "txtFrom").setText("AAAA");
    Control<QLineEdit>(dialog, "txtTo").setText("CCCC");
    Control<QPushButton>(dialog, "cmdSearch").click();
    auto& list = Control<QTreeWidget>(dialog, "lstConn");

    // Nothing is selected after a search, so this click must bring up a message and must not
    // accept the dialog.
    Control<QPushButton>(dialog, "cmdDisp").click();
    QCOMPARE(setup.fake.messages.size(), std::size_t(1));
    QCOMPARE(setup.fake.messages[0].text, QStringLiteral("Select at least one connection"));
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // Both journeys: every flight once, in the order of the rows and their rides.
    list.topLevelItem(0)->setSelected(true);
    // The first row must stay selected when the second is added, which requires a list that allows
    // several selections.
    list.topLevelItem(1)->setSelected(true);
    Control<QPushButton>(dialog, "cmdDisp").click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Row 0 is VM 3 and row 1 is VM 1 + VM 2, so the keys follow the list and not the order of the
    // flight table.
    QCOMPARE(dialog.selectedKeys(), (QStringList{"EX-VM 3", "EX-VM 1", "EX-VM 2"}));
}

QTEST_MAIN(ConnectionsDialogTest)
#include "dialogs_connections_test.moc"
