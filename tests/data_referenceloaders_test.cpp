/*
 * Tests for the functions that fill ReferenceTables from the databases of a program folder. Each
 * test writes a new folder, replaces the SQL of the table it is about through
 * ProgramFolderOptions, runs a loader and checks both the tables and the StoreResult. Colours,
 * fonts and regions are loaded straight from the folder path, while flight services need the
 * Databases opened by OpenDatabases first. Failures are compared by their full message; region
 * rows with unusable bounds give a warning and the load still succeeds.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "data/referenceloaders.h"
#include "support/fixturedata.h"

using fixture::ProgramFolderOptions;

Q_DECLARE_METATYPE(ProgramFolderOptions)

namespace {

// Builds a colour table with one row per code, in the order given. The numbers make rows distinct:
// the first code gets 1, 2, 3, the second 2, 3, 4. The last column is "Key" plus the code, so a
// test can tell that a value came from here and not from the defaults.
QString ColRows(const QStringList& codes) {
    QString sql = fixture::SchemaSql("col");
    int n = 0;
    for (const QString& code : codes) {
        ++n;
        // The first arg replaces both places marked %1, the code and the key; the later calls then
        // fill the lowest marker still left.
        sql += QStringLiteral("INSERT INTO col VALUES ('%1', %2, %3, %4, 'Key%1');\n")
                   .arg(code)
                   .arg(n)
                   .arg(n + 1)
                   .arg(n + 2);
    }
    return sql;
}

}  // namespace

class DataReferenceLoadersTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir dir_;

    // Returns a folder no other call has used, so tests and data rows never see each other's
    // files. The static counter is shared by all calls. The path ends in a slash because file
    // names such as app_data/slmdata.mdb are appended to it directly.
    QString writeFolder(const ProgramFolderOptions& options = {}) {
        static int count = 0;
        const QString folder = dir_.filePath(QString::number(++count)) + u'/';
        fixture::WriteProgramFolder(folder, options);
        return folder;
    }

  private slots:
    // Loads colours, fonts and regions into the same ReferenceTables, which shows that one loader
    // does not disturb the others. MAPBG and ACSYMB are the first and last colour codes, so a
    // shift in the list would show at either end.
    void defaults() {
        const QString folder = writeFolder();
        ReferenceTables tables;
        QVERIFY(LoadColors(tables, folder).ok);
        QVERIFY(LoadFonts(tables, folder).ok);
        QVERIFY(LoadRegions(tables, folder).ok);

        QCOMPARE(tables.colors[kColorMapBg].code, QStringLiteral("MAPBG"));
        QCOMPARE(tables.colors[kColorMapBg].rgb, (Rgb{0, 0, 96}));
        QCOMPARE(tables.colors[kColorMapBg].settingsKey, QStringLiteral("MapBackground"));
        QCOMPARE(tables.colors[kColorAcSymb].code, QStringLiteral("ACSYMB"));
        QCOMPARE(tables.colors[kColorAcSymb].rgb, (Rgb{255, 128, 0}));
        QCOMPARE(tables.colors[kColorAcSymb].settingsKey, QStringLiteral("AircraftSymbol"));

        QCOMPARE(tables.fonts[kFontLoRes].code, QStringLiteral("LORES"));
        QCOMPARE(tables.fonts[kFontLoRes].name, QStringLiteral("DejaVu Sans"));
        QCOMPARE(int(tables.fonts[kFontLoRes].size), 7);
        QCOMPARE(tables.fonts[kFontHiRes].code, QStringLiteral("HIRES"));
        QCOMPARE(int(tables.fonts[kFontHiRes].size), 8);
        QCOMPARE(tables.fonts[kFontHiRes].settingsKey, QStringLiteral("HighResolution"));
    }

    void codeTables_data() {
        QTest::addColumn<QString>("table");  // "col" or "fon"
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");  // "" when the load succeeds

        // ColRows starts with ACSYMB, yet the message lists ZOOM first: missing codes follow the
        // program's own list, not the stored rows. ACSYMB is renamed to NOTME, and 'zoom' does not
        // count for ZOOM because codes are matched with their case.
        QTest::newRow("two colours missing, in table order")
            << "col"
            << ColRows({"ACSYMB", "MAPBG", "CENTRE", "COAST", "RIVER", "IBOUND", "APALL", "APDEST"})
                   .replace("('ACSYMB'", "('NOTME'")
                   .append("INSERT INTO col VALUES ('zoom', 1, 1, 1, 'LowerCase');")
            << "Colors are missing in the table for:\r\nCode = ZOOM\r\nCode = ACSYMB\r\n\r\n"
               "The program aborts.";
        // With no rows at all the message names all nine colour codes, which also fixes their
        // order.
        QTest::newRow("empty colour table")
            << "col" << fixture::SchemaSql("col")
            << "Colors are missing in the table for:\r\nCode = MAPBG\r\nCode = ZOOM\r\n"
               "Code = CENTRE\r\nCode = COAST\r\nCode = RIVER\r\nCode = IBOUND\r\n"
               "Code = APALL\r\nCode = APDEST\r\nCode = ACSYMB\r\n\r\nThe program aborts.";
        QTest::newRow("font missing")
            << "fon"
            << fixture::SchemaSql("fon") +
                   "INSERT INTO fon VALUES ('LORES', 'DejaVu Sans', 7, 'LowResolution');"
            << "Fonts are missing in the table for:\r\nCode = HIRES\r\n\r\nThe program aborts.";
        // Messages beginning with a bracket are only the middle part; codeTables adds the file
        // path in front and the closing line behind, since the folder is not known here.
        QTest::newRow("colour table without its index")
            << "col" << ColRows({"MAPBG"}).replace("CREATE INDEX colcode", "CREATE INDEX other")
            << "(table 'col'): the index 'colcode' does not exist";
        // The table and its index are present but Fon_Size is not. The load has to fail with the
        // field's name instead of reading the size as 0.
        QTest::newRow("font table without a field")
            << "fon"
            << "CREATE TABLE fon (Fon TEXT, Fon_Name TEXT, Fon_Entry TEXT);"
               "CREATE INDEX foncode ON fon(Fon);"
            << "(table 'fon'): the field 'Fon_Size' does not exist";
        QTest::newRow("no font table") << "fon"
                                       << ""
                                       << "(table 'fon'): the table does not exist";
    }
    // Runs LoadColors or LoadFonts on a folder in which just the table named by the row is
    // changed. All rows are failures, so ok is expected to be false throughout.
    void codeTables() {
        QFETCH(QString, table);
        QFETCH(QString, sql);
        QFETCH(QString, message);
        ProgramFolderOptions options;
        (table == u"col" ? options.col : options.fon) = sql;
        const QString folder = writeFolder(options);

        ReferenceTables tables;
        const StoreResult result =
            table == u"col" ? LoadColors(tables, folder) : LoadFonts(tables, folder);
        QCOMPARE(result.ok, false);
        if (message.startsWith(u'(')) {
            QCOMPARE(result.message, "The data file '" + folder +
                                         "app_data/slmdata.mdb' cannot be read " + message +
                                         "\r\n\r\nThe program aborts.");
        } else {
            QCOMPARE(result.message, message);
        }
        // The codes are set even when the load fails; the codes found are loaded.
        QCOMPARE(tables.colors[kColorZoom].code,
                 table == u"col" ? QStringLiteral("ZOOM") : QString());
        // True only for the first data row, where ZOOM is missing and MAPBG is present. MAPBG must
        // have its stored key although the load as a whole failed, so a missing code does not stop
        // the others from loading.
        if (table == u"col" && message.contains(u"ZOOM") && !message.contains(u"MAPBG"))
            QCOMPARE(tables.colors[kColorMapBg].settingsKey, QStringLiteral("KeyMAPBG"));
    }

    // With several rows for one code the loader takes the first in the order of colcode, so the
    // definition of the index decides. Keyed by Col alone, equal codes keep stored order; with
    // Col_Entry added, "Alphabetically first" comes before "Stored first".
    void duplicateCodes_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("key");
        QTest::newRow("first stored of equal keys") << "CREATE INDEX colcode ON col(Col);"
                                                    << "Stored first";
        QTest::newRow("first in index order") << "CREATE INDEX colcode ON col(Col, Col_Entry);"
                                              << "Alphabetically first";
    }
    void duplicateCodes() {
        QFETCH(QString, index);
        QFETCH(QString, key);
        ProgramFolderOptions options;
        // Swaps the index definition by its exact text, then adds two COAST rows and deletes the
        // default one. Left in place, the default row would be the first stored and would win in
        // the first case.
        options.col =
            fixture::DefaultSql("col").replace("CREATE INDEX colcode ON col(Col);", index) +
            "INSERT INTO col VALUES ('COAST', 1, 2, 3, 'Stored first');"
            "INSERT INTO col VALUES ('COAST', 4, 5, 6, 'Alphabetically first');"
            "DELETE FROM col WHERE Col = 'COAST' AND Col_Entry = 'Coastline';";
        ReferenceTables tables;
        const StoreResult result = LoadColors(tables, writeFolder(options));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(tables.colors[kColorCoast].settingsKey, key);
    }

    // Entry 0 is the world row and is not counted by regionCount; regions from the file start at
    // 1. The test fills entry 0 and adds an old region behind it, then checks that loading
    // replaces the old region and leaves entry 0 alone.
    void regionsInSortOrder() {
        ReferenceTables tables;
        tables.regions[0].code = QStringLiteral("2");
        tables.regions[0].centreLon = 12.5f;
        RegionEntry stale;
        stale.code = QStringLiteral("OLD");
        tables.regions.push_back(stale);
        const StoreResult result = LoadRegions(tables, writeFolder());
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(tables.regionCount(), 3);
        QStringList codes;
        for (int r = 1; r <= tables.regionCount(); ++r) codes << tables.regions[r].code;
        // This is the order of the sort column; by code it would be ATL, EUR, PAC.
        QCOMPARE(codes, (QStringList{"EUR", "ATL", "PAC"}));
        const RegionEntry& pacific = tables.regions[3];
        QCOMPARE(pacific.name, QStringLiteral("Pacific"));
        // The west edge is larger than the east edge because the region crosses the 360 degree
        // seam: from 300 up to 360 and on to 60, 120 degrees wide. Such a row is valid and its
        // bounds are stored unchanged.
        QCOMPARE(pacific.fromLon, 300.0);
        QCOMPARE(pacific.fromLat, 20.0);
        QCOMPARE(pacific.toLon, 60.0);
        QCOMPARE(pacific.toLat, 120.0);
        // The world row is start-up's and stays.
        QCOMPARE(tables.regions[0].code, QStringLiteral("2"));
        QCOMPARE(tables.regions[0].centreLon, 12.5f);
    }

    // A table without regions is no error, unlike one without flight services. Only the world row
    // remains, so the vector has size 1 while regionCount is 0.
    void emptyRegions() {
        ProgramFolderOptions options;
        options.reg = fixture::SchemaSql("reg");
        ReferenceTables tables;
        const StoreResult result = LoadRegions(tables, writeFolder(options));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(tables.regionCount(), 0);
        QCOMPARE(tables.regions.size(), std::size_t(1));
    }

    // Writes 40000 regions, more than the loader accepts. Surplus rows are dropped and the load
    // still succeeds. Codes follow the sort value, so the entry at index r is 'R' plus r and the
    // last one kept is R32767.
    void regionCountIsCapped() {
        ProgramFolderOptions options;
        options.reg = fixture::SchemaSql("reg") +
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                      " WHERE i < 40000)"
                      " INSERT INTO reg SELECT 'R' || i, 'Region ' || i, i, 0, 0, 10, 10 FROM n;";
        ReferenceTables tables;
        const StoreResult result = LoadRegions(tables, writeFolder(options));
        QVERIFY2(result.ok, qPrintable(result.message));
        QCOMPARE(tables.regionCount(), kMaxReferenceRows);
        QCOMPARE(tables.regions.back().code, QStringLiteral("R32767"));
    }

    // Bounds that cannot make a view are left out with one warning naming each such row; the
    // good rows load in order. A row without extent stays: choosing it does nothing.
    void regionBounds_data() {
        // Latitudes grow downwards here: FromLat is the top edge and ToLat the bottom edge.
        // Longitudes may run from -360 to 720 and latitudes from -90 to 270, limits included.
        QTest::addColumn<QString>("bounds");   // FromLon, FromLat, ToLon, ToLat
        QTest::addColumn<QString>("problem");  // "" when the row is kept
        const QString outside = QStringLiteral("a bound lies outside the map");
        const QString small = QStringLiteral("it spans less than 0.1 degree");
        QTest::newRow("east edge 1e308") << "100, 20, 1e308, 60" << outside;
        // SQLite reads -9e999 as minus infinity, which gets its own message. The 1e308 of the row
        // above is still a finite number and so counts as outside the map.
        QTest::newRow("infinite west edge") << "-9e999, 20, 100, 60"
                                            << "a bound is not a number";
        QTest::newRow("west edge past 720") << "721, 20, 100, 60" << outside;
        QTest::newRow("west edge below -360") << "-360.5, 20, 100, 60" << outside;
        QTest::newRow("top above -90") << "100, -91, 120, 60" << outside;
        QTest::newRow("bottom past 270") << "100, 20, 120, 270.5" << outside;
        QTest::newRow("a twentieth of a degree wide") << "100, 20, 100.05, 60" << small;
        QTest::newRow("a hundredth of a degree high") << "100, 20, 120, 20.01" << small;
        // The width is measured across the seam: 0.02 + 360 - 359.97 is 0.05 degree. A plain
        // subtraction would give a large negative number and miss that the region is narrow.
        QTest::newRow("narrow across the seam") << "359.97, 20, 0.02, 60" << small;
        // Whole turns do not count: 400 is the same meridian as 40, so the width up to 40.05 is
        // 0.05 degree.
        QTest::newRow("narrow one turn apart") << "400, 20, 40.05, 60" << small;
        QTest::newRow("bottom above top") << "100, 60, 120, 20"
                                          << "its bottom edge lies above its top edge";
        QTest::newRow("widest bounds kept") << "-360, -90, 720, 270"
                                            << "";
        // An eighth is exact in binary, so rounding cannot push the span of 0.125 below the limit
        // of 0.1 degree.
        QTest::newRow("an eighth of a degree kept") << "100, 20, 100.125, 20.125"
                                                    << "";
        QTest::newRow("across the seam kept") << "350, 20, 10, 60"
                                              << "";
        // A width of exactly 0 is kept, while 0.05 is rejected. The check for small spans must
        // therefore let zero through, for longitudes and latitudes alike.
        QTest::newRow("equal longitudes kept") << "100, 20, 100, 60"
                                               << "";
        QTest::newRow("equal latitudes kept") << "100, 20, 120, 20"
                                              << "";
    }
    // Adds one region with sort value 4 behind the three default ones. Whether it is kept or left
    // out, the result is ok and the default regions keep their order; only the list and the
    // warning differ.
    void regionBounds() {
        QFETCH(QString, bounds);
        QFETCH(QString, problem);
        ProgramFolderOptions options;
        options.reg = fixture::DefaultSql("reg") + "INSERT INTO reg VALUES ('NEW', 'New', 4, " +
                      bounds + ");\n";
        const QString folder = writeFolder(options);
        ReferenceTables tables;
        const StoreResult result = LoadRegions(tables, folder);
        QVERIFY2(result.ok, qPrintable(result.message));
        QStringList codes;
        for (int r = 1; r <= tables.regionCount(); ++r) codes << tables.regions[r].code;
        if (problem.isEmpty()) {
            QCOMPARE(codes, (QStringList{"EUR", "ATL", "PAC", "NEW"}));
            QVERIFY(result.warnings.isEmpty());
        } else {
            QCOMPARE(codes, (QStringList{"EUR", "ATL", "PAC"}));
            QCOMPARE(result.warnings,
                     QStringList{"These regions of table 'reg' in '" + folder +
                                 "app_data/slmdata.mdb' have unusable bounds and are left out "
                                 "of the Region menu:\r\nCode = NEW (New): " +
                                 problem});
        }
    }

    // Two bad rows must give one warning with a line for each, in sort order, not two warnings.
    // The good regions still load without gaps. Row B spans 100 to 100.01, which is 0.01 degree.
    void badRegionsShareOneWarning() {
        ProgramFolderOptions options;
        options.reg = fixture::DefaultSql("reg") +
                      "INSERT INTO reg VALUES ('A', 'First', 0, 100, 20, 1e308, 60),"
                      " ('B', 'Second', 5, 100, 20, 100.01, 60);\n";
        ReferenceTables tables;
        const StoreResult result = LoadRegions(tables, writeFolder(options));
        QVERIFY(result.ok);
        QCOMPARE(tables.regionCount(), 3);
        QCOMPARE(result.warnings.size(), 1);
        QVERIFY(result.warnings.front().endsWith(
            ":\r\nCode = A (First): a bound lies outside the map\r\n"
            "Code = B (Second): it spans less than 0.1 degree"));
    }

    // The file is there but holds 1024 equal bytes and no database. Unlike bad bounds this makes
    // the load fail, and since the error arises before a table is reached, the message names only
    // the file.
    void regionsStoreError() {
        ProgramFolderOptions options;
        options.slmdataFile = false;
        const QString folder = writeFolder(options);
        fixture::WriteFile(folder + "app_data/slmdata.mdb", QByteArray(1024, '\x7f'));
        ReferenceTables tables;
        const StoreResult result = LoadRegions(tables, folder);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, "The data file '" + folder +
                                     "app_data/slmdata.mdb' cannot be read: file is not a database"
                                     "\r\n\r\nThe program aborts.");
        QCOMPARE(tables.regionCount(), 0);
    }

    void flightServices_data() {
        QTest::addColumn<QString>("rows");          // INSERT statements, "" for the defaults
        QTest::addColumn<QStringList>("expected");  // code|display|r,g,b
        // EX, RG, CH is neither the order of the codes nor that of the line numbers 12, 7 and 30,
        // so only the sort column can produce it.
        QTest::newRow("sort order, not code order")
            << ""
            << QStringList{"EX|12 - Express|255,0,0", "RG|7 - Regional|0,128,0",
                           "CH|30 - Charter|0,0,255"};
        // 300 stops at 255 and -5 at 0, and a NULL colour becomes 0. Halves go to the even number,
        // so 127.5 and 128.5 both give 128. A NULL line number leaves its place empty but keeps
        // the separator: " - No line".
        QTest::newRow("colours clamped, Null line number")
            << "INSERT INTO fsrv VALUES ('HI', '1', 'High', 1, 300, -5, 127.5);"
               "INSERT INTO fsrv VALUES ('NL', NULL, 'No line', 2, NULL, 255, 128.5);"
            << QStringList{"HI|1 - High|255,0,128", "NL| - No line|0,255,128"};
    }
    // Turns each loaded service into one line of text so that a difference shows the whole entry.
    // After loading, show is off and tick is on for every service, whatever the row contains.
    void flightServices() {
        QFETCH(QString, rows);
        QFETCH(QStringList, expected);
        ProgramFolderOptions options;
        if (!rows.isEmpty()) options.fsrv = fixture::SchemaSql("fsrv") + rows;
        const QString folder = writeFolder(options);
        Databases databases;
        // LoadFlightServices reads through the recordset held in databases, so this must succeed
        // before the loader is called.
        QVERIFY(OpenDatabases(databases, folder, false, false).ok);
        ReferenceTables tables;
        const StoreResult result = LoadFlightServices(tables, databases);
        QVERIFY2(result.ok, qPrintable(result.message));
        QStringList loaded;
        for (const FSrvEntry& service : tables.flightServices) {
            loaded << QStringLiteral("%1|%2|%3,%4,%5")
                          .arg(service.code, service.displayText)
                          .arg(service.rgb.red)
                          .arg(service.rgb.green)
                          .arg(service.rgb.blue);
            QVERIFY(!service.show);
            QVERIFY(service.tick);
        }
        QCOMPARE(loaded, expected);
        QCOMPARE(tables.fsrvCount(), expected.size());
        // The long-lived recordset stays open on its sort index.
        databases.fsrv->seek(1);
        QVERIFY(!databases.fsrv->noMatch());
        QCOMPARE(databases.fsrv->field(QStringLiteral("FSrv")).text(), expected.first().left(2));
    }

    // Two ways to end without services: a table with no rows, which has a message of its own, and
    // a missing sort index, which is reported as a read error of the data file.
    void noFlightServices_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty table")
            << fixture::SchemaSql("fsrv") << "No flightservices found. The program aborts.";
        QTest::newRow("no sort index")
            << fixture::SchemaSql("fsrv").replace("CREATE INDEX sort", "CREATE INDEX other")
            << "(table 'fsrv'): the index 'sort' does not exist\r\n\r\nThe program aborts.";
    }
    void noFlightServices() {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        ProgramFolderOptions options;
        options.fsrv = sql;
        const QString folder = writeFolder(options);
        Databases databases;
        // Opening must succeed even where the sort index is missing; the error has to come from
        // LoadFlightServices.
        QVERIFY(OpenDatabases(databases, folder, false, false).ok);
        ReferenceTables tables;
        const StoreResult result = LoadFlightServices(tables, databases);
        QVERIFY(!result.ok);
        // Completes the shortened message now that the folder is known. QFETCH made a local copy,
        // so the data row itself is not changed. Flight services are stored in vmadata.mdb, not in
        // slmdata.mdb like the regions.
        if (message.startsWith(u'('))
            message =
                "The data file '" + folder + "app_data/vmadata.mdb' cannot be read " + message;
        QCOMPARE(result.message, message);
        QCOMPARE(tables.fsrvCount(), 0);
    }
};

QTEST_GUILESS_MAIN(DataReferenceLoadersTest)
#include "data_referenceloaders_test.moc"
