#include <QTemporaryDir>
#include <QtTest>

#include "data/recordset.h"
#include "map/pointtable.h"
#include "support/fixturedata.h"

namespace {

std::vector<float> Values(std::span<const float> values) {
    return std::vector<float>(values.begin(), values.end());
}

}  // namespace

// Reading a map point table from the store: the values as decoded, and where a table ends.
class MapPointTableTest : public QObject {
    Q_OBJECT

  private slots:
    void valuesAndTheEndOfTheTable_data();
    void valuesAndTheEndOfTheTable();
    void namesAsTheFileStoresThem();
    void missingTableFails();
};

void MapPointTableTest::valuesAndTheEndOfTheTable_data() {
    QTest::addColumn<QString>("rows");  // VALUES of (Lon, Lat)
    QTest::addColumn<std::vector<float>>("x");
    QTest::addColumn<std::vector<float>>("y");

    const std::vector<float> first{181.5f, 182.0f};
    const std::vector<float> firstY{40.25f, 41.0f};
    const QString before = QStringLiteral("(181500000, 40250000), (182000000, 41000000), ");
    const QString after = QStringLiteral(", (183000000, 42000000)");
    // A value that is not a number ends the table as a read failure does: the points before it
    // stay, nothing after it is read, and it never reads as map (0, 0).
    QTest::newRow("Null Lon") << before + "(NULL, 42000000)" + after << first << firstY;
    QTest::newRow("Null Lat") << before + "(183000000, NULL)" + after << first << firstY;
    QTest::newRow("text Lon") << before + "('east', 42000000)" + after << first << firstY;
    QTest::newRow("text with a leading number")
        << before + "('183000000x', 42000000)" + after << first << firstY;
    QTest::newRow("blob Lat") << before + "(183000000, x'00')" + after << first << firstY;
    QTest::newRow("first record Null")
        << "(NULL, NULL)" + after << std::vector<float>{} << std::vector<float>{};

    // Numbers stay numbers: a separator, a stored real rounded half to even, and whole numbers
    // past the 32-bit range clamped to it (far outside any view).
    QTest::newRow("separator and reals")
        << "(-1000000, -1000000), (1500000.5, 2500000.5), (1.5, 0.5)"
        << std::vector<float>{-1.0f, 1.5f, float(0.000002)}
        << std::vector<float>{-1.0f, 2.5f, 0.0f};
    QTest::newRow("past the 32-bit range")
        << "(9000000000, -9000000000)" << std::vector<float>{float(2147483647 / 1e6)}
        << std::vector<float>{float(-2147483648 / 1e6)};
}

void MapPointTableTest::valuesAndTheEndOfTheTable() {
    QFETCH(QString, rows);
    QFETCH(std::vector<float>, x);
    QFETCH(std::vector<float>, y);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(path, fixture::MapTableSql(QStringLiteral("wcl")) +
                                      QStringLiteral("INSERT INTO wcl VALUES %1;\n").arg(rows));
    auto database = Database::open(path);
    const PointTable table = ReadPointTable(*database, QStringLiteral("wcl"));
    QCOMPARE(Values(table.x()), x);
    QCOMPARE(Values(table.y()), y);
}

void MapPointTableTest::namesAsTheFileStoresThem() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    // Names compare without regard to case; a stored name with a quote stays one name; the
    // fields are found by name, wherever they stand.
    fixture::CreateDatabase(
        path, QStringLiteral("CREATE TABLE WDB2ie (Note TEXT, lat INTEGER, LON INTEGER);\n"
                             "INSERT INTO WDB2ie VALUES ('a', 2000000, 1000000);\n"
                             "CREATE TABLE \"wdb2\"\"x\" (Lon INTEGER, Lat INTEGER);\n"
                             "INSERT INTO \"wdb2\"\"x\" VALUES (3000000, 4000000);\n"
                             "CREATE TABLE wdb2AA (Lon INTEGER);\n"
                             "INSERT INTO wdb2AA VALUES (5000000);\n"));
    auto database = Database::open(path);
    const PointTable mixed = ReadPointTable(*database, QStringLiteral("wdb2IE"));
    QCOMPARE(Values(mixed.x()), std::vector<float>{1.0f});
    QCOMPARE(Values(mixed.y()), std::vector<float>{2.0f});
    const PointTable quoted = ReadPointTable(*database, QStringLiteral("wdb2\"x"));
    QCOMPARE(Values(quoted.x()), std::vector<float>{3.0f});
    // A table without both point fields has nothing to draw.
    QCOMPARE(ReadPointTable(*database, QStringLiteral("wdb2AA")).size(), std::size_t(0));
}

void MapPointTableTest::missingTableFails() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coast.mdb"));
    fixture::CreateDatabase(path, fixture::MapTableSql(QStringLiteral("wcl")));
    auto database = Database::open(path);
    try {
        ReadPointTable(*database, QStringLiteral("wdb2IC"));
        QFAIL("a missing table was read");
    } catch (const DataError& error) {
        QCOMPARE(error.table(), QStringLiteral("wdb2IC"));
        QCOMPARE(error.detail(), QStringLiteral("the table does not exist"));
    }
}

QTEST_MAIN(MapPointTableTest)
#include "map_pointtable_test.moc"
