/*
 * Checks the flight rules on small tables built in memory: the text line of a flight, the listing
 * per service, the search by airport, the scan for round trips and the random draw. Helpers turn
 * short texts into records, and Keys turns result lists back into texts, so one comparison covers
 * both content and order. Where a test has a partner of the same name ending in _data, QtTest
 * calls that first and then runs the test once per row.
 */
#include <QtTest>

#include "data/flighttable.h"
#include "flights/destinationsearch.h"
#include "flights/flightdisplay.h"
#include "flights/flightline.h"
#include "flights/flightlists.h"
#include "flights/randomdraw.h"

namespace {

// Takes the service first, while FlightRecord is filled with the number first. The key is service,
// dash, number, so service "A" and number "3" give "A-3", the form the expected lists use.
FlightRecord Flight(const QString& service, const QString& number, const QString& departure,
                    const QStringList& stops, const QString& arrival) {
    return FlightRecord{number, service, service + u'-' + number, departure, stops, arrival};
}

// "P-Q Q-R" as flights of service "S", numbered 1, 2, …
FlightTable Legs(const QString& legs) {
    std::vector<FlightRecord> records;
    int number = 0;
    for (const QString& leg : legs.split(u' ', Qt::SkipEmptyParts)) {
        records.push_back(Flight(QStringLiteral("S"), QString::number(++number),
                                 leg.section(u'-', 0, 0), {}, leg.section(u'-', 1, 1)));
    }
    return FlightTable(std::move(records));
}

// Keeps order and duplicates, so a flight listed twice or out of place fails the comparison. The
// records pointed to must still exist when this runs.
QStringList Keys(const std::vector<const FlightRecord*>& flights) {
    QStringList keys;
    for (const FlightRecord* flight : flights) keys << flight->key;
    return keys;
}

FSrvEntry Service(const QString& code, bool tick = true) {
    FSrvEntry service;
    service.code = code;
    service.displayText = code + QStringLiteral(" service");
    service.tick = tick;
    return service;
}

// Services in list order B, A, C (C has no flights); the table in index order A, B.
struct SearchFixture {
    // This order differs from the table's, so a result in plain table order fails the tests.
    // Positions count from 1: B is 1, A is 2, C is 3.
    std::vector<FSrvEntry> services{Service("B"), Service("A"), Service("C")};
    // XXX is the departure of A-1, the arrival of A-2 and the second stopover of A-3. It is absent
    // from A-4 and B-6 and fills all three roles in B-5.
    FlightTable table{std::vector<FlightRecord>{
        Flight("A", "1", "XXX", {}, "YYY"),
        Flight("A", "2", "YYY", {}, "XXX"),
        Flight("A", "3", "WWW", {"ZZZ", "XXX"}, "YYY"),
        Flight("A", "4", "WWW", {"ZZZ"}, "VVV"),
        Flight("B", "5", "XXX", {"XXX"}, "XXX"),
        Flight("B", "6", "VVV", {}, "WWW"),
    }};
};

}  // namespace

class FlightsLogicTest : public QObject {
    Q_OBJECT

  private slots:
    void flightLine_data();
    void flightLine();
    void tableListsEveryFlightOfAService_data();
    void tableListsEveryFlightOfAService();
    void tableKeepsZeroLengthTexts();
    void serviceListing();
    void destinationSearch_data();
    void destinationSearch();
    void destinationSearchKeepsTheCountLimit();
    void flightsFoundText();
    void roundTripScan_data();
    void roundTripScan();
    void chooseAmong_data();
    void chooseAmong();
    void randomDraw_data();
    void randomDraw();
};

void FlightsLogicTest::flightLine_data() {
    QTest::addColumn<QString>("departure");
    QTest::addColumn<QStringList>("stops");
    QTest::addColumn<QString>("arrival");
    QTest::addColumn<QString>("withoutCities");
    QTest::addColumn<QString>("withCities");

    QTest::newRow("stopover not a destination") << "AAAA" << QStringList{"BBBB"} << "CCCC"
                                                << "123 - Alpha AAAA -> BBBB -> Gamma CCCC"
                                                << "123 - Alpha AAAA -> BBBB -> Gamma CCCC";
    QTest::newRow("no stopovers") << "AAAA" << QStringList{} << "CCCC"
                                  << "123 - Alpha AAAA -> Gamma CCCC"
                                  << "123 - Alpha AAAA -> Gamma CCCC";
    // AAAA is both a stopover and the arrival here: without cities the stopover stays bare, yet
    // the arrival still reads "Alpha AAAA". The flag thus touches stopovers alone.
    QTest::newRow("stopover cities only when wanted")
        << "CCCC" << QStringList{"AAAA", "DDDD"} << "AAAA"
        << "123 - Gamma CCCC -> AAAA -> DDDD -> Alpha AAAA"
        << "123 - Gamma CCCC -> Alpha AAAA -> Delta DDDD -> Alpha AAAA";
    QTest::newRow("unknown codes stand alone") << "QQQQ" << QStringList{"RRRR"} << "SSSS"
                                               << "123 - QQQQ -> RRRR -> SSSS"
                                               << "123 - QQQQ -> RRRR -> SSSS";
    QTest::newRow("codes compare with their letter case") << "aaaa" << QStringList{} << "CCCC"
                                                          << "123 - aaaa -> Gamma CCCC"
                                                          << "123 - aaaa -> Gamma CCCC";
    QTest::newRow("an empty stopover text is a stop") << "AAAA" << QStringList{""} << "CCCC"
                                                      << "123 - Alpha AAAA ->  -> Gamma CCCC"
                                                      << "123 - Alpha AAAA ->  -> Gamma CCCC";
    // EEEE is listed with an empty city, so city, blank and code leave two blanks after the dash.
    // QQQQ above is not listed and gets no blank of its own.
    QTest::newRow("destination without city keeps the blank") << "EEEE" << QStringList{} << "AAAA"
                                                              << "123 -  EEEE -> Alpha AAAA"
                                                              << "123 -  EEEE -> Alpha AAAA";
}

void FlightsLogicTest::flightLine() {
    QFETCH(QString, departure);
    QFETCH(QStringList, stops);
    QFETCH(QString, arrival);
    QFETCH(QString, withoutCities);
    QFETCH(QString, withCities);
    // Two records for DDDD: the first in index order counts.
    const DestinationList destinations(std::vector<DestinationName>{{"AAAA", "A port", "Alpha"},
                                                                    {"CCCC", "C port", "Gamma"},
                                                                    {"DDDD", "D port", "Delta"},
                                                                    {"DDDD", "D two", "Other"},
                                                                    {"EEEE", "E port", ""}});
    const FlightRecord flight = Flight("S", "123", departure, stops, arrival);
    QCOMPARE(FormatFlightLine(flight, destinations, false), withoutCities);
    QCOMPARE(FormatFlightLine(flight, destinations, true), withCities);
}

void FlightsLogicTest::tableListsEveryFlightOfAService_data() {
    QTest::addColumn<QString>("order");  // service-number of each record, as read
    QTest::addColumn<QStringList>("ofA");
    QTest::addColumn<QStringList>("ofB");
    QTest::newRow("grouped, as the index gives them")
        << "A-1 A-2 B-3 B-4" << QStringList{"A-1", "A-2"} << QStringList{"B-3", "B-4"};
    // A damaged index that does not order by service.
    QTest::newRow("interleaved") << "A-1 B-2 A-3 B-4 A-5" << QStringList{"A-1", "A-3", "A-5"}
                                 << QStringList{"B-2", "B-4"};
    // Another service lies between A-2 and A-4, so a lookup that stops at the first foreign flight
    // would miss A-4.
    QTest::newRow("one stray record at the end")
        << "A-1 A-2 B-3 A-4" << QStringList{"A-1", "A-2", "A-4"} << QStringList{"B-3"};
}

void FlightsLogicTest::tableListsEveryFlightOfAService() {
    QFETCH(QString, order);
    QFETCH(QStringList, ofA);
    QFETCH(QStringList, ofB);
    std::vector<FlightRecord> records;
    for (const QString& record : order.split(u' ')) {
        records.push_back(Flight(record.section(u'-', 0, 0), record.section(u'-', 1, 1),
                                 QStringLiteral("XXX"), {}, QStringLiteral("YYY")));
    }
    const FlightTable table(std::move(records));
    // Position 1 picks A, 2 picks B and 0 asks for both. For 0 the flights come grouped by service
    // even if the table mixes them: "A-1 B-2 A-3 B-4 A-5" gives A-1 A-3 A-5 B-2 B-4.
    QCOMPARE(Keys(ServiceFlights(table, {Service("A"), Service("B")}, 1)), ofA);
    QCOMPARE(Keys(ServiceFlights(table, {Service("A"), Service("B")}, 2)), ofB);
    QCOMPARE(Keys(ServiceFlights(table, {Service("A"), Service("B")}, 0)), ofA + ofB);
    for (const QString& key : ofA + ofB) QCOMPARE(table.findByKey(key)->key, key);
}

void FlightsLogicTest::tableKeepsZeroLengthTexts() {
    // Only Null fields are left to us; a zero-length text is a value like any other.
    const FlightTable table(std::vector<FlightRecord>{
        Flight("A", "", "XXX", {}, "YYY"),
        Flight("A", "2", "", {}, "YYY"),
        Flight("A", "3", "XXX", {}, ""),
    });
    // The empty number leaves the key "A-". The parentheses around the list are needed because
    // QCOMPARE is a macro and would take the commas within the braces as separators of its
    // arguments.
    QCOMPARE(Keys(ServiceFlights(table, {Service("A")}, 0)), (QStringList{"A-", "A-2", "A-3"}));
}

void FlightsLogicTest::serviceListing() {
    const SearchFixture f;
    QCOMPARE(Keys(ServiceFlights(f.table, f.services, 0)),
             (QStringList{"B-5", "B-6", "A-1", "A-2", "A-3", "A-4"}));
    QCOMPARE(Keys(ServiceFlights(f.table, f.services, 2)),
             (QStringList{"A-1", "A-2", "A-3", "A-4"}));
    // C is a known service without flights, and position 4 lies past the three services; both give
    // an empty list.
    QVERIFY(ServiceFlights(f.table, f.services, 3).empty());
    QVERIFY(ServiceFlights(f.table, f.services, 4).empty());
}

void FlightsLogicTest::destinationSearch_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("originate");
    QTest::addColumn<bool>("stopover");
    QTest::addColumn<bool>("destination");
    QTest::addColumn<QStringList>("keys");

    QTest::newRow("originating only")
        << "XXX" << true << false << false << QStringList{"B-5", "A-1"};
    QTest::newRow("destination only")
        << "XXX" << false << false << true << QStringList{"B-5", "A-2"};
    QTest::newRow("stopover anywhere in the list")
        << "XXX" << false << true << false << QStringList{"B-5", "A-3"};
    // B-5 meets XXX in three roles and A-1 to A-3 in one each, yet each flight is listed once.
    QTest::newRow("every role: each flight once, services in list order")
        << "XXX" << true << true << true << QStringList{"B-5", "A-1", "A-2", "A-3"};
    QTest::newRow("departure of one, arrival of another")
        << "VVV" << true << false << true << QStringList{"B-6", "A-4"};
    QTest::newRow("letter case matters") << "xxx" << true << true << true << QStringList{};
}

void FlightsLogicTest::destinationSearch() {
    QFETCH(QString, code);
    QFETCH(bool, originate);
    QFETCH(bool, stopover);
    QFETCH(bool, destination);
    QFETCH(QStringList, keys);
    const SearchFixture f;
    const DestinationSearchResult result = SearchDestinationFlights(
        f.table, f.services, code, AirportRoles{originate, stopover, destination}, 100);
    QCOMPARE(Keys(result.flights), keys);
    QVERIFY(!result.truncated);
}

void FlightsLogicTest::destinationSearchKeepsTheCountLimit() {
    std::vector<FlightRecord> records;
    // Counting from 0 up to and including the limit makes one flight more than the limit, the
    // smallest table that can overrun it.
    for (int i = 0; i <= kMaxFlightCount; ++i)
        records.push_back(Flight("A", QString::number(i), "XXX", {}, "YYY"));
    const FlightTable table(std::move(records));
    const std::vector<FSrvEntry> services{Service("A")};
    // The default roles must include departure, since XXX appears nowhere else in these flights
    // and the search has to find them.
    const AirportRoles roles;

    DestinationSearchResult result =
        SearchDestinationFlights(table, services, "XXX", roles, kMaxFlightCount);
    QVERIFY(result.truncated);
    QCOMPARE(int(result.flights.size()), kMaxFlightCount);
    // The surplus flight at the end is the one dropped: with numbers from 0, the last one kept is
    // kMaxFlightCount - 1.
    QCOMPARE(result.flights.back()->number, QString::number(kMaxFlightCount - 1));

    // Now the limit equals the number of matches. The flag must stay false, as it tells that a
    // flight was left out, not that the limit was reached.
    result = SearchDestinationFlights(table, services, "XXX", roles, kMaxFlightCount + 1);
    QVERIFY(!result.truncated);
}

void FlightsLogicTest::flightsFoundText() {
    QCOMPARE(FlightsFoundText(1), QStringLiteral("(1 flight found)"));
    QCOMPARE(FlightsFoundText(2), QStringLiteral("(2 flights found)"));
    QCOMPARE(FlightsFoundText(12), QStringLiteral("(12 flights found)"));
    QCOMPARE(FlightsFoundText(32767), QStringLiteral("(32767 flights found)"));
}

void FlightsLogicTest::roundTripScan_data() {
    QTest::addColumn<QString>("legs");
    QTest::addColumn<QString>("trips");  // first position + legs of each round trip

    // Positions count from 0. P-Q, Q-R and R-P close at P, which gives 0+3; P-T at 3 is left open
    // because U-V does not start at T; U-V and V-U give 4+2, and W-W closes on itself at 6.
    QTest::newRow("worked example") << "P-Q Q-R R-P P-T U-V V-U W-W"
                                    << "0+3 4+2 6+1";
    QTest::newRow("chain broken mid-way: the breaking flight opens the next") << "P-Q Q-R S-T T-S"
                                                                              << "2+2";
    // S-P opens a chain that has reached P, and R-P cannot continue it. R-P does end where the
    // first chain began, but that chain is already given up.
    QTest::newRow("a flight back to the start after the break does not close the old chain")
        << "P-Q Q-R S-P R-P"
        << "";
    // W-W is a trip by itself at position 1. Q-P would have closed P-Q, but the chain does not
    // survive the flight between them.
    QTest::newRow("a flight to itself drops the open chain") << "P-Q W-W Q-P"
                                                             << "1+1";
    QTest::newRow("long chain") << "A-B B-C C-D D-E E-A"
                                << "0+5";
    QTest::newRow("codes compare with their letter case") << "P-Q Q-p"
                                                          << "";
    QTest::newRow("one-way flights only") << "P-Q R-S"
                                          << "";
}

void FlightsLogicTest::roundTripScan() {
    QFETCH(QString, legs);
    QFETCH(QString, trips);
    const FlightTable table = Legs(legs);
    QStringList found;
    for (const RoundTrip& trip : ScanRoundTrips(table.flights()))
        found << QStringLiteral("%1+%2").arg(trip.first).arg(trip.legs);
    QCOMPARE(found.join(u' '), trips);
}

// The choice k runs from 1 to n. The rows fit n times r, cut to a whole number, plus 1: for 3 and
// 0.5 that is 1.5, cut to 1, plus 1, so 2.
void FlightsLogicTest::chooseAmong_data() {
    QTest::addColumn<int>("n");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("k");
    QTest::newRow("lowest") << 3 << 0.0 << 1;
    QTest::newRow("middle") << 3 << 0.5 << 2;
    QTest::newRow("highest") << 3 << 0.9999 << 3;
    // As a float 0.99999999 becomes 1, so the product is 3 and the formula alone would give 4; the
    // result has to stay within the 3 candidates.
    QTest::newRow("just below 1 rounds up in single precision") << 3 << 0.99999999 << 3;
    QTest::newRow("single precision product") << 10 << 0.1 << 2;
    QTest::newRow("one candidate") << 1 << 0.7 << 1;
}

void FlightsLogicTest::chooseAmong() {
    QFETCH(int, n);
    QFETCH(double, r);
    QFETCH(int, k);
    QCOMPARE(ChooseAmong(n, r), k);
}

// The numbers replace the random source and are used in turn: the first picks among the ticked
// services, the second a flight or trip. The expected service is a position in the full list
// counted from 1, with 0 for none.
void FlightsLogicTest::randomDraw_data() {
    QTest::addColumn<QString>("ticks");  // services A, B, C
    QTest::addColumn<int>("kind");
    QTest::addColumn<QList<double>>("numbers");
    QTest::addColumn<int>("service");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<int>("numbersUsed");

    const int one = int(RandomFlightKind::OneFlight);
    const int trip = int(RandomFlightKind::RoundTrip);
    QTest::newRow("one flight: first ticked service, third flight")
        << "101" << one << QList<double>{0.0, 0.5} << 1 << QStringList{"A-3"} << 2;
    // 0.6 times two ticked services is 1.2, hence the second, B. 0.4 times its three trips is also
    // 1.2, hence the second, U-V and V-U.
    QTest::newRow("round trip: the second of three")
        << "110" << trip << QList<double>{0.6, 0.4} << 2 << QStringList{"B-5", "B-6"} << 2;
    QTest::newRow("a flight to itself is a round trip alone")
        << "010" << trip << QList<double>{0.0, 0.9} << 2 << QStringList{"B-7"} << 2;
    // 0.6 picks the second ticked service, which is C at position 3 of the full list.
    QTest::newRow("service without flights: no second number")
        << "101" << one << QList<double>{0.6, 0.0} << 3 << QStringList{} << 1;
    QTest::newRow("one-way flights only: no round trip")
        << "100" << trip << QList<double>{0.3, 0.0} << 1 << QStringList{} << 1;
    QTest::newRow("nothing ticked")
        << "000" << one << QList<double>{0.5} << 0 << QStringList{} << 0;
}

void FlightsLogicTest::randomDraw() {
    QFETCH(QString, ticks);
    QFETCH(int, kind);
    QFETCH(QList<double>, numbers);
    QFETCH(int, service);
    QFETCH(QStringList, keys);
    QFETCH(int, numbersUsed);

    // A: four one-way flights; B: the worked example's round trips; C: no flights.
    const FlightTable table(
        std::vector<FlightRecord>{Flight("A", "1", "P", {}, "Q"), Flight("A", "2", "R", {}, "S"),
                                  Flight("A", "3", "T", {}, "U"), Flight("A", "4", "V", {}, "W"),
                                  Flight("B", "1", "P", {}, "Q"), Flight("B", "2", "Q", {"X"}, "R"),
                                  Flight("B", "3", "R", {}, "P"), Flight("B", "4", "P", {}, "T"),
                                  Flight("B", "5", "U", {}, "V"), Flight("B", "6", "V", {}, "U"),
                                  Flight("B", "7", "W", {}, "W")});
    std::vector<FSrvEntry> services{Service("A"), Service("B"), Service("C")};
    for (int i = 0; i < 3; ++i) services[i].tick = ticks[i] == u'1';

    int used = 0;
    // Hands out the row's numbers and counts them. Past the end it returns 0.0 without counting,
    // so a row that expects fewer draws must carry a spare number: then an unwanted draw raises
    // the count.
    const RandomDrawResult result = DrawRandomFlights(table, services, RandomFlightKind(kind), [&] {
        return used < numbers.size() ? numbers[used++] : 0.0;
    });
    QCOMPARE(result.serviceIndex, service);
    QCOMPARE(Keys(result.flights), keys);
    QCOMPARE(used, numbersUsed);
}

// No application object is created, so tests added here cannot use widgets or an event loop.
QTEST_APPLESS_MAIN(FlightsLogicTest)
#include "flights_logic_test.moc"
