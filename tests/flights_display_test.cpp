/*
 * Runs short sequences of flight display commands on a FlightDisplayState and three services, then
 * compares the resulting state. Run() turns a word such as fsrv:2 into a call and passes on the
 * returned bool, which the test counts as a redraw. State and show flags carry over from command
 * to command within a row and start fresh for the next row, so the expected count is a sum over
 * the whole sequence. A separate test checks the size limit of a selection.
 */
#include <QtTest>

#include "flights/flightdisplay.h"

namespace {

std::vector<FSrvEntry> ThreeServices() {
    std::vector<FSrvEntry> services(3);
    services[0].code = QStringLiteral("EX");
    services[1].code = QStringLiteral("RG");
    services[2].code = QStringLiteral("CH");
    return services;
}

// One digit per service in list order, so "010" means that only the second service is shown.
QString FlagsText(const std::vector<FSrvEntry>& services) {
    QString text;
    for (const FSrvEntry& service : services) text += service.show ? u'1' : u'0';
    return text;
}

QString OptionsText(const FlightDisplayOptions& options) {
    QString text;
    // The order here must match the options column: airports, flight numbers, leg numbers,
    // aircraft symbols. A fresh state gives "1100".
    for (bool on : {options.showAirports, options.showFlightNumbers, options.showLegNumbers,
                    options.showAircraftSymbols})
        text += on ? u'1' : u'0';
    return text;
}

// One command of the Flights menu: "none", "sele", "fsrv:I" (entry I of the array, 0 = show
// all), "opt:airports|numbers|legs|symbols", "dialog:KEY,KEY" (a confirmed flight dialog).
bool Run(const QString& command, FlightDisplayState& state, std::vector<FSrvEntry>& services) {
    // Takes all text after the first colon, and is empty for commands without one.
    const QString argument = command.section(u':', 1);
    if (command == u"none") return ClearAllFlights(state, services);
    if (command == u"sele") return ShowSelectedFlights(state, services);
    // toInt() gives 0 for text that is not a number, and 0 means show all, so a mistyped entry
    // would run as a different command.
    if (command.startsWith(u"fsrv:")) return FlightServiceEntry(state, services, argument.toInt());
    if (command.startsWith(u"dialog:"))
        return ConfirmFlightSelection(state, services, argument.split(u','));
    if (command.startsWith(u"opt:")) {
        // An option name that matches none of the first three falls through to the aircraft
        // symbols.
        const FlightOption option = argument == u"airports"  ? FlightOption::Airports
                                    : argument == u"numbers" ? FlightOption::FlightNumbers
                                    : argument == u"legs"    ? FlightOption::LegNumbers
                                                             : FlightOption::AircraftSymbols;
        return ToggleFlightOption(state, option);
    }
    // Ends the program, so a misspelt command in a row cannot pass as one that changed nothing.
    qFatal("unknown command %s", qPrintable(command));
}

}  // namespace

class FlightsDisplayTest : public QObject {
    Q_OBJECT

  private slots:
    void commandSequences_data();
    void commandSequences();
    void selectionKeepsAtMostTheCountLimit();
};

void FlightsDisplayTest::commandSequences_data() {
    QTest::addColumn<QString>("commands");
    QTest::addColumn<QString>("flags");  // show flag per service after the sequence
    QTest::addColumn<bool>("showFSrvFlit");
    QTest::addColumn<QStringList>("selection");
    QTest::addColumn<bool>("selectedAvailable");
    QTest::addColumn<QString>("options");  // airports, numbers, legs, symbols
    QTest::addColumn<int>("redraws");

    const QStringList none;
    const QStringList ab{"A", "B"};
    QTest::newRow("start state") << ""
                                 << "000" << true << none << false << "1100" << 0;
    QTest::newRow("clear with nothing shown: no redraw")
        << "none"
        << "000" << true << none << false << "1100" << 0;
    // The first command sets three flags and redraws; the second finds them all set and returns
    // false, which leaves the count at 1.
    QTest::newRow("show all twice: second one no redraw")
        << "fsrv:0 fsrv:0"
        << "111" << true << none << false << "1100" << 1;
    // Three redraws come from the single services. The final command finds nothing left to set,
    // however the flags came to be set.
    QTest::newRow("show all after flagging each: no redraw")
        << "fsrv:1 fsrv:2 fsrv:3 fsrv:0"
        << "111" << true << none << false << "1100" << 3;
    QTest::newRow("show all then clear") << "fsrv:0 none"
                                         << "000" << true << none << false << "1100" << 2;
    QTest::newRow("service on and off, then clear: no third redraw")
        << "fsrv:2 fsrv:2 none"
        << "000" << true << none << false << "1100" << 2;
    QTest::newRow("dialog shows the selection") << "dialog:A,B"
                                                << "000" << false << ab << true << "1100" << 1;
    QTest::newRow("dialog clears the flags") << "fsrv:0 dialog:A,B"
                                             << "000" << false << ab << true << "1100" << 2;
    QTest::newRow("dialog replaces, never appends")
        << "dialog:A,B dialog:C"
        << "000" << false << QStringList{"C"} << true << "1100" << 2;
    // The flags are already clear when "none" runs, yet it redraws, because it switches the mode
    // away from the selected flights. Only the mode changes; the list stays available for a later
    // "sele".
    QTest::newRow("clear while selected shown keeps the selection")
        << "dialog:A,B none"
        << "000" << true << ab << true << "1100" << 2;
    QTest::newRow("selected again after clear") << "dialog:A,B none sele"
                                                << "000" << false << ab << true << "1100" << 3;
    QTest::newRow("show selected always redraws") << "dialog:A,B sele sele"
                                                  << "000" << false << ab << true << "1100" << 3;
    // The redraws add up to four: the dialog, the change to service mode by entry 1, entry 3, and
    // the return to the selection, which clears both flags.
    QTest::newRow("show selected clears the flags") << "dialog:A,B fsrv:1 fsrv:3 sele"
                                                    << "000" << false << ab << true << "1100" << 4;
    QTest::newRow("service from selected mode shows it alone")
        << "dialog:A,B fsrv:2"
        << "010" << true << ab << true << "1100" << 2;
    // Switching the last service off does not bring the selection back: ShowFSrvFlit stays true
    // with every flag clear, so nothing is shown.
    QTest::newRow("same service again: no flights, mode stays")
        << "dialog:A,B fsrv:2 fsrv:2"
        << "000" << true << ab << true << "1100" << 3;
    QTest::newRow("show all from selected mode") << "dialog:A,B fsrv:0"
                                                 << "111" << true << ab << true << "1100" << 2;
    QTest::newRow("service outside the list changes nothing")
        << "fsrv:4"
        << "000" << true << none << false << "1100" << 0;
    // From "1100" the options go to "1110", "1111" and "0111". With the dialog's redraw that makes
    // four.
    QTest::newRow("options always redraw and touch nothing else")
        << "dialog:A,B opt:legs opt:symbols opt:airports"
        << "000" << false << ab << true << "0111" << 4;
    QTest::newRow("an option twice is back where it was")
        << "opt:numbers opt:numbers"
        << "000" << true << none << false << "1100" << 2;
}

void FlightsDisplayTest::commandSequences() {
    QFETCH(QString, commands);
    QFETCH(QString, flags);
    QFETCH(bool, showFSrvFlit);
    QFETCH(QStringList, selection);
    QFETCH(bool, selectedAvailable);
    QFETCH(QString, options);
    QFETCH(int, redraws);

    FlightDisplayState state;
    std::vector<FSrvEntry> services = ThreeServices();
    int drawn = 0;
    for (const QString& command : commands.split(u' ', Qt::SkipEmptyParts)) {
        drawn += Run(command, state, services) ? 1 : 0;
        // The selected flights are shown only with every flag clear.
        if (!state.ShowFSrvFlit) QCOMPARE(FlagsText(services), QStringLiteral("000"));
    }
    QCOMPARE(FlagsText(services), flags);
    QCOMPARE(state.ShowFSrvFlit, showFSrvFlit);
    QCOMPARE(state.SeleFlitList, selection);
    QCOMPARE(state.SeleFlitCount(), int(selection.size()));
    QCOMPARE(state.selectedAvailable, selectedAvailable);
    QCOMPARE(OptionsText(state.options), options);
    QCOMPARE(drawn, redraws);
}

// Tests both sides of the limit: a list of exactly kMaxFlightCount keys stays whole, and one key
// more loses its last entry.
void FlightsDisplayTest::selectionKeepsAtMostTheCountLimit() {
    QStringList keys;
    // The loop includes its upper bound, so it makes kMaxFlightCount + 1 keys, "0" up to the limit
    // itself.
    for (int i = 0; i <= kMaxFlightCount; ++i) keys << QString::number(i);
    QStringList exact = keys.mid(0, kMaxFlightCount);
    // A false result means that nothing was cut off.
    QVERIFY(!LimitToMaxFlights(exact));
    QCOMPARE(exact.size(), kMaxFlightCount);

    FlightDisplayState state;
    std::vector<FSrvEntry> services = ThreeServices();
    QVERIFY(ConfirmFlightSelection(state, services, keys));
    QCOMPARE(state.SeleFlitCount(), kMaxFlightCount);
    QCOMPARE(state.SeleFlitList.first(), QStringLiteral("0"));
    // Keys count from 0, so the last one kept is the limit minus one. The cut is made at the end
    // and the order stays.
    QCOMPARE(state.SeleFlitList.last(), QString::number(kMaxFlightCount - 1));
}

QTEST_APPLESS_MAIN(FlightsDisplayTest)
#include "flights_display_test.moc"
