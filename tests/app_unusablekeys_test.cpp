/*
 * Runs the program's whole start-up on program folders built in a temporary directory, where the
 * default rows of one reference table have been altered by SQL. Each data row of the first test
 * gives the table, the change and the expected text; one test body then builds the folder, calls
 * Main and compares the message, the flags and the settings file. The last test is the
 * counterpart: a key with blanks around it must let the program start and must reach the settings
 * file.
 */
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "app/startup.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

// A reference row whose settings key cannot be stored ends start-up with a message that names
// the data file, the table and the row, before anything is written to the settings file.
class UnusableKeysTest : public QObject {
    Q_OBJECT

  private slots:
    void startEnds_data();
    void startEnds();
    void spacedKeyIsUsable();
};

void UnusableKeysTest::startEnds_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("change");  // SQL run on the default rows
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("rows");  // the message's row lines

    const QString col = QStringLiteral("col");
    const QString slmdata = QStringLiteral("app_data/slmdata.mdb");
    QTest::newRow("colour key empty") << col << "UPDATE col SET Col_Entry = '' WHERE Col = 'COAST';"
                                      << slmdata << "Table 'col', row 'COAST': key ''";
    QTest::newRow("colour key Null")
        << col << "UPDATE col SET Col_Entry = NULL WHERE Col = 'RIVER';" << slmdata
        << "Table 'col', row 'RIVER': key Null";
    // Two rows are spoilt at once, so the message has to collect them all instead of stopping at
    // the first; the lines are joined by CR LF in the order given here.
    QTest::newRow("colour keys like a section and a comment, every row named")
        << col
        << "UPDATE col SET Col_Entry = '[sec]' WHERE Col = 'ZOOM';"
           "UPDATE col SET Col_Entry = ';x' WHERE Col = 'ACSYMB';"
        << slmdata << "Table 'col', row 'ZOOM': key '[sec]'\r\nTable 'col', row 'ACSYMB': key ';x'";
    QTest::newRow("colour key with an equals sign")
        << col << "UPDATE col SET Col_Entry = 'a=b' WHERE Col = 'MAPBG';" << slmdata
        << "Table 'col', row 'MAPBG': key 'a=b'";
    // Nothing is left of this key once its blanks are dropped, so it counts as unusable, but the
    // message still quotes the blanks as they are stored.
    QTest::newRow("font key of blanks") << "fon"
                                        << "UPDATE fon SET Fon_Entry = '  ' WHERE Fon = 'HIRES';"
                                        << slmdata << "Table 'fon', row 'HIRES': key '  '";
    // The spoilt column is the one that identifies the row, so the message falls back on a row
    // number and a description. The numbers fit text order: '12 - Express' is row 1 and '7 -
    // Regional' row 2, as '1' sorts before '7'.
    QTest::newRow("flight-service code Null, row in sort order")
        << "fsrv"
        << "UPDATE fsrv SET FSrv = NULL WHERE FSrv = 'RG';"
        << "app_data/vmadata.mdb"
        << "Table 'fsrv', row 2 ('7 - Regional'): key Null";
    QTest::newRow("flight-service code like a section")
        << "fsrv"
        << "UPDATE fsrv SET FSrv = '[sec]' WHERE FSrv = 'EX';"
        << "app_data/vmadata.mdb"
        << "Table 'fsrv', row 1 ('12 - Express'): key '[sec]'";
}

void UnusableKeysTest::startEnds() {
    QFETCH(QString, table);
    QFETCH(QString, change);
    QFETCH(QString, file);
    QFETCH(QString, rows);

    QTemporaryDir dir;
    fixture::ProgramFolderOptions options;
    // The change follows the default SQL because it updates rows which that SQL must have inserted
    // first.
    const QString sql = fixture::DefaultSql(table) + change;
    // Only the table under test is replaced. A new data row for another table needs its own line
    // here, or the change never reaches the folder.
    if (table == u"col") options.col = sql;
    if (table == u"fon") options.fon = sql;
    if (table == u"fsrv") options.fsrv = sql;
    fixture::WriteProgramFolder(dir.path(), options);

    FakePlatform fake;
    ProgramState state;
    const StartupOutcome outcome = Main(state, dir.path());

    QVERIFY(!outcome.ok);
    QVERIFY(!state.databases.databasesOpen);
    QCOMPARE(fake.messages.size(), std::size_t(1));
    const Message& message = fake.messages.front();
    QCOMPARE(message.text, "The data file '" + dir.filePath(file) +
                               "' has settings keys that cannot be used:\r\n" + rows +
                               "\r\n\r\nThe program aborts.");
    QCOMPARE(message.icon, MessageIcon::Error);
    QCOMPARE(message.title, QStringLiteral("Skyloom"));
    QVERIFY(!QFile::exists(dir.filePath("skyloom.ini")));
}

void UnusableKeysTest::spacedKeyIsUsable() {
    // Blanks around a key are dropped alike when it is written and when it is read.
    QTemporaryDir dir;
    fixture::ProgramFolderOptions options;
    options.col =
        fixture::DefaultSql("col") + "UPDATE col SET Col_Entry = ' Coast ' WHERE Col = 'COAST';";
    fixture::WriteProgramFolder(dir.path(), options);

    FakePlatform fake;
    ProgramState state;
    StartupOutcome outcome = Main(state, dir.path());
    QVERIFY(outcome.ok);
    QVERIFY(fake.messages.empty());
    // The line break in the search text pins the key to the start of a line, so a key written with
    // its leading blank would not match.
    QVERIFY(fixture::ReadFile(dir.filePath("skyloom.ini")).contains("\nCoast=0,192,0"));
    // The window is closed while the state and the fake platform it was started with still exist.
    outcome.mainWindow->close();
}

QTEST_MAIN(UnusableKeysTest)
#include "app_unusablekeys_test.moc"
