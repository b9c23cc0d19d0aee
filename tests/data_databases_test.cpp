/*
 * Tests the opening, reading and closing of the program's data files through one Databases object,
 * on folders written afresh for each case. A good open must fill the handles asked for and leave
 * the airport tables ready for a seek. A required file that fails must end with an exact message
 * and no handle left, whereas an optional map file that fails adds a warning and leaves just its
 * own handle empty. The tests compare whole messages, so the texts here change together with those
 * in the data code.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "data/databases.h"
#include "support/fixturedata.h"

using fixture::ProgramFolderOptions;

// Test data columns need types known to Qt's meta-type system; openFailures passes whole option
// sets through such a column.
Q_DECLARE_METATYPE(ProgramFolderOptions)

class DataDatabasesTest : public QObject {
    Q_OBJECT

  private:
    // The slash at the end matters: the tests build the expected message paths by appending the
    // relative file name directly to this folder.
    static QString folderOf(const QTemporaryDir& dir) { return dir.path() + u'/'; }

    // True when no handle at all is held. It is checked after a close and after a failed open, so
    // a new handle in Databases belongs in this list too.
    static bool allReleased(const Databases& d) {
        return !d.vmadata && !d.fsrv && !d.dest && !d.flit && !d.allaprtDatabase && !d.allaprt &&
               !d.coast && !d.river && !d.ibound;
    }

    // Reads one field from every record in the recordset's current order, so the result also shows
    // which index is set. It moves the current record and leaves it past the end.
    static QStringList walkCodes(Recordset& records, const QString& field) {
        QStringList codes;
        for (records.moveFirst(); !records.eof(); records.moveNext())
            codes << records.field(field).text();
        return codes;
    }

  private slots:
    void openAndClose_data() {
        QTest::addColumn<bool>("river");
        QTest::addColumn<bool>("ibound");
        QTest::newRow("four files") << false << false;
        QTest::newRow("with rivers") << true << false;
        QTest::newRow("with boundaries") << false << true;
        QTest::newRow("all six files") << true << true;
    }
    void openAndClose() {
        QFETCH(bool, river);
        QFETCH(bool, ibound);
        QTemporaryDir dir;
        ProgramFolderOptions options;
        // The same two flags decide which files are written and which are asked for, so in this
        // test no requested file is absent.
        options.riverFile = river;
        options.iboundFile = ibound;
        fixture::WriteProgramFolder(dir.path(), options);

        Databases d;
        const StoreResult result = OpenDatabases(d, folderOf(dir), river, ibound);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(d.databasesOpen);
        QVERIFY(d.vmadata && d.fsrv && d.dest && d.flit && d.allaprtDatabase && d.allaprt &&
                d.coast);
        QCOMPARE(bool(d.river), river);
        QCOMPARE(bool(d.ibound), ibound);
        QVERIFY(d.coast->hasTable(QStringLiteral("wcl")));
        if (river) QVERIFY(d.river->hasTable(QStringLiteral("wdb2IC")));

        // The airport tables come in index order, the flights in stored order.
        const QStringList destinations{"NRK", "PRT", "SEL", "VMH"};
        QCOMPARE(walkCodes(*d.dest, QStringLiteral("AP")), destinations);
        QCOMPARE(walkCodes(*d.allaprt, QStringLiteral("AP")),
                 (QStringList{"ALD", "KES", "NRK", "PRT", "SEL", "VMH"}));
        // VM102 before VM101 shows that no index is in force on the flights after opening; code
        // that needs an order or a seek must call setIndex first.
        QCOMPARE(walkCodes(*d.flit, QStringLiteral("Flit")),
                 (QStringList{"VM102", "VM101", "VM201", "VM301", "VM302"}));

        CloseDatabases(d);
        QVERIFY(!d.databasesOpen);
        QVERIFY(allReleased(d));
        CloseDatabases(d);  // a second call does nothing
        QVERIFY(!d.databasesOpen);
        QVERIFY(allReleased(d));

        // Open again after a close: start-up runs once, but the handles must not depend on it.
        QVERIFY(OpenDatabases(d, folderOf(dir), river, ibound).ok);
        QVERIFY(d.databasesOpen);
    }

    void flightsBySeekAndWalk() {
        QTemporaryDir dir;
        fixture::WriteProgramFolder(dir.path());
        Databases d;
        QVERIFY(OpenDatabases(d, folderOf(dir), false, false).ok);
        Recordset& flit = *d.flit;

        // All flights of one service, in index order (the index orders by flight number).
        flit.setIndex(QStringLiteral("fsrv"));
        // The seek lands on the first record of the service, and moveNext then continues in index
        // order. The walk therefore yields VM101, VM102, although VM102 is stored first.
        flit.seek(QStringLiteral("EX"));
        QVERIFY(!flit.noMatch());
        QStringList express;
        // The end is tested first, since past the last record there is no field to read. The
        // second test stops the walk at the first flight of another service.
        while (!flit.eof() && flit.field(QStringLiteral("Flit_FSrv")).text() == u"EX") {
            express << flit.field(QStringLiteral("Flit")).text();
            flit.moveNext();
        }
        QCOMPARE(express, (QStringList{"VM101", "VM102"}));

        // The stopovers end at the first Null; an empty text is a stopover, not the end.
        const auto stopovers = [&](const QString& key) {
            // A seek uses the index in force, and the walk above left 'fsrv' set, so the unique
            // flight index is chosen again on each call.
            flit.setIndex(QStringLiteral("flituni"));
            flit.seek(key);
            QStringList stops;
            // This must come before the fields are read: after a failed seek there is no matching
            // record. The marker keeps an unknown flight apart from one without stopovers, which
            // gives an empty list.
            if (flit.noMatch()) return QStringList{QStringLiteral("<no match>")};
            // The fields run from Flit_Stop1 to Flit_Stop10. A flight that fills all ten has no
            // Null to end on, so the count ends the loop.
            for (int i = 1; i <= 10; ++i) {
                const FieldValue stop = flit.field(QStringLiteral("Flit_Stop%1").arg(i));
                if (stop.isNull()) break;
                stops << stop.text();
            }
            return stops;
        };
        // Keys of this index join the service code and the flight number with a hyphen.
        QCOMPARE(stopovers(QStringLiteral("EX-VM101")), QStringList{});
        QCOMPARE(stopovers(QStringLiteral("CH-VM301")), (QStringList{"PRT", "NRK"}));
        // The list holds one empty text, unlike the list without entries expected for VM101 above.
        QCOMPARE(stopovers(QStringLiteral("CH-VM302")), QStringList{QString("")});
        QCOMPARE(stopovers(QStringLiteral("XX-0")), QStringList{QStringLiteral("<no match>")});

        // Airports are found by code; the destinations and all airports are independent.
        d.dest->seek(QStringLiteral("VMH"));
        QVERIFY(!d.dest->noMatch());
        QCOMPARE(d.dest->field(QStringLiteral("AP_Lon")).toFloat(), 185.5f);
        QCOMPARE(d.dest->field(QStringLiteral("AP_Elev")).toInt32(), 120);
        QCOMPARE(d.dest->field(QStringLiteral("AP_ILS")).text(), QStringLiteral("1"));
        // ALD is in the table of all airports but not among the destinations, so the same code
        // must miss here and be found in the other recordset. Neither seek calls setIndex, as
        // opening has already set the index on both.
        d.dest->seek(QStringLiteral("ALD"));
        QVERIFY(d.dest->noMatch());
        d.allaprt->seek(QStringLiteral("ALD"));
        QVERIFY(!d.allaprt->noMatch());
    }

    void openFailures_data() {
        QTest::addColumn<ProgramFolderOptions>("options");
        QTest::addColumn<QString>("badFile");  // relative path written as a text file, or ""
        QTest::addColumn<QString>("file");     // file named in the message
        QTest::addColumn<QString>("detail");   // "(table '…'): …" or ": …"

        ProgramFolderOptions noDest;
        noDest.dest = QString("");
        QTest::newRow("missing table") << noDest << ""
                                       << "app_data/vmadata.mdb"
                                       << " (table 'dest'): the table does not exist";

        // The index is still created, but under another name, which shows that it is looked up by
        // name. The replacement relies on the exact wording of the default SQL; if that changes,
        // the table stays intact and this row fails.
        ProgramFolderOptions noIndex;
        noIndex.allaprt =
            fixture::DefaultSql("allaprt").replace("CREATE INDEX aprt", "CREATE INDEX other");
        QTest::newRow("missing index") << noIndex << ""
                                       << "app_data/allaprt.mdb"
                                       << " (table 'allaprt'): the index 'aprt' does not exist";

        // Only the unique index is renamed. The open must notice this at once, although it does
        // not select an index on the flights itself.
        ProgramFolderOptions noFlightKey;
        noFlightKey.flit =
            fixture::DefaultSql("flit").replace("UNIQUE INDEX flituni", "INDEX byfl");
        QTest::newRow("missing flight index")
            << noFlightKey << ""
            << "app_data/vmadata.mdb"
            << " (table 'flit'): the index 'flituni' does not exist";

        // The table keeps its index and lacks AP_ILS alone, so the message can have no other
        // cause.
        ProgramFolderOptions noField;
        noField.dest = QString(
            "CREATE TABLE dest (AP TEXT, AP_Name TEXT, AP_City TEXT, AP_Lon REAL, AP_Lat REAL,"
            " AP_Elev INTEGER, AP_RwyNr INTEGER, AP_RwyMaxL INTEGER);"
            "CREATE INDEX aprt ON dest(AP);");
        QTest::newRow("missing field") << noField << ""
                                       << "app_data/vmadata.mdb"
                                       << " (table 'dest'): the field 'AP_ILS' does not exist";

        // Just the first of the ten stopover fields exists, and the message lists the other nine
        // in one go. This table has no index either, yet the fields are what is reported, so they
        // are checked ahead of the indexes.
        ProgramFolderOptions noStops;
        noStops.flit = QString(
            "CREATE TABLE flit (Flit TEXT, Flit_FSrv TEXT, Flit_2015 TEXT,"
            " Flit_Dep TEXT, Flit_Stop1 TEXT, Flit_Arr TEXT);");
        QTest::newRow("missing stopover fields")
            << noStops << ""
            << "app_data/vmadata.mdb"
            << " (table 'flit'): the fields 'Flit_Stop2', 'Flit_Stop3', 'Flit_Stop4', "
               "'Flit_Stop5', 'Flit_Stop6', 'Flit_Stop7', 'Flit_Stop8', 'Flit_Stop9', "
               "'Flit_Stop10' do not exist";

        // The database is not created here, so that the test body can put a plain text file in its
        // place.
        ProgramFolderOptions textFile;
        textFile.vmadataFile = false;
        QTest::newRow("not a database") << textFile << "app_data/vmadata.mdb"
                                        << "app_data/vmadata.mdb"
                                        << ": file is not a database";

        ProgramFolderOptions textCoast;
        textCoast.coastFile = false;
        QTest::newRow("map file not a database") << textCoast << "app_map/coast.mdb"
                                                 << "app_map/coast.mdb"
                                                 << ": file is not a database";
    }
    void openFailures() {
        QFETCH(ProgramFolderOptions, options);
        QFETCH(QString, badFile);
        QFETCH(QString, file);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        fixture::WriteProgramFolder(dir.path(), options);
        // The content has to be more than nothing: SQLite takes a file of zero length for an empty
        // database, and the error would then be a missing table.
        if (!badFile.isEmpty()) fixture::WriteFile(dir.filePath(badFile), QByteArray(2048, 'x'));

        Databases d;
        // Rivers are asked for as well, so the checks below also cover an optional handle when a
        // required file fails.
        const StoreResult result = OpenDatabases(d, folderOf(dir), true, false);
        QVERIFY(!result.ok);
        QCOMPARE(result.message, "The data file '" + folderOf(dir) + file + "' cannot be read" +
                                     detail + "\r\n\r\nThe program aborts.");
        QVERIFY(!d.databasesOpen);
        QVERIFY(allReleased(d));
        // Closing after a failed open must be harmless, since a caller may clean up without
        // knowing how far the open got.
        CloseDatabases(d);
        QVERIFY(allReleased(d));
    }

    // A damaged optional map file is one warning and then as good as absent; the required
    // files open as before.
    void optionalMapFileThatCannotBeReadIsLeftOut_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("damage");  // "gone", "text" or "half"
        QTest::addColumn<QString>("detail");
        // The file is removed after the folder is written while the open still asks for it, as
        // when a file vanishes between being noticed and being opened.
        QTest::newRow("rivers gone before opening") << "river.mdb"
                                                    << "gone"
                                                    << ": unable to open database file";
        QTest::newRow("rivers not a database") << "river.mdb"
                                               << "text"
                                               << ": file is not a database";
        // The first half keeps the file header, so SQLite accepts it as a database and then
        // reports the lost pages. The text file above fails earlier, on the header itself.
        QTest::newRow("rivers cut in half") << "river.mdb"
                                            << "half"
                                            << ": database disk image is malformed";
        QTest::newRow("boundaries cut in half") << "ibound.mdb"
                                                << "half"
                                                << ": database disk image is malformed";
    }
    void optionalMapFileThatCannotBeReadIsLeftOut() {
        QFETCH(QString, file);
        QFETCH(QString, damage);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        ProgramFolderOptions options;
        options.riverFile = true;
        options.iboundFile = true;
        fixture::WriteProgramFolder(dir.path(), options);
        const QString path = dir.filePath("app_map/" + file);
        if (damage == u"gone") QVERIFY(QFile::remove(path));
        if (damage == u"text") fixture::WriteFile(path, QByteArray(2048, 'x'));
        if (damage == u"half") {
            const QByteArray whole = fixture::ReadFile(path);
            // Guards the test's own premise: with at least 8192 bytes, the half that is kept has
            // 4096 or more and so contains the whole header.
            QVERIFY(whole.size() >= 8192);
            fixture::WriteFile(path, whole.left(whole.size() / 2));
        }

        Databases d;
        const StoreResult result = OpenDatabases(d, folderOf(dir), true, true);
        QVERIFY2(result.ok, qPrintable(result.message));
        QVERIFY(d.databasesOpen);
        QVERIFY(d.coast);
        // Each handle is compared with the damaged file's name, so the undamaged map layer has to
        // open even when its neighbour fails.
        QCOMPARE(bool(d.river), file != u"river.mdb");
        QCOMPARE(bool(d.ibound), file != u"ibound.mdb");
        const QString layer = file == u"river.mdb" ? "rivers" : "international boundaries";
        // The whole list is compared, so a second warning for the same file would fail too. The
        // text ends with the missing layer, not with the abort sentence of a required file.
        QCOMPARE(result.warnings,
                 QStringList{"The data file '" + path + "' cannot be read" + detail +
                             "\r\n\r\nThe map is shown without " + layer + "."});
        CloseDatabases(d);
    }

    // The world map is drawn from coast.mdb's table wcl alone: a file without it would give
    // a blank map, so start-up refuses it like any other required table.
    void requiredWorldTable_data() {
        QTest::addColumn<QByteArray>("coast");  // SQL, or the file's bytes when not SQL
        QTest::addColumn<QString>("detail");
        QTest::newRow("no table wcl")
            << fixture::MapTableSql("wdb2IC").toUtf8() << "the table does not exist";
        // A file without bytes opens as a valid database with no tables, so the complaint is about
        // the table and not about the file format.
        QTest::newRow("empty file") << QByteArray() << "the table does not exist";
        QTest::newRow("wcl without Lat")
            << QByteArray("CREATE TABLE wcl (Lon INTEGER);") << "the field 'Lat' does not exist";
        // The table is found although its name is in capitals, as SQLite ignores case in table
        // names. Two missing fields also turn the message into the plural.
        QTest::newRow("wcl without its fields")
            << QByteArray("CREATE TABLE WCL (x, y);") << "the fields 'Lon', 'Lat' do not exist";
    }
    void requiredWorldTable() {
        QFETCH(QByteArray, coast);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        ProgramFolderOptions options;
        // Keeps the default map file from being written, so that the case's own file can take its
        // path.
        options.coastFile = false;
        fixture::WriteProgramFolder(dir.path(), options);
        const QString path = folderOf(dir) + "app_map/coast.mdb";
        // With no SQL to run, the empty case is written as raw bytes, which gives a file of
        // exactly zero length.
        if (coast.isEmpty()) {
            fixture::WriteFile(path, coast);
        } else {
            fixture::CreateDatabase(path, QString::fromUtf8(coast));
        }

        Databases d;
        const StoreResult result = OpenDatabases(d, folderOf(dir), false, false);
        QVERIFY(!result.ok);
        // The message names the table as the file spells it, and the wanted name if there is none.
        // The search is case-sensitive, so only the row that creates WCL expects capitals.
        const QString table = coast.contains("WCL") ? "WCL" : "wcl";
        QCOMPARE(result.message, "The data file '" + path + "' cannot be read (table '" + table +
                                     "'): " + detail + "\r\n\r\nThe program aborts.");
        QVERIFY(allReleased(d));
    }

    // One folder ends with a slash and the other does not; both must give a path with a single
    // slash at the join.
    void filePaths() {
        QCOMPARE(DataFilePath("/opt/sky/", "vmadata.mdb"),
                 QStringLiteral("/opt/sky/app_data/vmadata.mdb"));
        QCOMPARE(MapFilePath("/opt/sky", "coast.mdb"),
                 QStringLiteral("/opt/sky/app_map/coast.mdb"));
    }
};

// These tests open no window, so a core application without a GUI is enough to run them.
QTEST_GUILESS_MAIN(DataDatabasesTest)
#include "data_databases_test.moc"
