/*
 * Opens the data files in a fixed order and decides which failures end start-up. OpenDatabases
 * drops handles from an earlier call, then fills the struct step by step; a DataError from a
 * required file releases everything and becomes a failure text. The optional maps come after that,
 * and their errors only add warnings. The databasesOpen flag is set last, and CloseDatabases acts
 * on nothing else.
 */
#include "data/databases.h"

#include "data/storedpoints.h"
#include "settings/settings.h"

namespace {

// Accepts the folder with or without its final slash, so "x" and "x/" lead to the same path.
QString Folder(const QString& appFolder) {
    return appFolder.endsWith(u'/') ? appFolder : appFolder + u'/';
}

QStringList AirportFields() {
    return {QStringLiteral("AP"),       QStringLiteral("AP_Name"),    QStringLiteral("AP_City"),
            QStringLiteral("AP_Lon"),   QStringLiteral("AP_Lat"),     QStringLiteral("AP_Elev"),
            QStringLiteral("AP_RwyNr"), QStringLiteral("AP_RwyMaxL"), QStringLiteral("AP_ILS")};
}

QStringList FlightFields() {
    QStringList fields{QStringLiteral("Flit"), QStringLiteral("Flit_FSrv"),
                       QStringLiteral("Flit_2015"), QStringLiteral("Flit_Dep")};
    // Yields Flit_Stop1 to Flit_Stop10, the same names the flight reader looks up later.
    for (int i = 1; i <= 10; ++i) fields << QStringLiteral("Flit_Stop%1").arg(i);
    fields << QStringLiteral("Flit_Arr");
    return fields;
}

// Each recordset goes before the database whose connection it uses. Resetting an empty pointer
// does nothing, so this also serves a struct that was only partly filled.
void ReleaseAll(Databases& d) {
    d.ibound.reset();
    d.river.reset();
    d.coast.reset();
    d.allaprt.reset();
    d.allaprtDatabase.reset();
    d.flit.reset();
    d.dest.reset();
    d.fsrv.reset();
    d.vmadata.reset();
}

// An optional map file that cannot be read is one warning, and then as good as absent: the
// program runs without that layer rather than not at all.
std::unique_ptr<Database> OpenOptionalMap(const QString& appFolder, const QString& file,
                                          const QString& layer, StoreResult& result) {
    // The error ends here, so handles opened earlier stay open; the caller gets nullptr, the same
    // as for an absent file.
    try {
        return Database::open(MapFilePath(appFolder, file));
    } catch (const DataError& error) {
        result.warnings << error.describe() + NewLine + NewLine +
                               QStringLiteral("The map is shown without ") + layer + u'.';
    }
    return nullptr;
}

}  // namespace

QString StoreErrorMessage(const DataError& error) {
    return error.describe() + NewLine + NewLine + QStringLiteral("The program aborts.");
}

QString DataFilePath(const QString& appFolder, const QString& file) {
    return Folder(appFolder) + QStringLiteral("app_data/") + file;
}

QString MapFilePath(const QString& appFolder, const QString& file) {
    return Folder(appFolder) + QStringLiteral("app_map/") + file;
}

// Releases without looking at the flag, so handles are closed in the fixed order whatever the flag
// says.
Databases::~Databases() { ReleaseAll(*this); }

StoreResult OpenDatabases(Databases& d, const QString& appFolder, bool riverDbPresent,
                          bool iboundDbPresent) {
    // A repeated call must not mix old and new handles. From here the flag stays false until the
    // last step, so a failed attempt never counts as open.
    CloseDatabases(d);
    d.databasesOpen = false;
    try {
        d.vmadata = Database::open(DataFilePath(appFolder, QStringLiteral("vmadata.mdb")));
        d.fsrv = d.vmadata->openRecordset(QStringLiteral("fsrv"));
        d.fsrv->requireFields({QStringLiteral("FSrv"), QStringLiteral("FSrv_LiNr"),
                               QStringLiteral("FSrv_Name"), QStringLiteral("FSrv_R"),
                               QStringLiteral("FSrv_G"), QStringLiteral("FSrv_B")});
        d.dest = d.vmadata->openRecordset(QStringLiteral("dest"));
        d.dest->requireFields(AirportFields());
        // The index stays selected, so later seeks by airport code need no further setup.
        d.dest->setIndex(QStringLiteral("aprt"));
        d.flit = d.vmadata->openRecordset(QStringLiteral("flit"));
        d.flit->requireFields(FlightFields());
        // Both indexes are built now so a missing one is reported at start-up.
        d.flit->setIndex(QStringLiteral("flituni"));
        d.flit->setIndex(QStringLiteral("fsrv"));
        // Only the selection is dropped: the recordset keeps both built orders, so choosing one
        // later is a lookup and not a new walk of the table.
        d.flit->clearIndex();

        d.allaprtDatabase = Database::open(DataFilePath(appFolder, QStringLiteral("allaprt.mdb")));
        d.allaprt = d.allaprtDatabase->openRecordset(QStringLiteral("allaprt"));
        d.allaprt->requireFields(AirportFields());
        d.allaprt->setIndex(QStringLiteral("aprt"));

        d.coast = Database::open(MapFilePath(appFolder, QStringLiteral("coast.mdb")));
        // The world map is drawn from this table alone; without it the map stays blank.
        StoredPoints::require(*d.coast, QStringLiteral("wcl"));
    } catch (const DataError& error) {
        ReleaseAll(d);
        return StoreResult::failure(StoreErrorMessage(error));
    }
    StoreResult result;
    // A map file that the caller found absent is skipped without a warning; its handle stays
    // nullptr.
    if (riverDbPresent)
        d.river = OpenOptionalMap(appFolder, QStringLiteral("river.mdb"), QStringLiteral("rivers"),
                                  result);
    if (iboundDbPresent)
        d.ibound = OpenOptionalMap(appFolder, QStringLiteral("ibound.mdb"),
                                   QStringLiteral("international boundaries"), result);
    d.databasesOpen = true;
    return result;
}

void CloseDatabases(Databases& d) {
    if (!d.databasesOpen) return;
    ReleaseAll(d);
    d.databasesOpen = false;
}
