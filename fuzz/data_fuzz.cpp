// Loads the program's data from a damaged SQLite file that stands in for every data file:
// opening, the reference loaders, the map tables and the recordset moves and seeks report a
// failure as a value or as DataError, never crash, hang or leak.
//
// Input: the bytes of the database file.

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "data/databases.h"
#include "data/recordset.h"
#include "data/referenceloaders.h"
#include "data/referencetables.h"
#include "map/pointtable.h"
#include "scratchfolder.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "data fuzz: %s\n", what);
    std::abort();
}

const char* const kDataFiles[] = {"app_data/slmdata.mdb", "app_data/vmadata.mdb",
                                  "app_data/allaprt.mdb", "app_map/coast.mdb",
                                  "app_map/river.mdb",    "app_map/ibound.mdb"};

// A program folder whose data files all link to one file, input.mdb.
QString programFolder() {
    static const QString folder = [] {
        const QString path = MakeScratchFolder("data-fuzz");
        QDir(path).mkpath(QStringLiteral("app_data"));
        QDir(path).mkpath(QStringLiteral("app_map"));
        for (const char* file : kDataFiles) {
            if (!QFile::link(path + QStringLiteral("input.mdb"), path + QString::fromLatin1(file)))
                std::abort();
        }
        return path;
    }();
    return folder;
}

void writeInput(const QString& folder, const std::uint8_t* data, std::size_t size) {
    // A journal or WAL file that a reader made must not carry over to the next input.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(folder + QStringLiteral("input.mdb") + QString::fromLatin1(suffix));
    const QByteArray path = (folder + QStringLiteral("input.mdb")).toUtf8();
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, data, size) != ssize_t(size)) std::abort();
    ::close(fd);
}

void expectMessage(const StoreResult& result) {
    if (!result.ok && result.message.isEmpty()) fail("a failure without a message");
}

// Every value of every record, through each conversion the program uses.
void readAll(Recordset& records) {
    for (records.moveFirst(); !records.eof(); records.moveNext()) {
        for (int i = 0; i < 64; ++i) {
            FieldValue value;
            try {
                value = records.field(i);
            } catch (const DataError&) {
                break;
            }
            value.text();
            value.toDouble();
            value.toInt32();
            value.toInt16();
            value.toByte();
        }
    }
}

// The moves, seeks and reads of the program's later use of a recordset.
void walk(Recordset& records, const QString& index, const QVariant& key) {
    try {
        readAll(records);
        records.movePrevious();
        records.setIndex(index);
        readAll(records);
        records.seek(key);
        if (!records.noMatch()) records.field(0);
        records.seek(QVariant());
        records.clearIndex();
    } catch (const DataError&) {
    }
}

void loadMapTables(Database& database) {
    MapLayerSource source(database);
    for (const char* name : {"wcl", "wdb2IC", "wdb2IE"}) source.table(QString::fromLatin1(name));
    try {
        ReadPointTable(database, QStringLiteral("wcl"));
    } catch (const DataError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString folder = programFolder();
    writeInput(folder, data, size);

    ReferenceTables tables;
    expectMessage(LoadColors(tables, folder));
    expectMessage(LoadFonts(tables, folder));
    expectMessage(LoadRegions(tables, folder));

    Databases databases;
    const StoreResult opened = OpenDatabases(databases, folder, true, true);
    expectMessage(opened);
    if (opened.ok != databases.databasesOpen) fail("the open state is wrong");
    if (!opened.ok && (databases.vmadata || databases.fsrv || databases.dest || databases.flit ||
                       databases.allaprtDatabase || databases.allaprt || databases.coast ||
                       databases.river || databases.ibound))
        fail("a failed open left a file open");
    if (opened.ok) {
        expectMessage(LoadFlightServices(tables, databases));
        walk(*databases.dest, QStringLiteral("aprt"), QStringLiteral("VMH"));
        walk(*databases.allaprt, QStringLiteral("aprt"), QStringLiteral("PRT"));
        walk(*databases.flit, QStringLiteral("fsrv"), QStringLiteral("EX"));
        loadMapTables(*databases.coast);
        loadMapTables(*databases.river);
    }
    CloseDatabases(databases);
    return 0;
}
