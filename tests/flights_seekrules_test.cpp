#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "data/databases.h"
#include "data/flighttable.h"
#include "data/referenceloaders.h"
#include "flights/destinationsearch.h"
#include "flights/flightdisplay.h"
#include "flights/flightlists.h"
#include "support/fixturedata.h"

// The decoded flight table must give what the rules give when they seek the store for every
// flight: the same flights per service in the same order, the same flight lines, the same
// search results. The reference rules below seek the store flight by flight.

namespace {

// The form both paths are reduced to. The defaulted equality lets QCOMPARE compare whole vectors,
// so order and repeated flights are checked too.
struct ListedFlight {
    QString key;
    QString line;
    friend bool operator==(const ListedFlight&, const ListedFlight&) = default;
};

QString Text(const Recordset& records, const char* field) {
    return records.field(QString::fromLatin1(field)).text();
}

// The stopovers up to the first Null field.
QStringList SeekStops(const Recordset& flit) {
    QStringList stops;
    for (int i = 1; i <= 10; ++i) {
        const FieldValue stop = flit.field(QStringLiteral("Flit_Stop%1").arg(i));
        // Ends the list instead of skipping the field: NRK, Null, SEL gives NRK alone. The
        // question is whether the field is Null, not whether its text is empty, so a zero-length
        // stop is appended and the walk goes on.
        if (stop.isNull()) break;
        stops << stop.text();
    }
    return stops;
}

// Selects no index, so dest must already stand on one keyed by the airport code. The seek moves
// dest. A code without a record is shown bare; PRT, whose first record has the city Halden,
// becomes "Halden PRT".
QString SeekAirport(Recordset& dest, const QString& code, bool withCity) {
    if (!withCity) return code;
    dest.seek(code);
    return dest.noMatch() ? code : Text(dest, "AP_City") + u' ' + code;
}

// Departure and arrival take their city in both forms; stopoverCities governs the stops alone.
// Without stopover cities VM401 starts "VM401 - Halden PRT -> NRK -> ", followed by the arrival
// with its city.
QString SeekFlightLine(const Recordset& flit, Recordset& dest, bool stopoverCities) {
    QString line = Text(flit, "Flit") + QStringLiteral(" - ");
    line += SeekAirport(dest, Text(flit, "Flit_Dep"), true) + QStringLiteral(" -> ");
    for (const QString& stop : SeekStops(flit))
        line += SeekAirport(dest, stop, stopoverCities) + QStringLiteral(" -> ");
    return line + SeekAirport(dest, Text(flit, "Flit_Arr"), true);
}

// Null leaves a flight without number or airports; a zero-length text is a value.
bool Listable(const Recordset& flit) {
    return !flit.field(QStringLiteral("Flit")).isNull() &&
           !flit.field(QStringLiteral("Flit_Dep")).isNull() &&
           !flit.field(QStringLiteral("Flit_Arr")).isNull();
}

// Seek "=" on index fsrv, then walk while Flit_FSrv equals the code; match decides.
template <class Match>
void SeekService(Recordset& flit, Recordset& dest, const QString& code, bool cities, Match match,
                 std::vector<ListedFlight>& listed) {
    // Selected on each call, because the key look-up in sameAsSeeking switches this same recordset
    // to flituni between two rounds of service walks.
    flit.setIndex(QStringLiteral("fsrv"));
    flit.seek(code);
    // A service without flights adds nothing, which must match an empty list from the decoded
    // table.
    if (flit.noMatch()) return;
    // The end is tested before the field is read. Stopping at the first other code is enough
    // because the index keeps equal codes next to each other.
    for (; !flit.eof() && Text(flit, "Flit_FSrv") == code; flit.moveNext()) {
        // match sees the recordset standing on the current flight and must not move it, or the
        // walk would lose its place. Building the line moves dest but not flit. Results are
        // appended and listed is not cleared, which lets the search test collect all services in
        // one vector.
        if (Listable(flit) && match(flit))
            listed.push_back({Text(flit, "Flit_2015"), SeekFlightLine(flit, dest, cities)});
    }
}

// Brings the decoded path to the same form as SeekService, using the rows that FlightListRows
// makes. The destinations supply the cities that SeekAirport looks up in the store.
std::vector<ListedFlight> Listed(const std::vector<const FlightRecord*>& flights,
                                 const DestinationList& destinations, bool cities) {
    std::vector<ListedFlight> listed;
    for (const FlightListRow& row : FlightListRows(flights, destinations, cities))
        listed.push_back({row.key, row.line});
    return listed;
}

struct Store {
    Databases databases;
    ReferenceTables tables;
    FlightData data;

    // Each step needs the one before it: the services and the flight data are read from the
    // databases opened first. A failure returns at once and leaves data as it was. The callers
    // pass the folder with a trailing slash.
    bool open(const QString& folder) {
        if (!OpenDatabases(databases, folder, false, false).ok) return false;
        if (!LoadFlightServices(tables, databases).ok) return false;
        data = ReadFlightData(databases);
        return true;
    }
    // Both accessors dereference pointers held in databases, so they are for use after open() has
    // returned true.
    Recordset& flit() { return *databases.flit; }
    Recordset& dest() { return *databases.dest; }
};

// The fixture's flights and destinations with the cases the rules must agree on.
QString FixtureFolder(const QTemporaryDir& dir, const QString& damage = QString()) {
    fixture::ProgramFolderOptions options;
    options.fsrv =
        fixture::DefaultSql(QStringLiteral("fsrv")) +
        QStringLiteral("INSERT INTO fsrv VALUES ('NF', '40', 'No flights', 4, 1, 2, 3);\n");
    options.dest = fixture::DefaultSql(QStringLiteral("dest")) +
                   QStringLiteral(
                       "INSERT INTO dest VALUES ('PRT', 'Second', 'Other', 0, 0, 0, 0, "
                       "0, '0'), ('KES', 'Kessering', NULL, 0, 0, 0, 0, 0, '0');\n");
    options.flit = fixture::DefaultSql(QStringLiteral("flit")) +
                   QStringLiteral(
                       "INSERT INTO flit (Flit, Flit_FSrv, Flit_2015, Flit_Dep, Flit_Stop1, "
                       "Flit_Stop2, Flit_Stop3, Flit_Stop4, Flit_Arr) VALUES\n"
                       "  ('VM401', 'RG', 'RG-VM401', 'PRT', 'NRK', NULL, 'SEL', 'ALD', 'VMH'),\n"
                       "  ('VM402', 'RG', 'RG-VM402', 'KES', 'vmh', 'ALD', 'PRT', NULL, 'KES'),\n"
                       "  (NULL, 'RG', 'RG-NONUMBER', 'PRT', NULL, NULL, NULL, NULL, 'VMH'),\n"
                       "  ('VM404', 'RG', 'RG-VM404', '', NULL, NULL, NULL, NULL, 'VMH'),\n"
                       "  ('VM405', 'EX', 'EX-VM405', 'SEL', NULL, NULL, NULL, NULL, NULL),\n"
                       "  ('', 'EX', 'EX-EMPTY', 'SEL', NULL, NULL, NULL, NULL, ''),\n"
                       "  ('VM406', x'5247', 'RG-BLOB', 'PRT', NULL, NULL, NULL, NULL, 'VMH'),\n"
                       "  ('VM900', 'ZZ', 'ZZ-VM900', 'VMH', NULL, NULL, NULL, NULL, 'SEL');\n") +
                   damage;
    const QString folder = dir.filePath(QStringLiteral("program"));
    fixture::WriteProgramFolder(folder, options);
    return folder;
}

}  // namespace

class FlightsSeekRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void sameAsSeeking_data();
    void sameAsSeeking();
    void nullStopoverEndsTheRoute();
    void damagedServiceIndexLosesNoFlight();
};

void FlightsSeekRulesTest::sameAsSeeking_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("fixture") << QString();
    // The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
    QTest::newRow("default data") << QStringLiteral(SKYLOOM_DEFAULT_PROGRAM_DIR);
}

void FlightsSeekRulesTest::sameAsSeeking() {
    QFETCH(QString, folder);
    QTemporaryDir dir;
    // A row without a folder gets one written here, because the temporary directory exists only
    // while the test body runs. The other row is skipped, not failed, where the database is not
    // present.
    if (folder.isEmpty()) {
        folder = FixtureFolder(dir);
    } else if (!QFileInfo::exists(folder + QStringLiteral("/app_data/vmadata.mdb"))) {
        QSKIP("no default data in program/");
    }
    Store store;
    QVERIFY(store.open(folder + u'/'));
    const std::vector<FSrvEntry>& services = store.tables.flightServices;
    const FlightData& data = store.data;

    // Every service, each line form, and a code no service has.
    std::vector<FSrvEntry> codes = services;
    // Added to a copy, so services still holds the real list for the combined check. The fixture
    // has one flight under ZZ, VM900, which makes this more than an empty comparison.
    codes.push_back(FSrvEntry{QStringLiteral("ZZ"), {}, false, {}, true});
    for (bool cities : {true, false}) {
        std::vector<ListedFlight> all;
        // ServiceFlights counts entries from 1, hence codes[entry - 1]. Entry 0 stands for all
        // services together and is compared after the loop.
        for (int entry = 1; entry <= int(codes.size()); ++entry) {
            const QString& code = codes[entry - 1].code;
            std::vector<ListedFlight> seeking;
            SeekService(
                store.flit(), store.dest(), code, cities, [](const Recordset&) { return true; },
                seeking);
            QCOMPARE(Listed(ServiceFlights(data.flights, codes, entry), data.destinations, cities),
                     seeking);
            // The added code is kept out, because the combined list is asked for with services and
            // not with codes.
            if (entry <= int(services.size()))
                all.insert(all.end(), seeking.begin(), seeking.end());
        }
        // The combined list must run service by service in the order of services, with the flights
        // of each in walk order.
        QCOMPARE(Listed(ServiceFlights(data.flights, services, 0), data.destinations, cities), all);
    }

    // The lookup by key finds what index flituni finds.
    Recordset& flit = store.flit();
    // The service walks left flit on fsrv, where a flight key would not be found. Nothing in the
    // loop changes the index, so selecting it once is enough.
    flit.setIndex(QStringLiteral("flituni"));
    for (const FlightRecord& flight : data.flights.flights()) {
        flit.seek(flight.key);
        QVERIFY(!flit.noMatch());
        const FlightRecord* found = data.flights.findByKey(flight.key);
        QVERIFY(found);
        QCOMPARE(found->number, Text(flit, "Flit"));
        QCOMPARE(found->stops, SeekStops(flit));
    }
    QVERIFY(!data.flights.findByKey(QStringLiteral("no such key")));

    // The destination search, for every destination and three role sets.
    for (const AirportRoles roles :
         {AirportRoles{true, true, true}, AirportRoles{false, true, false},
          AirportRoles{true, false, true}}) {
        for (const DestinationName& destination : data.destinations.entries()) {
            const QString& code = destination.code;
            std::vector<ListedFlight> seeking;
            // Walking the services in list order fixes the order expected of the search. Flights
            // under a code without a service, such as VM900, are therefore not expected in the
            // result.
            for (const FSrvEntry& service : services) {
                SeekService(
                    store.flit(), store.dest(), service.code, true,
                    [&](const Recordset& record) {
                        // One condition covers all roles, so a flight that meets the code twice is
                        // listed once: VM402 leaves from KES and arrives there, yet gives a single
                        // row.
                        return (roles.originate && Text(record, "Flit_Dep") == code) ||
                               (roles.stopover && SeekStops(record).contains(code)) ||
                               (roles.destination && Text(record, "Flit_Arr") == code);
                    },
                    seeking);
            }
            const DestinationSearchResult found =
                SearchDestinationFlights(data.flights, services, code, roles, kMaxFlightCount);
            QCOMPARE(Listed(found.flights, data.destinations, true), seeking);
        }
    }
}

void FlightsSeekRulesTest::nullStopoverEndsTheRoute() {
    QTemporaryDir dir;
    Store store;
    QVERIFY(store.open(FixtureFolder(dir) + u'/'));
    const FlightData& data = store.data;

    const FlightRecord* gap = data.flights.findByKey(QStringLiteral("RG-VM401"));
    QVERIFY(gap);
    QCOMPARE(gap->stops, QStringList{QStringLiteral("NRK")});
    // SEL stands in the third stopover field, after a Null one: not a stopover.
    const std::vector<FSrvEntry>& services = store.tables.flightServices;
    const AirportRoles stopsOnly{false, true, false};
    QStringList keys;
    for (const FlightRecord* flight :
         SearchDestinationFlights(data.flights, services, "SEL", stopsOnly, 100).flights)
        keys << flight->key;
    QVERIFY(!keys.contains(QStringLiteral("RG-VM401")));
    // The zero-length stopover text of the fixture is kept as a stop.
    QCOMPARE(data.flights.findByKey(QStringLiteral("CH-VM302"))->stops, QStringList{QString()});
    // Flights whose number, departure or arrival is Null are left out, and one whose service
    // is a blob, which no seek of a service finds; zero-length texts are values.
    for (const char* key : {"RG-NONUMBER", "EX-VM405", "RG-BLOB"})
        QVERIFY2(!data.flights.findByKey(QString::fromLatin1(key)), key);
    QCOMPARE(data.flights.findByKey(QStringLiteral("RG-VM404"))->departure, QString());
    const FlightRecord* empty = data.flights.findByKey(QStringLiteral("EX-EMPTY"));
    QVERIFY(empty);
    QCOMPARE(empty->number, QString());
    QCOMPARE(empty->arrival, QString());
    // The first of two destinations with one code, in index order, gives the city.
    QCOMPARE(data.destinations.find(QStringLiteral("PRT"))->city, QStringLiteral("Halden"));
}

void FlightsSeekRulesTest::damagedServiceIndexLosesNoFlight() {
    // An index fsrv that orders by departure: each service's flights lie scattered.
    QTemporaryDir dir;
    Store store;
    QVERIFY(store.open(FixtureFolder(dir, QStringLiteral("DROP INDEX flit_fsrv;\n"
                                                         "CREATE INDEX flit_fsrv ON "
                                                         "flit(Flit_Dep);\n")) +
                       u'/'));
    Recordset& flit = store.flit();
    flit.clearIndex();
    QHash<QString, QStringList> stored;  // service code: the keys of its listable flights
    for (; !flit.eof(); flit.moveNext()) {
        if (Listable(flit) && !flit.field(QStringLiteral("Flit_FSrv")).isBlob())
            stored[Text(flit, "Flit_FSrv")] << Text(flit, "Flit_2015");
    }
    QVERIFY(stored.value(QStringLiteral("RG")).size() > 1);
    for (auto service = stored.cbegin(); service != stored.cend(); ++service) {
        QStringList listed;
        for (const FlightRecord& flight : store.data.flights.ofService(service.key()))
            listed << flight.key;
        QStringList expected = service.value();
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);
    }
}

// The guiless main is enough, as the test works on data and text and paints nothing.
QTEST_GUILESS_MAIN(FlightsSeekRulesTest)
#include "flights_seekrules_test.moc"
