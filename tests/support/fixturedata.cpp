/*
 * Builds the SQLite databases and plain files that tests run against. A table's script is its
 * schema followed by default rows, unless the caller's options carry a replacement script.
 * WriteProgramFolder joins the scripts of the tables that share a file and hands them to
 * CreateDatabase, which runs them as one transaction on a fresh file. A failed write or SQL error
 * ends in std::runtime_error with the path in its text.
 */
#include "support/fixturedata.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace fixture {

namespace {

// The one definition of the data tables' layout. SQLite keeps table and index names in one
// namespace per file, so index "fsrv" of table "flit" is stored as "flit_fsrv" (the store
// accepts "<table>_<index>" for every index).
QString StopFields() {
    QString fields;
    // Every line ends in a comma, so the result can only stand before another column, as it does
    // in front of Flit_Arr.
    for (int i = 1; i <= 10; ++i) fields += QStringLiteral("  Flit_Stop%1 TEXT,\n").arg(i);
    return fields;
}

// One layout for dest and allaprt, which lets kDestRows be inserted into either. The index name
// aprt is fixed, so two such tables cannot share a database file.
QString AirportSchema(const QString& table) {
    return QStringLiteral(
               "CREATE TABLE %1 (\n"
               "  AP TEXT,\n"
               "  AP_Name TEXT,\n"
               "  AP_City TEXT,\n"
               "  AP_Lon REAL,\n"
               "  AP_Lat REAL,\n"
               "  AP_Elev INTEGER,\n"
               "  AP_RwyNr INTEGER,\n"
               "  AP_RwyMaxL INTEGER,\n"
               "  AP_ILS TEXT\n"
               ");\n"
               "CREATE INDEX aprt ON %1(AP);\n")
        .arg(table);
}

// There is no column list, so the values must follow the column order of SchemaSql; the same holds
// for the other row scripts except kFlitRows.
const QString kColRows = QStringLiteral(
    "INSERT INTO col VALUES\n"
    "  ('MAPBG', 0, 0, 96, 'MapBackground'),\n"
    "  ('ZOOM', 255, 255, 255, 'ZoomBox'),\n"
    "  ('CENTRE', 255, 0, 0, 'CentreMark'),\n"
    "  ('COAST', 0, 192, 0, 'Coastline'),\n"
    "  ('RIVER', 0, 128, 255, 'River'),\n"
    "  ('IBOUND', 128, 128, 128, 'InternationalBoundary'),\n"
    "  ('APALL', 192, 192, 192, 'AllAirports'),\n"
    "  ('APDEST', 255, 255, 0, 'Destinations'),\n"
    "  ('ACSYMB', 255, 128, 0, 'AircraftSymbol');\n");

const QString kFonRows = QStringLiteral(
    "INSERT INTO fon VALUES\n"
    "  ('LORES', 'DejaVu Sans', 7, 'LowResolution'),\n"
    "  ('HIRES', 'DejaVu Sans', 8, 'HighResolution');\n");

// Stored order, sort order and code order all differ.
const QString kRegRows = QStringLiteral(
    "INSERT INTO reg VALUES\n"
    "  ('PAC', 'Pacific', 3, 300.0, 20.0, 60.0, 120.0),\n"
    "  ('ATL', 'Atlantic', 2, 100.0, 20.0, 200.0, 80.0),\n"
    "  ('EUR', 'Europe', 1, 160.0, 20.0, 240.0, 60.0);\n");

// Ordered by FSrv_Sort the rows come out as EX, RG, CH, unlike the stored order. FSrv_LiNr is
// text, so SQLite would sort '12' and '30' before '7'.
const QString kFsrvRows = QStringLiteral(
    "INSERT INTO fsrv VALUES\n"
    "  ('CH', '30', 'Charter', 3, 0, 0, 255),\n"
    "  ('EX', '12', 'Express', 1, 255, 0, 0),\n"
    "  ('RG', '7', 'Regional', 2, 0, 128, 0);\n");

// The table name is filled in by DefaultSql, so dest and allaprt hold the same four airports.
const QString kDestRows = QStringLiteral(
    "INSERT INTO %1 VALUES\n"
    "  ('VMH', 'Velmora Central', 'Velmora', 185.5, 40.25, 120, 3, 12000, '1'),\n"
    "  ('PRT', 'Port Halden', 'Halden', 170.25, 38.75, 15, 2, 9800, '1'),\n"
    "  ('NRK', 'Nordvik', 'Nordvik', 195.0, 25.5, 300, 1, 7200, '0'),\n"
    "  ('SEL', 'Selbrook', 'Selbrook', 200.0, 50.0, 50, 2, 10500, '1');\n");

// Airports found in allaprt but not in dest: six rows there against four.
const QString kExtraAirportRows = QStringLiteral(
    "INSERT INTO allaprt VALUES\n"
    "  ('ALD', 'Aldmoor', 'Aldmoor', 160.0, 45.0, 800, 1, 5000, '0'),\n"
    "  ('KES', 'Kessering', 'Kessering', 210.5, 30.0, 2400, 2, 8600, '1');\n");

// The columns are named because just 7 of the 15 are given; Flit_Stop3 to Flit_Stop10 become NULL.
// The rows cover no stop, one stop and two stops, and VM302 has an empty text where the other
// unused stops are NULL. Flit_2015 has a unique index, so an added row needs its own value. Every
// airport code used here exists in kDestRows.
const QString kFlitRows = QStringLiteral(
    "INSERT INTO flit (Flit, Flit_FSrv, Flit_2015, Flit_Dep, Flit_Stop1, Flit_Stop2, Flit_Arr)"
    " VALUES\n"
    "  ('VM102', 'EX', 'EX-VM102', 'PRT', NULL, NULL, 'VMH'),\n"
    "  ('VM101', 'EX', 'EX-VM101', 'VMH', NULL, NULL, 'PRT'),\n"
    "  ('VM201', 'RG', 'RG-VM201', 'VMH', 'NRK', NULL, 'SEL'),\n"
    "  ('VM301', 'CH', 'CH-VM301', 'SEL', 'PRT', 'NRK', 'VMH'),\n"
    "  ('VM302', 'CH', 'CH-VM302', 'VMH', '', NULL, 'SEL');\n");

// Points in millionths of map degrees; Lon = -1000000 separates two lines.
QString MapRows(const QString& table, const QString& points) {
    // Both values go in with one arg call, so a percent sign in the points is not taken for a
    // placeholder. The points must not be empty, since VALUES without a row is a syntax error.
    return MapTableSql(table) +
           QStringLiteral("INSERT INTO %1 (Lon, Lat) VALUES %2;\n").arg(table, points);
}

// Runs all statements of the script, stopping at the first error. On failure it closes the handle
// itself before throwing, so the caller must close it only after a normal return.
void RunScript(sqlite3* handle, const QString& path, const QString& script) {
    char* error = nullptr;
    if (sqlite3_exec(handle, script.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases it.
        const std::string text = "fixture " + path.toStdString() + ": " +
                                 (error ? error : "unknown error") + "\n" + script.toStdString();
        sqlite3_free(error);
        sqlite3_close(handle);
        throw std::runtime_error(text);
    }
}

// A replacement stands for the whole script, CREATE TABLE included, not just the rows. One that is
// set but empty leaves the table out.
QString Pick(const std::optional<QString>& replacement, const QString& table) {
    return replacement ? *replacement : DefaultSql(table);
}

}  // namespace

// Gives the tables without rows. Unknown names, and the map names coast, river and ibound, yield
// an empty string; map tables come from MapTableSql.
QString SchemaSql(const QString& table) {
    if (table == QStringLiteral("col")) {
        return QStringLiteral(
            "CREATE TABLE col (\n"
            "  Col TEXT,\n"
            "  Col_R INTEGER,\n"
            "  Col_G INTEGER,\n"
            "  Col_B INTEGER,\n"
            "  Col_Entry TEXT\n"
            ");\n"
            "CREATE INDEX colcode ON col(Col);\n");
    }
    if (table == QStringLiteral("fon")) {
        return QStringLiteral(
            "CREATE TABLE fon (\n"
            "  Fon TEXT,\n"
            "  Fon_Name TEXT,\n"
            "  Fon_Size INTEGER,\n"
            "  Fon_Entry TEXT\n"
            ");\n"
            "CREATE INDEX foncode ON fon(Fon);\n");
    }
    if (table == QStringLiteral("reg")) {
        // The index name sort is also used by fsrv. That works because the two tables are put in
        // different files; in one file the second CREATE INDEX would fail.
        return QStringLiteral(
            "CREATE TABLE reg (\n"
            "  Reg TEXT,\n"
            "  Reg_Name TEXT,\n"
            "  Reg_Sort INTEGER,\n"
            "  Reg_FromLon REAL,\n"
            "  Reg_FromLat REAL,\n"
            "  Reg_ToLon REAL,\n"
            "  Reg_ToLat REAL\n"
            ");\n"
            "CREATE INDEX sort ON reg(Reg_Sort);\n");
    }
    if (table == QStringLiteral("fsrv")) {
        return QStringLiteral(
            "CREATE TABLE fsrv (\n"
            "  FSrv TEXT,\n"
            "  FSrv_LiNr TEXT,\n"
            "  FSrv_Name TEXT,\n"
            "  FSrv_Sort INTEGER,\n"
            "  FSrv_R INTEGER,\n"
            "  FSrv_G INTEGER,\n"
            "  FSrv_B INTEGER\n"
            ");\n"
            "CREATE INDEX sort ON fsrv(FSrv_Sort);\n");
    }
    if (table == QStringLiteral("dest") || table == QStringLiteral("allaprt"))
        return AirportSchema(table);
    if (table == QStringLiteral("flit")) {
        // The flit table shares its file with the table fsrv, so an index named plainly fsrv would
        // clash with it.
        return QStringLiteral(
                   "CREATE TABLE flit (\n"
                   "  Flit TEXT,\n"
                   "  Flit_FSrv TEXT,\n"
                   "  Flit_2015 TEXT,\n"
                   "  Flit_Dep TEXT,\n"
                   "%1"
                   "  Flit_Arr TEXT\n"
                   ");\n"
                   "CREATE INDEX flit_fsrv ON flit(Flit_FSrv, Flit);\n"
                   "CREATE UNIQUE INDEX flituni ON flit(Flit_2015);\n")
            .arg(StopFields());
    }
    return QString();
}

QString MapTableSql(const QString& table) {
    return QStringLiteral("CREATE TABLE %1 (Lon INTEGER, Lat INTEGER);\n").arg(table);
}

// For the map data the argument names the file, not a table: coast yields three tables, river and
// ibound one each.
QString DefaultSql(const QString& table) {
    if (table == QStringLiteral("col")) return SchemaSql(table) + kColRows;
    if (table == QStringLiteral("fon")) return SchemaSql(table) + kFonRows;
    if (table == QStringLiteral("reg")) return SchemaSql(table) + kRegRows;
    if (table == QStringLiteral("fsrv")) return SchemaSql(table) + kFsrvRows;
    if (table == QStringLiteral("dest")) return SchemaSql(table) + kDestRows.arg(table);
    if (table == QStringLiteral("allaprt"))
        return SchemaSql(table) + kDestRows.arg(table) + kExtraAirportRows;
    if (table == QStringLiteral("flit")) return SchemaSql(table) + kFlitRows;
    if (table == QStringLiteral("coast")) {
        // The separator row splits these six rows into a line of two points and a line of three.
        return MapRows(QStringLiteral("wcl"),
                       QStringLiteral("(170000000, 40000000), (175000000, 42000000),"
                                      " (-1000000, 0), (190000000, 30000000),"
                                      " (195000000, 35000000), (200000000, 33000000)")) +
               MapRows(QStringLiteral("wdb2IC"),
                       QStringLiteral("(170000000, 30000000), (172500000, 31000000),"
                                      " (175000000, 32500000)")) +
               MapRows(QStringLiteral("wdb2IE"),
                       QStringLiteral("(180000000, 45000000), (185000000, 50000000)"));
    }
    // Both files use the table name wdb2IC, so they must stay separate databases.
    if (table == QStringLiteral("river") || table == QStringLiteral("ibound")) {
        return MapRows(QStringLiteral("wdb2IC"),
                       QStringLiteral("(171000000, 35000000), (176000000, 36000000)"));
    }
    return QString();
}

// Replaces any file at the path. The script must not begin or commit a transaction of its own, as
// it already runs inside one.
void CreateDatabase(const QString& path, const QString& sqlScript) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // An old file would still hold its tables, and CREATE TABLE would then fail.
    QFile::remove(path);
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it carries the error text and
        // must still be closed, after the text is copied.
        const std::string text = "fixture " + path.toStdString() + ": " +
                                 (handle ? sqlite3_errmsg(handle) : "out of memory");
        sqlite3_close(handle);
        throw std::runtime_error(text);
    }
    // The newline before COMMIT keeps a script that ends in a line comment from swallowing it.
    RunScript(handle, path, QStringLiteral("BEGIN;\n") + sqlScript + QStringLiteral("\nCOMMIT;"));
    sqlite3_close(handle);
}

// Writes the bytes unchanged, with no line-end translation, and creates the parent folders. A
// short write counts as a failure.
void WriteFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        throw std::runtime_error("fixture " + path.toStdString() + ": cannot write");
}

// A file that cannot be opened reads as empty, so the result does not tell a missing file from an
// empty one.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

// Both folders are made even when no database is wanted. A file switched off in the options is not
// written, and its table replacements are then ignored, but one left from an earlier call stays in
// place.
void WriteProgramFolder(const QString& folder, const ProgramFolderOptions& options) {
    const QDir root(folder);
    QDir().mkpath(root.filePath(QStringLiteral("app_data")));
    QDir().mkpath(root.filePath(QStringLiteral("app_map")));

    if (options.slmdataFile) {
        // Three tables share this file, so replacement scripts must keep table and index names
        // distinct across all three.
        CreateDatabase(root.filePath(QStringLiteral("app_data/slmdata.mdb")),
                       Pick(options.col, QStringLiteral("col")) +
                           Pick(options.fon, QStringLiteral("fon")) +
                           Pick(options.reg, QStringLiteral("reg")));
    }
    if (options.vmadataFile) {
        CreateDatabase(root.filePath(QStringLiteral("app_data/vmadata.mdb")),
                       Pick(options.fsrv, QStringLiteral("fsrv")) +
                           Pick(options.dest, QStringLiteral("dest")) +
                           Pick(options.flit, QStringLiteral("flit")));
    }
    if (options.allaprtFile) {
        CreateDatabase(root.filePath(QStringLiteral("app_data/allaprt.mdb")),
                       Pick(options.allaprt, QStringLiteral("allaprt")));
    }
    if (options.coastFile) {
        CreateDatabase(root.filePath(QStringLiteral("app_map/coast.mdb")),
                       Pick(options.coast, QStringLiteral("coast")));
    }
    if (options.riverFile) {
        CreateDatabase(root.filePath(QStringLiteral("app_map/river.mdb")),
                       Pick(options.river, QStringLiteral("river")));
    }
    if (options.iboundFile) {
        CreateDatabase(root.filePath(QStringLiteral("app_map/ibound.mdb")),
                       Pick(options.ibound, QStringLiteral("ibound")));
    }
}

}  // namespace fixture
