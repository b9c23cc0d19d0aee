#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "data/recordset.h"

// Outcome of opening or loading from the store. On failure, message is the full text for an
// error message box (title "Skyloom", error icon); the store itself never shows anything.
struct StoreResult {
    bool ok = true;
    QString message;
    // Full texts for warning message boxes (title "Skyloom", exclamation icon) of data that
    // was left out while the rest loaded: the caller shows them and goes on.
    QStringList warnings;

    static StoreResult failure(const QString& message) { return StoreResult{false, message, {}}; }
};

// The text for a failure of the store at start-up: the error, an empty line, the abort line.
QString StoreErrorMessage(const DataError& error);

// The data files' handles kept open for the whole run. Members are declared in opening
// order, so they are released in the closing order when reset back to front.
struct Databases {
    std::unique_ptr<Database> vmadata;
    std::unique_ptr<Recordset> fsrv;
    std::unique_ptr<Recordset> dest;  // index aprt
    std::unique_ptr<Recordset> flit;  // stored order; users set fsrv or flituni
    std::unique_ptr<Database> allaprtDatabase;
    std::unique_ptr<Recordset> allaprt;  // index aprt
    std::unique_ptr<Database> coast;
    std::unique_ptr<Database> river;   // nullptr without river.mdb
    std::unique_ptr<Database> ibound;  // nullptr without ibound.mdb
    bool databasesOpen = false;        // DatabasesOpen

    Databases() = default;
    ~Databases();
    Databases(const Databases&) = delete;
    Databases& operator=(const Databases&) = delete;
};

// Opens the long-lived handles below appFolder (which ends with "/"). Besides opening, it
// checks every field and index that later reads rely on, so a wrong or damaged file is
// reported here and not in the middle of a redraw. On failure nothing stays open. An optional
// map file (river, ibound) that cannot be read is left closed with a warning in the result.
StoreResult OpenDatabases(Databases& databases, const QString& appFolder, bool riverDbPresent,
                          bool iboundDbPresent);

// Closes all handles once, in the fixed closing order; does nothing when they are not open.
void CloseDatabases(Databases& databases);

// "<appFolder>app_data/<file>" and "<appFolder>app_map/<file>".
QString DataFilePath(const QString& appFolder, const QString& file);
QString MapFilePath(const QString& appFolder, const QString& file);
