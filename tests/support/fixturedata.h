#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Small data files for tests, built from SQL text. The table layouts here are the ones the
// program's data files use; every fixture starts from them.
namespace fixture {

// CREATE statements (table and its indexes) of one data table: "col", "fon", "reg", "fsrv",
// "dest", "allaprt", "flit". Empty for an unknown name.
QString SchemaSql(const QString& table);
// CREATE statement of one map point table ("wcl", "wdb2IC" …).
QString MapTableSql(const QString& table);
// The schema plus the default rows of a data table, or the default content of a map file
// ("coast", "river", "ibound"), so a test can append its own rows.
QString DefaultSql(const QString& table);

// Writes a new SQLite file at path (replacing any old one, creating its folder) and runs the
// script in it. Throws std::runtime_error with SQLite's message when the script fails.
void CreateDatabase(const QString& path, const QString& sqlScript);
// Writes a file with the given bytes (a "data file" that is not a database, for example).
void WriteFile(const QString& path, const QByteArray& content);
// The bytes of a file; empty when it cannot be read.
QByteArray ReadFile(const QString& path);

// What WriteProgramFolder lays down. For every table or map file: nullopt = the default,
// "" = left out, any other text = that SQL instead (usually SchemaSql(...) plus rows).
struct ProgramFolderOptions {
    std::optional<QString> col, fon, reg;         // app_data/slmdata.mdb
    std::optional<QString> fsrv, dest, flit;      // app_data/vmadata.mdb
    std::optional<QString> allaprt;               // app_data/allaprt.mdb
    std::optional<QString> coast, river, ibound;  // app_map/*.mdb, whole files

    bool slmdataFile = true;
    bool vmadataFile = true;
    bool allaprtFile = true;
    bool coastFile = true;
    bool riverFile = false;
    bool iboundFile = false;
};

// Lays down a complete minimal program folder below folder (which ends with "/" or not):
//   slmdata.mdb  col: the nine colour codes; fon: LORES "DejaVu Sans" 7, HIRES "DejaVu Sans" 8;
//                reg: PAC, ATL, EUR stored in that order, sort order EUR, ATL, PAC.
//   vmadata.mdb  fsrv: EX "12 - Express", RG "7 - Regional", CH "30 - Charter" (sort order);
//                dest: VMH, PRT, NRK, SEL; flit: five flights, stopovers Null after the last.
//   allaprt.mdb  allaprt: the destinations and two more airports.
//   coast.mdb    wcl and the tiles wdb2IC, wdb2IE; river.mdb and ibound.mdb (when asked for)
//                one tile wdb2IC.
void WriteProgramFolder(const QString& folder, const ProgramFolderOptions& options = {});

}  // namespace fixture
