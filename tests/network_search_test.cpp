/*
 * Checks what a search index built from airports, flights and services gives back for typed text:
 * which entries match, in what order and with what display text. The ranking and lookup tests
 * build a fresh Network, whose tables feed its index, and compare the codes that find or
 * lookupAirport return. The last test starts further back: it fills database files, reads them
 * into an AirportDirectory and searches that. The tests share no state, so their order does not
 * matter.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "data/flighttable.h"
#include "data/networktables.h"
#include "data/recordset.h"
#include "network/searchindex.h"
#include "support/fixturedata.h"

// Find by the start of any word, without regard to case or accents, best first; and the
// airport tables read with or without their IATA and country columns.

namespace {

AirportEntry Airport(const QString& code, const QString& iata, const QString& name,
                     const QString& city, const QString& country) {
    // The same position for each airport: the tests ask whether there is one, not where it is.
    return AirportEntry{code, iata, name, city, country, 180, 90, true};
}

// Two of the airline's destinations share words with other airports, so the ranking shows.
struct Network {
    // Members are built in the order they stand here, and the order matters: destinations copies
    // from all, and index is built from the four members above it. KMIO stands before KMIA, so a
    // result with KMIA first comes from the ranking and not from the order of this list.
    AirportDirectory all{{
        Airport("KMIO", "MIO", "Miami Municipal Airport", "Miami", "United States"),
        Airport("KMIA", "MIA", "Miami International Airport", "Miami", "United States"),
        Airport("SBGR", "GRU", "São Paulo/Guarulhos International Airport", "São Paulo", "Brazil"),
        Airport("EGLL", "LHR", "London Heathrow Airport", "London", "United Kingdom"),
        Airport("MKJP", "KIN", "Norman Manley International Airport", "Kingston", "Jamaica"),
        Airport("LIMO", "", "Mionetto Field", "Mionetto", "Italy"),
        Airport("KOPF", "OPF", "Miami-Opa Locka Executive Airport", "Miami", "United States"),
        Airport("KTMB", "TMB", "Executive Airport Kendall", "Miami", "United States"),
    }};
    // Picked by position: KMIA, EGLL, MKJP and LIMO. An airport inserted higher up in the list
    // above shifts these numbers and so changes which airports count as destinations.
    AirportDirectory destinations{{
        all.entries()[1],
        all.entries()[3],
        all.entries()[4],
        all.entries()[5],
        // Missing from allaprt, still to be found.
        Airport("TNCM", "SXM", "Princess Juliana International Airport", "Philipsburg",
                "Sint Maarten"),
    }};
    FlightTable flights{{
        FlightRecord{"VM 6036", "EUR", "EUR-6036", "MKJP", {}, "EGLL"},
        FlightRecord{"VM 5001", "NAM", "NAM-5001", "KMIA", {"MKJP"}, "TNCM"},
    }};
    // VMX begins like the flight numbers and NAM has Miami in its name, so different kinds of
    // entry compete for the same typed text.
    std::vector<ServiceName> services{
        {"EUR", "Transatlantic Europe"}, {"NAM", "North America Miami"}, {"VMX", "VM Express"}};
    SearchIndex index{all, destinations, flights, services};
};

// A match's code is an airport code, a flight number or a service code, so one list shows the
// order across all three kinds.
QStringList Codes(const std::vector<SearchMatch>& matches) {
    QStringList codes;
    for (const SearchMatch& match : matches) codes << match.code;
    return codes;
}

}  // namespace

// Qt Test runs a slot once for each row filled in by the slot of the same name with _data added;
// the row's name is what a failure reports.
class SearchTest : public QObject {
    Q_OBJECT

  private slots:
    void findsAndRanks_data();
    void findsAndRanks();
    void displayTexts();
    void atMostFiftyRows();
    void airportsOnlyAndLookup_data();
    void airportsOnlyAndLookup();
    void storeWithAndWithoutNewColumns();
};

void SearchTest::findsAndRanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");  // all matches, in order

    // The text is KMIA's whole IATA code. KMIO, KOPF and KTMB match through the start of Miami,
    // and the service NAM comes last through the last word of its name.
    QTest::newRow("IATA code first, then the destination city, then the rest")
        << "MIA" << QStringList{"KMIA", "KMIO", "KOPF", "KTMB", "NAM"};
    QTest::newRow("ICAO code, any case") << "kmia" << QStringList{"KMIA"};
    QTest::newRow("city with accents typed without them") << "sao paulo" << QStringList{"SBGR"};
    QTest::newRow("accents typed where the data has none") << "Lóndon" << QStringList{"EGLL"};
    QTest::newRow("prefix of a later word") << "heath" << QStringList{"EGLL"};
    // Here intl has to stand for International, since no word in the data begins with those
    // letters.
    QTest::newRow("short form of a name word") << "miami intl" << QStringList{"KMIA"};
    // Miami and London each match something, but no single entry holds both.
    QTest::newRow("every word must start a word") << "miami london" << QStringList{};
    QTest::newRow("inside a word is no match") << "ami" << QStringList{};
    // KMIO is no destination, but the text is its whole IATA code; that outranks LIMO, a
    // destination matched through the start of Mionetto.
    QTest::newRow("exact code of another airport before a destination")
        << "mio" << QStringList{"KMIO", "LIMO"};
    QTest::newRow("destination before another airport")
        << "miami" << QStringList{"KMIA", "KMIO", "KOPF", "KTMB", "NAM"};
    // KOPF stands before KTMB in the list, but the word opens KTMB's name and comes later in
    // KOPF's, so the two change places.
    QTest::newRow("start of the name or city before a later word")
        << "executive" << QStringList{"KTMB", "KOPF"};
    QTest::newRow("destination missing from allaprt") << "philipsburg" << QStringList{"TNCM"};
    QTest::newRow("flight by number") << "6036" << QStringList{"VM 6036"};
    QTest::newRow("flight number typed without its space") << "vm6036" << QStringList{"VM 6036"};
    QTest::newRow("airports before services") << "n" << QStringList{"MKJP", "NAM"};
    // VM 6036 before VM 5001 agrees with the flight table, not with the size of the numbers.
    QTest::newRow("flights before services") << "vm" << QStringList{"VM 6036", "VM 5001", "VMX"};
    QTest::newRow("service by name") << "transatlantic" << QStringList{"EUR"};
    QTest::newRow("nothing typed") << "  " << QStringList{};
}

void SearchTest::findsAndRanks() {
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    const Network network;
    QCOMPARE(Codes(network.index.find(text)), codes);
}

void SearchTest::displayTexts() {
    const Network network;
    QCOMPARE(network.index.find("KMIA").at(0).displayText,
             QStringLiteral("KMIA MIA – Miami International Airport, Miami, United States"));
    QVERIFY(network.index.find("KMIA").at(0).hasPosition);
    // Without an IATA code the text goes straight from the ICAO code to the dash, with no gap left
    // for it.
    QCOMPARE(network.index.find("LIMO").at(0).displayText,
             QStringLiteral("LIMO – Mionetto Field, Mionetto, Italy"));
    // The departure names its city; the arrival's name holds its city already.
    QCOMPARE(network.index.find("VM 6036").at(0).displayText,
             QStringLiteral("VM 6036 – Kingston → London Heathrow"));
    // The key is the record's third field, not the number shown to the user.
    QCOMPARE(network.index.find("VM 6036").at(0).flightKey, QStringLiteral("EUR-6036"));
    QCOMPARE(network.index.find("transatlantic").at(0).displayText,
             QStringLiteral("Service EUR – Transatlantic Europe"));
}

void SearchTest::atMostFiftyRows() {
    std::vector<FlightRecord> records;
    // Sixty flights, VM 100 to VM 159, all match the text; their number has to stay above
    // kMaxMatches or the limit is never reached.
    for (int i = 0; i < 60; ++i) {
        const QString number = QStringLiteral("VM %1").arg(100 + i);
        records.push_back(FlightRecord{number, "S", number, "AAAA", {}, "BBBB"});
    }
    // The flight table is a temporary that is gone before find runs, so the index has to own what
    // it searches. Both directories are empty: flights are found although their airports are
    // unknown.
    const SearchIndex index({}, {}, FlightTable(std::move(records)), {});
    const std::vector<SearchMatch> matches = index.find("vm");
    QCOMPARE(matches.size(), std::size_t(SearchIndex::kMaxMatches));
    QCOMPARE(matches.front().code, QStringLiteral("VM 100"));
}

void SearchTest::airportsOnlyAndLookup_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("found");  // "" when none
    QTest::addColumn<int>("candidates");

    QTest::newRow("ICAO") << "EGLL"
                          << "EGLL" << 1;
    // An exact code decides the lookup even though LIMO is a candidate too.
    QTest::newRow("IATA of an airport that is no destination") << "mio"
                                                               << "KMIO" << 2;
    // KMIA, KMIO, KOPF and KTMB are the candidates, and the single destination among them wins.
    QTest::newRow("text naming one destination among other airports") << "Miami"
                                                                      << "KMIA" << 4;
    QTest::newRow("text naming one airport") << "Guarulhos"
                                             << "SBGR" << 1;
    QTest::newRow("text naming several, none a destination") << "executive"
                                                             << "" << 2;
    // KMIA, SBGR, MKJP and TNCM match. Three of them are destinations, so none is chosen and the
    // caller gets just the candidates.
    QTest::newRow("text naming several destinations") << "International"
                                                      << "" << 4;
    QTest::newRow("unknown") << "Atlantis"
                             << "" << 0;
}

void SearchTest::airportsOnlyAndLookup() {
    QFETCH(QString, text);
    QFETCH(QString, found);
    QFETCH(int, candidates);
    Network network;
    // A service with the same word does not count.
    network.services.push_back({"EXE", "Executive Shuttle"});
    // The index inside network was built before the service was added, so a second one is made
    // from the changed members. With EXE counted, the row for executive would have three
    // candidates instead of two.
    const SearchIndex index(network.all, network.destinations, network.flights, network.services);
    const AirportLookup lookup = index.lookupAirport(text);
    QCOMPARE(lookup.airport ? lookup.airport->code : QString(), found);
    QCOMPARE(int(lookup.candidates.size()), candidates);
}

void SearchTest::storeWithAndWithoutNewColumns() {
    QTemporaryDir folder;
    const QString older = folder.filePath("older.mdb");
    const QString newer = folder.filePath("newer.mdb");
    fixture::CreateDatabase(older, fixture::DefaultSql("allaprt"));
    // Three records: a full one, one with nothing but its code, and one without a code. The first
    // two are kept, the second without a position.
    fixture::CreateDatabase(
        newer, QStringLiteral("CREATE TABLE allaprt (AP TEXT, AP_Name TEXT, AP_City TEXT, "
                              "AP_Lon REAL, AP_Lat REAL, AP_IATA TEXT, AP_Country TEXT);"
                              "INSERT INTO allaprt VALUES ('VMH', 'Velmora Central', 'Velmora', "
                              "185.5, 40.25, 'VLM', 'Velmoria'), ('NUL', NULL, NULL, NULL, "
                              "NULL, NULL, NULL), (NULL, 'No code', '', 1, 1, '', '');"));

    const auto olderDb = Database::open(older);
    const auto olderTable = olderDb->openRecordset("allaprt");
    const AirportDirectory withoutColumns = ReadAirportDirectory(*olderTable);
    const SearchIndex olderIndex(withoutColumns, {}, {}, {});
    QCOMPARE(Codes(olderIndex.find("velmora")), QStringList{"VMH"});
    QCOMPARE(Codes(olderIndex.find("vmh")), QStringList{"VMH"});
    QCOMPARE(olderIndex.find("vmh").at(0).displayText,
             QStringLiteral("VMH – Velmora Central, Velmora"));

    const auto newerDb = Database::open(newer);
    const auto newerTable = newerDb->openRecordset("allaprt");
    const AirportDirectory withColumns = ReadAirportDirectory(*newerTable);
    QCOMPARE(withColumns.size(), std::size_t(2));  // the record without a code is left out
    const AirportEntry* velmora = withColumns.find("VMH");
    QVERIFY(velmora);
    QCOMPARE(velmora->iata, QStringLiteral("VLM"));
    QCOMPARE(velmora->country, QStringLiteral("Velmoria"));
    QVERIFY(velmora->hasPosition);
    QVERIFY(!withColumns.find("NUL")->hasPosition);
    const SearchIndex newerIndex(withColumns, {}, {}, {});
    QCOMPARE(Codes(newerIndex.find("VLM")), QStringList{"VMH"});
    // The city Velmora does not begin with this text, so the match can only come from the country
    // column.
    QCOMPARE(Codes(newerIndex.find("velmoria")), QStringList{"VMH"});
}

QTEST_GUILESS_MAIN(SearchTest)
#include "network_search_test.moc"
