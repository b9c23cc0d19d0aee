/*
 * Runs the program with lists of arguments against a fixture folder and compares its output, error
 * text and exit code literally. The folder is written once, before the tests, and then serves each
 * run. One table holds questions that are understood, where 0 means an answer, 1 that nothing was
 * found and 2 that a name or code could not be resolved. The other holds arguments that are
 * refused as wrong usage, also with 2.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "support/fixturedata.h"
#include "support/programrun.h"

// --find, --connections and --routes as a script runs them: the lines on standard output,
// the status, and one clear line on standard error for what cannot be answered.

class NetworkCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this slot by its name once, before the other tests.
    void initTestCase();
    void answers_data();
    void answers();
    void usageErrors_data();
    void usageErrors();

  private:
    // A member, so that the folder outlasts all runs; it is deleted with the test object.
    QTemporaryDir folder_;
};

void NetworkCommandsTest::initTestCase() {
    // The fixture's four destinations and their flights; one more airport named like another,
    // so a text can name two.
    fixture::ProgramFolderOptions options;
    // KEX shares the city Kessering with KES, which makes "Kessering" ambiguous as FROM in a row
    // below. The statement is added to the default table, not put in its place.
    options.allaprt = fixture::DefaultSql("allaprt") +
                      "INSERT INTO allaprt VALUES ('KEX', 'Kessering North', 'Kessering', 211.0, "
                      "30.5, 2000, 1, 6000, '0');";
    fixture::WriteProgramFolder(folder_.path(), options);
}

// Expected text is exact, down to tabs, line ends and the order of lines. The figures agree
// between rows: VM102 with 1 leg and 1093 km plus VM201 with 2 legs and 4481 km gives the
// connection of 3 legs and 5574 km.
void NetworkCommandsTest::answers_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errors");

    // Empty fields keep their tabs, so a script can count on six fields in airport and flight
    // lines alike. The search ignores case.
    QTest::newRow("find, in a store without IATA and country")
        << QStringList{"--find", "velmora"} << 0 << "airport\tVMH\t\tVelmora Central\tVelmora\t\n"
        << "";
    QTest::newRow("find a flight") << QStringList{"--find", "VM201"} << 0
                                   << "flight\tVM201\t\tVelmora Central → Selbrook\t\t\n"
                                   << "";
    // Finding nothing is no error: both streams stay empty and only the status 1 tells.
    QTest::newRow("find nothing") << QStringList{"--find", "atlantis"} << 1 << ""
                                  << "";
    // VM 302 has a stopover without an airport: the map cannot draw it, so it is no journey.
    QTest::newRow("connections by name and code, best first")
        << QStringList{"--connections", "Halden", "SEL"} << 0
        << "VM301 + VM201\tNRK\t2\t4802\n"
           "VM102 + VM201\tVMH\t3\t5574\n"
           "VM301 + VM201\tVMH\t4\t8273\n"
        << "";
    // VM201 goes on to SEL, but only its leg to NRK counts here: 1736 of its 4481 km. Without a
    // change the second field is empty.
    QTest::newRow("direct only") << QStringList{"--connections", "VMH", "NRK", "--changes", "0"}
                                 << 0 << "VM201\t\t1\t1736\n"
                                 << "";
    // Also covers the option written with an equals sign.
    QTest::newRow("no itinerary") << QStringList{"--connections", "SEL", "ALD", "--changes=2"} << 1
                                  << ""
                                  << "";
    QTest::newRow("unknown airport") << QStringList{"--connections", "VMH", "Atlantis"} << 2 << ""
                                     << "Skyloom: TO 'Atlantis' matches no airport.";
    // KES is named exactly "Kessering", yet that does not win over KEX, where only the city
    // matches.
    QTest::newRow("ambiguous airport, candidates listed")
        << QStringList{"--connections", "Kessering", "VMH"} << 2 << ""
        << "Skyloom: FROM 'Kessering' matches several airports; give one of their codes:\n"
           "KES – Kessering, Kessering\n"
           "KEX – Kessering North, Kessering";
    // CSV lines end in CR LF, the tab-separated ones below in LF alone. Stopovers share one field,
    // separated by a blank, and nautical miles are km / 1.852: 6402 gives 3457.
    QTest::newRow("routes of all flights, CSV") << QStringList{"--routes"} << 0
                                                << "flight,service,from,to,stopovers,legs,km,nm\r\n"
                                                   "VM301,CH,SEL,VMH,PRT NRK,3,6402,3457\r\n"
                                                   "VM101,EX,VMH,PRT,,1,1093,590\r\n"
                                                   "VM102,EX,PRT,VMH,,1,1093,590\r\n"
                                                   "VM201,RG,VMH,SEL,NRK,2,4481,2420\r\n"
                                                << "";
    QTest::newRow("routes of one service, tab-separated")
        << QStringList{"--routes", "--flights", "RG", "--format", "tsv"} << 0
        << "flight\tservice\tfrom\tto\tstopovers\tlegs\tkm\tnm\n"
           "VM201\tRG\tVMH\tSEL\tNRK\t2\t4481\t2420\n"
        << "";
    // One unknown code refuses the whole list, although EX is valid.
    QTest::newRow("routes of an unknown service")
        << QStringList{"--routes", "--flights", "EX,ZZ"} << 2 << ""
        << "Skyloom: There is no flight service with the code 'ZZ'. The codes are: EX, RG, CH.";
}

void NetworkCommandsTest::answers() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errors);
    const ProgramRun run = RunProgram(arguments, folder_.path());
    // Errors are compared first, because QCOMPARE leaves the test at the first difference and the
    // program's own message explains a failure best.
    QCOMPARE(run.errors, errors);
    QCOMPARE(run.out, out);
    QCOMPARE(run.exitCode, exitCode);
}

// The error column holds only the middle of the message; usageErrors adds the program name and the
// hint around it.
void NetworkCommandsTest::usageErrors_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("TO missing") << QStringList{"--connections", "VMH"}
                                << "--connections wants FROM TO: two airports";
    QTest::newRow("changes out of range")
        << QStringList{"--connections", "VMH", "SEL", "--changes", "3"}
        << "--changes wants 0, 1 or 2, with --connections";
    // An option without its command gets the same text as a value out of range, so the message has
    // to state both conditions.
    QTest::newRow("changes without connections") << QStringList{"--find", "x", "--changes", "1"}
                                                 << "--changes wants 0, 1 or 2, with --connections";
    QTest::newRow("unknown format")
        << QStringList{"--routes", "--format", "xls"} << "--format wants csv or tsv, with --routes";
    // With no command at all, the message covers both dependent options, though only one was
    // given.
    QTest::newRow("format alone") << QStringList{"--format", "csv"}
                                  << "--changes goes with --connections, --format with --routes";
    QTest::newRow("two questions") << QStringList{"--find", "x", "--routes"}
                                   << "--find, --connections and --routes go one at a time";
    QTest::newRow("a question and an export")
        << QStringList{"--routes", "--export", "map.png"}
        << "--export goes without --find, --connections, --routes";
    QTest::newRow("great circles with a question")
        << QStringList{"--routes", "--great-circles"} << "--great-circles goes with --export";
    QTest::newRow("great circles alone")
        << QStringList{"--great-circles"} << "--great-circles goes with --export";
    QTest::newRow("flights with find")
        << QStringList{"--find", "x", "--flights", "all"}
        << "--flights wants 'all' or flight-service codes separated by commas, with --routes or "
           "--export";
    // A text of blanks counts as empty.
    QTest::newRow("empty find") << QStringList{"--find", " "} << "--find wants a text";
    QTest::newRow("stray argument")
        << QStringList{"--routes", "extra"} << "unexpected argument 'extra'";
}

void NetworkCommandsTest::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);
    const ProgramRun run = RunProgram(arguments, folder_.path());
    // Wrong usage starts with a lower-case "skyloom:" and ends with the hint, unlike the
    // "Skyloom:" messages about names and codes. Both exit with 2, so only the text tells them
    // apart.
    QCOMPARE(run.errors, QStringLiteral("skyloom: %1\nTry 'skyloom --help'.").arg(error));
    QCOMPARE(run.out, QString());
    QCOMPARE(run.exitCode, 2);
}

// These tests compare only text, so an application object without GUI support is enough.
QTEST_GUILESS_MAIN(NetworkCommandsTest)
#include "app_networkcommands_test.moc"
