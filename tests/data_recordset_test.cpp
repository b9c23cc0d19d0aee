/*
 * Qt Test cases for Recordset, a cursor over one table of a database file, and for the DataError
 * it reports. initTestCase writes the shared items.mdb into a temporary folder; many tests open it
 * afresh, choose an index and compare the names met while moving or seeking. Tests that need other
 * content or damaged bytes build a file of their own under another name, so items.mdb stays as
 * first written. Functions ending in _data supply the rows for the test of the same name, which Qt
 * Test runs once per row.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "data/recordset.h"
#include "support/fixturedata.h"

// Rows stored in an order that differs from the index order, with two equal codes.
static const char* const kCodesSql =
    "CREATE TABLE item (Code TEXT, Name TEXT, Sort INTEGER, Note TEXT);\n"
    "CREATE INDEX bycode ON item(Code);\n"
    "CREATE INDEX sort ON item(Sort DESC);\n"
    "INSERT INTO item VALUES\n"
    "  ('M', 'm first', 1, NULL),\n"
    "  ('B', 'b', 4, ''),\n"
    "  ('M', 'm second', 3, 'x'),\n"
    "  ('A', 'a', 2, NULL),\n"
    "  ('m', 'lower m', 5, NULL);\n"
    "CREATE TABLE empty (Code TEXT);\n"
    "CREATE INDEX emptycode ON empty(Code);\n";

class DataRecordsetTest : public QObject {
    Q_OBJECT

  private:
    // Removes the folder and the databases in it when the test object is destroyed.
    QTemporaryDir dir_;
    // Set once in initTestCase and only read afterwards, so the tests depend on that step but not
    // on each other.
    QString path_;

    // Gives the caller a Database of its own, so a cursor position or chosen index cannot carry
    // over into the next test. The tests declare their recordsets after it, which destroys the
    // recordsets first.
    std::unique_ptr<Database> openFixture() { return Database::open(path_); }

    // Starts with moveFirst, so the result does not depend on where the cursor stood. Afterwards
    // the recordset is past its last record; an empty one gives an empty list.
    static QStringList walkNames(Recordset& records) {
        QStringList names;
        for (records.moveFirst(); !records.eof(); records.moveNext())
            names << records.field(QStringLiteral("Name")).text();
        return names;
    }

  private slots:
    // Qt Test calls this before the other slots and skips them when a check in it fails, so no
    // test runs with an empty path_.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("items.mdb"));
        fixture::CreateDatabase(path_, QString::fromLatin1(kCodesSql));
    }

    void order_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("stored order without index")
            << QString() << QStringList{"m first", "b", "m second", "a", "lower m"};
        // Equal codes keep their stored order; upper case sorts before lower case.
        QTest::newRow("index, ties in stored order")
            << "bycode" << QStringList{"a", "b", "m first", "m second", "lower m"};
        // Sort holds 1, 4, 3, 2, 5 in stored order. The index is declared DESC, so a forward walk
        // meets 5, 4, 3, 2, 1: lower m, b, m second, a, m first.
        QTest::newRow("descending index")
            << "sort" << QStringList{"lower m", "b", "m second", "a", "m first"};
        QTest::newRow("index name in other case")
            << "BYCODE" << QStringList{"a", "b", "m first", "m second", "lower m"};
        // Here setIndex gets "code" while the file holds the index as item_code, so the lookup
        // must also try the name with the table's name in front.
        QTest::newRow("index stored as <table>_<index>")
            << "code" << QStringList{"a", "b", "m first", "m second", "lower m"};
    }
    void order() {
        QFETCH(QString, index);
        QFETCH(QStringList, names);
        auto db = openFixture();
        if (index == u"code") {
            // A second file whose index name would clash with a table of that file.
            const QString other = dir_.filePath(QStringLiteral("clash.mdb"));
            // Tables and indexes share one set of names in SQLite, so with a table called code no
            // index can have that name. The walk must still follow item_code and give the same
            // order as bycode.
            fixture::CreateDatabase(other, QString::fromLatin1(kCodesSql) +
                                               "CREATE TABLE code (x);\n"
                                               "CREATE INDEX item_code ON item(Code);\n");
            db = Database::open(other);
        }
        auto records = db->openRecordset(QStringLiteral("item"));
        QCOMPARE(records->recordCount(), std::size_t(5));
        // A new recordset already stands on its first record.
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("m first"));
        if (!index.isEmpty()) records->setIndex(index);
        // Choosing an index moves to the first record of the new order, for example from "m first"
        // to "lower m" for sort. This is checked before walkNames, whose moveFirst would hide a
        // wrong position.
        QCOMPARE(records->field(QStringLiteral("Name")).text(), names.first());
        QCOMPARE(walkNames(*records), names);
    }

    // The index can be changed repeatedly on one open recordset. Each seek must use the index
    // chosen last, and no position from the earlier order may survive the change.
    void switchingIndexes() {
        auto db = openFixture();
        auto records = db->openRecordset(QStringLiteral("item"));
        records->setIndex(QStringLiteral("sort"));
        records->setIndex(QStringLiteral("bycode"));
        records->seek(QStringLiteral("B"));
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("b"));
        records->setIndex(QStringLiteral("sort"));
        // The cursor stood on b, whose Sort is 4. It does not stay there but goes to the first
        // record of the descending order, Sort 5. The following seek(3) then looks in Sort, not in
        // Code.
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("lower m"));
        records->seek(3);
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("m second"));
    }

    void seek_data() {
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QStringList>("walk");  // records while Code equals the key
        QTest::newRow("single hit") << QVariant("A") << true << QStringList{"a"};
        QTest::newRow("first of equal codes")
            << QVariant("M") << true << QStringList{"m first", "m second"};
        // 'M' and 'm' are different keys. A comparison that ignored case would also collect the
        // two records with 'M' and make the walk too long.
        QTest::newRow("exact case only") << QVariant("m") << true << QStringList{"lower m"};
        // C lies between the stored keys B and M. The seek must report a miss rather than stop at
        // the next larger key.
        QTest::newRow("miss between keys") << QVariant("C") << false << QStringList{};
        QTest::newRow("miss past the last key") << QVariant("z") << false << QStringList{};
        // No row has an empty or NULL Code, so this key and the null key below must both miss
        // instead of landing on the first record.
        QTest::newRow("empty text") << QVariant("") << false << QStringList{};
        QTest::newRow("null key") << QVariant() << false << QStringList{};
    }
    // Covers the usual way to read a group of equal keys: seek to the first one, then move on
    // while the key stays the same. A miss must set noMatch and leave the cursor at the end.
    void seek() {
        QFETCH(QVariant, key);
        QFETCH(bool, found);
        QFETCH(QStringList, walk);
        auto db = openFixture();
        auto records = db->openRecordset(QStringLiteral("item"));
        records->setIndex(QStringLiteral("bycode"));
        records->seek(key);
        QCOMPARE(records->noMatch(), !found);
        QStringList names;
        if (!records->noMatch()) {
            const QString code = key.toString();
            // The end is tested first because reading a field there throws. Key "m" needs this:
            // lower m is the last record in code order, so moveNext leaves none. For "M" the loop
            // ends at the differing code 'm' instead.
            while (!records->eof() && records->field(QStringLiteral("Code")).text() == code) {
                names << records->field(QStringLiteral("Name")).text();
                records->moveNext();
            }
        } else {
            QVERIFY(records->eof());
        }
        QCOMPARE(names, walk);
        // A later hit clears the flag.
        records->seek(QStringLiteral("B"));
        // Matters for the rows whose first seek missed: the flag describes the latest seek and
        // does not stay set.
        QVERIFY(!records->noMatch());
    }

    // A number used as key must find a text column that holds its digits. Compared as a number
    // against text, 12 would never equal '12', so the key has to be brought to the column's type
    // first. As text '12' also sorts before '7'.
    void seekNumberOnText() {
        fixture::CreateDatabase(
            dir_.filePath(QStringLiteral("lines.mdb")),
            QStringLiteral("CREATE TABLE line (No TEXT, Name TEXT);"
                           "CREATE INDEX byno ON line(No);"
                           "INSERT INTO line VALUES ('7', 'seven'), ('12', 'twelve');"));
        auto db = Database::open(dir_.filePath(QStringLiteral("lines.mdb")));
        auto records = db->openRecordset(QStringLiteral("line"));
        records->setIndex(QStringLiteral("byno"));
        records->seek(12);
        QVERIFY(!records->noMatch());
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("twelve"));
    }

    // Checks the two positions outside the records, before the first and past the last. Moving
    // further out changes nothing, and a single step back reaches the nearest record, however
    // often the cursor was pushed against the end.
    void movesAtTheEnds() {
        auto db = openFixture();
        auto records = db->openRecordset(QStringLiteral("item"));
        records->setIndex(QStringLiteral("bycode"));
        QVERIFY(!records->bof());
        records->movePrevious();
        QVERIFY(records->bof());
        QVERIFY(!records->eof());
        records->movePrevious();  // stays before the first
        QVERIFY(records->bof());
        // One step is enough after two movePrevious calls: the position before the first record
        // does not count how far it was overrun.
        records->moveNext();
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("a"));

        // The seek stops at "m first", the first of the two equal codes, so one step back gives b.
        // It also shows that moves after a seek continue in index order.
        records->seek(QStringLiteral("M"));
        records->movePrevious();
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("b"));

        while (!records->eof()) records->moveNext();
        records->moveNext();  // stays past the last
        QVERIFY(records->eof());
        // There is no current record past the end, so reading a field throws a DataError rather
        // than returning an empty value. Callers have to test eof first.
        QVERIFY_THROWS_EXCEPTION(DataError, records->field(QStringLiteral("Name")));
        records->movePrevious();
        QCOMPARE(records->field(QStringLiteral("Name")).text(), QStringLiteral("lower m"));

        // With no records both flags are true at once, and a seek or move in either direction
        // keeps them so. Callers can therefore loop on eof without a separate test for an empty
        // table.
        auto empty = db->openRecordset(QStringLiteral("empty"));
        QVERIFY(empty->eof());
        QVERIFY(empty->bof());
        empty->setIndex(QStringLiteral("emptycode"));
        empty->seek(QStringLiteral("A"));
        QVERIFY(empty->noMatch());
        empty->moveNext();
        empty->movePrevious();
        QVERIFY(empty->eof() && empty->bof());
    }

    // The first stored row has a NULL Note and the second an empty one. Both read as empty text,
    // and QString() equals QString("") in a comparison, so only isNull tells them apart.
    void nullIsNotEmptyText() {
        auto db = Database::open(path_);
        auto records = db->openRecordset(QStringLiteral("item"));
        QVERIFY(records->field(QStringLiteral("Note")).isNull());
        QCOMPARE(records->field(QStringLiteral("Note")).text(), QString());
        records->moveNext();
        QVERIFY(!records->field(QStringLiteral("Note")).isNull());
        QCOMPARE(records->field(QStringLiteral("Note")).text(), QString(""));
        // Field names are not case-sensitive.
        QVERIFY(records->hasField(QStringLiteral("note")));
        QCOMPARE(records->field(QStringLiteral("NAME")).text(), QStringLiteral("b"));
    }

    // Columns int32, int16 and byte hold the expected result of the matching conversion, all as
    // int so that one type serves the three. Fractions round to the nearest whole number, halves
    // to the even one, and results beyond the target type stop at its limit.
    void conversions_data() {
        QTest::addColumn<QString>("value");  // SQL literal
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("int32");
        QTest::addColumn<int>("int16");
        QTest::addColumn<int>("byte");
        QTest::addColumn<double>("real");
        QTest::newRow("half down to even") << "2.5"
                                           << "2.5" << 2 << 2 << 2 << 2.5;
        QTest::newRow("half up to even") << "3.5"
                                         << "3.5" << 4 << 4 << 4 << 3.5;
        // Halfway between -3 and -2 the even one wins, giving -2. A byte cannot be negative, so
        // the same value gives 0 there.
        QTest::newRow("negative half") << "-2.5"
                                       << "-2.5" << -2 << -2 << 0 << -2.5;
        QTest::newRow("below half") << "2.4999"
                                    << "2.4999" << 2 << 2 << 2 << 2.4999;
        QTest::newRow("above half") << "0.5001"
                                    << "0.5001" << 1 << 1 << 1 << 0.5001;
        QTest::newRow("whole number") << "255"
                                      << "255" << 255 << 255 << 255 << 255.0;
        QTest::newRow("byte clamped high") << "300"
                                           << "300" << 300 << 300 << 255 << 300.0;
        QTest::newRow("byte clamped low") << "-4"
                                          << "-4" << -4 << -4 << 0 << -4.0;
        // Shows that each type has its own limit: 40000 fits int32, stops at 32767 for int16 and
        // at 255 for byte. Wrapping around would give -25536 for int16.
        QTest::newRow("int16 clamped") << "40000"
                                       << "40000" << 40000 << 32767 << 255 << 40000.0;
        QTest::newRow("int32 clamped") << "5000000000"
                                       << "5000000000" << 2147483647 << 32767 << 255 << 5e9;
        // Text is read as a number with leading blanks ignored, then rounded like any other: 7.5
        // lies between 7 and 8 and goes to the even 8. text() keeps the blank.
        QTest::newRow("number as text") << "' 7.5'"
                                        << " 7.5" << 8 << 8 << 8 << 7.5;
        // Text without a number, like the NULL below, converts to 0 and raises no error.
        QTest::newRow("text without number") << "'abc'"
                                             << "abc" << 0 << 0 << 0 << 0.0;
        QTest::newRow("null") << "NULL"
                              << "" << 0 << 0 << 0 << 0.0;
    }
    void conversions() {
        QFETCH(QString, value);
        QFETCH(QString, text);
        QFETCH(int, int32);
        QFETCH(int, int16);
        QFETCH(int, byte);
        QFETCH(double, real);
        // The rows share one path, so this relies on CreateDatabase replacing the file of the row
        // before. Otherwise the first record would still be the 2.5 of the first row.
        const QString path = dir_.filePath(QStringLiteral("value.mdb"));
        // An untyped column keeps each value as written.
        fixture::CreateDatabase(path, "CREATE TABLE v (x); INSERT INTO v VALUES (" + value + ");");
        auto db = Database::open(path);
        auto records = db->openRecordset(QStringLiteral("v"));
        const FieldValue field = records->field(QStringLiteral("x"));
        QCOMPARE(field.text(), text);
        QCOMPARE(field.toInt32(), int32);
        QCOMPARE(int(field.toInt16()), int16);
        QCOMPARE(int(field.toByte()), byte);
        QCOMPARE(field.toDouble(), real);
        QCOMPARE(field.toFloat(), float(real));
    }

    // The first four columns steer how far the test gets, and detail is the reason expected in the
    // DataError. The wording is compared exactly, including the texts that come from SQLite
    // itself.
    void errors_data() {
        QTest::addColumn<QString>("file");   // file name in the temporary folder
        QTest::addColumn<QString>("table");  // table to open, "" for none
        QTest::addColumn<QString>("index");  // index to set, "" for none
        QTest::addColumn<QString>("field");  // field to read, "" for none
        QTest::addColumn<QString>("detail");
        QTest::newRow("missing table") << "items.mdb"
                                       << "nosuch"
                                       << ""
                                       << ""
                                       << "the table does not exist";
        QTest::newRow("missing index") << "items.mdb"
                                       << "item"
                                       << "nosuch"
                                       << ""
                                       << "the index 'nosuch' does not exist";
        // The index emptycode exists in the file but belongs to the table empty. The search for an
        // index must be limited to the recordset's own table.
        QTest::newRow("index of another table") << "items.mdb"
                                                << "item"
                                                << "emptycode"
                                                << ""
                                                << "the index 'emptycode' does not exist";
        QTest::newRow("missing field") << "items.mdb"
                                       << "item"
                                       << ""
                                       << "Colour"
                                       << "the field 'Colour' does not exist";
        QTest::newRow("not a database") << "text.mdb"
                                        << ""
                                        << ""
                                        << ""
                                        << "file is not a database";
        QTest::newRow("missing file") << "absent.mdb"
                                      << ""
                                      << ""
                                      << ""
                                      << "unable to open database file";
    }
    // Goes through opening, index and field in turn; the step that fails must throw a DataError
    // that carries the full path, the table and the reason. Reaching QFAIL means nothing was
    // thrown.
    void errors() {
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(QString, field);
        QFETCH(QString, detail);
        const QString path = dir_.filePath(file);
        if (file == u"text.mdb")
            fixture::WriteFile(path,
                               QByteArray("This is a text file, not a database.\n").repeated(40));
        try {
            auto db = Database::open(path);
            auto records = db->openRecordset(table);
            if (!index.isEmpty()) records->setIndex(index);
            if (!field.isEmpty()) records->field(field);
            QFAIL("no DataError");
        } catch (const DataError& error) {
            QCOMPARE(error.file(), path);
            QCOMPARE(error.table(), table);
            QCOMPARE(error.detail(), detail);
            // The table part appears only when a table is known. Passing the texts to arg in one
            // call fills the markers in a single pass, so a percent sign in the path is not taken
            // for a marker.
            const QString expected =
                table.isEmpty()
                    ? QStringLiteral("The data file '%1' cannot be read: %2").arg(path, detail)
                    : QStringLiteral("The data file '%1' cannot be read (table '%2'): %3")
                          .arg(path, table, detail);
            QCOMPARE(error.describe(), expected);
        }
    }

    // Builds a table of 50000 rows, large enough to spread over many pages, and cuts the file in
    // half. The start is intact, so the error is about a malformed image and not about a file that
    // is no database.
    void damagedFile() {
        const QString path = dir_.filePath(QStringLiteral("damaged.mdb"));
        fixture::CreateDatabase(
            path, QStringLiteral("CREATE TABLE wcl (Lon INTEGER, Lat INTEGER);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1"
                                 " FROM n WHERE i < 50000)"
                                 " INSERT INTO wcl SELECT i, 2 * i FROM n;"));
        QFile file(path);
        QVERIFY(file.resize(file.size() / 2));
        try {
            // No record is read here: the damage must show up by the time the recordset is open,
            // not later in the middle of a walk.
            auto db = Database::open(path);
            auto records = db->openRecordset(QStringLiteral("wcl"));
            QFAIL("no DataError");
        } catch (const DataError& error) {
            QCOMPARE(error.file(), path);
            QCOMPARE(error.detail(), QStringLiteral("database disk image is malformed"));
            QVERIFY(error.describe().startsWith("The data file '" + path + "' cannot be read"));
        }
    }

    // Without a chosen index there is no key column to search, so seek must throw instead of
    // reporting a plain miss.
    void seekNeedsIndex() {
        auto db = openFixture();
        auto records = db->openRecordset(QStringLiteral("item"));
        QVERIFY_THROWS_EXCEPTION(DataError, records->seek(QStringLiteral("A")));
    }

    void requireFieldsNamesAllMissing() {
        auto db = openFixture();
        auto records = db->openRecordset(QStringLiteral("item"));
        // Passes silently although "name" is stored as Name, since case does not count. A
        // DataError here would fail the test, as it is outside the try block.
        records->requireFields({QStringLiteral("Code"), QStringLiteral("name")});
        try {
            // Code exists and must not be listed. R and G are both missing and must appear in one
            // error, in the order asked for, instead of stopping at the first.
            records->requireFields(
                {QStringLiteral("Code"), QStringLiteral("R"), QStringLiteral("G")});
            QFAIL("no DataError");
        } catch (const DataError& error) {
            QCOMPARE(error.detail(), QStringLiteral("the fields 'R', 'G' do not exist"));
        }
    }

    // Opening, choosing an index and seeking must work on a write-protected file and leave its
    // bytes as they were.
    void neverWritesTheFile() {
        const QString path = dir_.filePath(QStringLiteral("readonly.mdb"));
        fixture::CreateDatabase(path, QString::fromLatin1(kCodesSql));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadUser);
        // Read inside a lambda so that the QFile is closed again before the database opens the
        // same file.
        const QByteArray before = [&] {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        {
            auto db = Database::open(path);
            auto records = db->openRecordset(QStringLiteral("item"));
            records->setIndex(QStringLiteral("bycode"));
            records->seek(QStringLiteral("M"));
            QVERIFY(!records->noMatch());
        }
        // The block above has ended, so recordset and database are closed by now. The comparison
        // thus includes whatever closing might have written, and no journal file may be left
        // beside the database.
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        QVERIFY(!QFile::exists(path + "-journal"));
    }
};

QTEST_GUILESS_MAIN(DataRecordsetTest)
#include "data_recordset_test.moc"
