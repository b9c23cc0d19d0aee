#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

#include "data/maptiles.h"
#include "data/recordset.h"
#include "map/mapreadahead.h"
#include "support/fixturedata.h"

namespace {

// count points along a line in a tile table; the values tell the tables apart.
QString TileSql(const QString& table, int count, int seed) {
    return fixture::MapTableSql(table) +
           QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %2)\n"
               "INSERT INTO %1 SELECT %3 + i * 10, %3 + i * 7 FROM n;\n")
               .arg(table)
               .arg(count - 1)
               .arg(seed);
}

void ComparePoints(const PointTable& actual, const PointTable& expected) {
    QVERIFY(std::ranges::equal(actual.x(), expected.x()));
    QVERIFY(std::ranges::equal(actual.y(), expected.y()));
}

}  // namespace

class MapReadAheadTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;
    QString coast_;
    QString river_;
    QStringList tiles_;

  private slots:
    void initTestCase();
    void worldTableFirstThenEveryTile();
    void sourcesGetTheStoredTablesWhateverTheTiming();
};

void MapReadAheadTest::initTestCase() {
    QVERIFY(dir_.isValid());
    coast_ = dir_.filePath(QStringLiteral("coast.mdb"));
    river_ = dir_.filePath(QStringLiteral("river.mdb"));
    tiles_ = DetailTableNames(BuildMapTiles());
    QCOMPARE(tiles_.size(), 81);
    QCOMPARE(tiles_.first(), QStringLiteral("wdb2AA"));
    QCOMPARE(tiles_.at(1), QStringLiteral("wdb2AC"));
    QCOMPARE(tiles_.last(), QStringLiteral("wdb2QQ"));

    // Enough points that the worker is still busy when the main thread asks.
    QString coast = TileSql(QStringLiteral("wcl"), 50000, 1);
    QString river;
    for (int i = 0; i < 12; ++i) {
        coast += TileSql(tiles_[i * 6], 20000, 100 + i);
        if (i % 2 == 0) river += TileSql(tiles_[i * 6], 5000, 200 + i);
    }
    fixture::CreateDatabase(coast_, coast);
    fixture::CreateDatabase(river_, river);
}

void MapReadAheadTest::worldTableFirstThenEveryTile() {
    auto coast = Database::open(coast_);
    auto river = Database::open(river_);
    MapReadAhead readAhead(coast_, QStringLiteral("wcl"), {coast_, river_}, tiles_);

    const std::optional<PointTable> world = readAhead.take(coast_, QStringLiteral("wcl"));
    QVERIFY(world);
    ComparePoints(*world, ReadPointTable(*coast, QStringLiteral("wcl")));
    QCOMPARE(world->size(), std::size_t(50000));
    QVERIFY(!readAhead.take(coast_, QStringLiteral("wcl")));  // given once

    QTRY_VERIFY_WITH_TIMEOUT(readAhead.finished(), 60000);
    for (int i = 0; i < 12; ++i) {
        const QString& table = tiles_[i * 6];
        const std::optional<PointTable> tile = readAhead.take(coast_, table);
        QVERIFY2(tile, qPrintable(table));
        ComparePoints(*tile, ReadPointTable(*coast, table));
        QVERIFY(!readAhead.take(coast_, table));
        QCOMPARE(readAhead.take(river_, table).has_value(), i % 2 == 0);
    }
    QVERIFY(!readAhead.take(coast_, QStringLiteral("wdb2QQ")));  // no such table
    QVERIFY(!readAhead.take(river_, QStringLiteral("wcl")));     // not the world file
    QVERIFY(!readAhead.take(dir_.filePath(QStringLiteral("other.mdb")), tiles_[0]));
}

void MapReadAheadTest::sourcesGetTheStoredTablesWhateverTheTiming() {
    auto coast = Database::open(coast_);
    std::map<QString, PointTable> expected;
    for (int i = 0; i < 12; ++i) expected[tiles_[i * 6]] = ReadPointTable(*coast, tiles_[i * 6]);

    // The main thread asks for the tiles in the order opposite to the worker's, at once and
    // after short pauses, so that it meets tables not begun, in reading and ready. A round may
    // end with the worker still busy: the read-ahead then stops it.
    for (int round = 0; round < 8; ++round) {
        auto readAhead = std::make_unique<MapReadAhead>(coast_, QStringLiteral("wcl"),
                                                        QStringList{coast_}, tiles_);
        MapLayerSource source(*coast, readAhead.get());
        QVERIFY(source.table(QStringLiteral("wcl")));
        for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
            if (round % 2 == 1) QThread::usleep(500);
            const PointTable* table = source.table(it->first);
            QVERIFY2(table, qPrintable(it->first));
            ComparePoints(*table, it->second);
        }
        QVERIFY(!source.table(QStringLiteral("wdb2QQ")));
    }
}

QTEST_MAIN(MapReadAheadTest)
#include "map_readahead_test.moc"
