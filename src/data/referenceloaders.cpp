/*
 * Fills the in-memory colour, font, region and flight-service tables from the data files and
 * returns trouble as a StoreResult instead of letting a DataError out. Colours and fonts start
 * from fixed codes and share one template, which seeks each code and fills the entry in place.
 * Regions and flight services walk the rows in index order into a local vector, which replaces the
 * table only after reading has succeeded. The first three loaders open slmdata.mdb just for the
 * call, while flight services use a recordset already open in the caller's Databases.
 */
#include "data/referenceloaders.h"

#include <algorithm>

#include "data/referencekeys.h"
#include "data/regioncheck.h"
#include "settings/settings.h"

namespace {

const QString kAbortLine = QStringLiteral("The program aborts.");

// Seeks each entry's code in the table's index, in entry order, and lists the codes not
// found. Every code is sought, also after a miss; of two equal codes the first in index
// order is taken. The settings key of each row found (the last of fields) must be usable.
template <typename Entries, typename ReadEntry>
StoreResult LoadByCode(Entries& entries, const QString& appFolder, const QString& table,
                       const QString& index, const QStringList& fields, const QString& heading,
                       ReadEntry readEntry) {
    // The message is built up front with its heading and gains a line per missing code; it is used
    // only when allFound ends up false.
    QString message = heading + NewLine;
    bool allFound = true;
    const QString path = DataFilePath(appFolder, QStringLiteral("slmdata.mdb"));
    UnusableKeys keys(path);
    try {
        // The database is declared before the recordset, so it is destroyed after it: a recordset
        // must not outlive its database.
        const auto database = Database::open(path);
        const auto records = database->openRecordset(table);
        // Checked ahead of the loop so that one failure names all the lacking fields, even when no
        // code would be found.
        records->requireFields(fields);
        // Must come before the first seek, which throws when no index is set.
        records->setIndex(index);
        for (auto& entry : entries) {
            records->seek(entry.code);
            if (records->noMatch()) {
                allFound = false;
                message += QStringLiteral("Code = ") + entry.code + NewLine;
                // After a miss the recordset is at its end with no current record, so reading a
                // field would throw and the remaining codes would never be sought.
                continue;
            }
            readEntry(*records, entry);
            keys.check(table, u'\'' + entry.code + u'\'', records->field(fields.back()));
        }
    } catch (const DataError& error) {
        // Entries read before the error keep their new values, since they are filled in place.
        return StoreResult::failure(StoreErrorMessage(error));
    }
    // Missing codes take precedence: if COAST is missing and the key of RIVER is unusable, only
    // COAST is reported.
    if (!allFound) return StoreResult::failure(message + NewLine + kAbortLine);
    return keys.result();
}

// Limits the row count to what the 16-bit counts can hold: 40,000 records give 32,767, and 12 give
// 12.
std::size_t CappedCount(const Recordset& records) {
    return std::min<std::size_t>(records.recordCount(), kMaxReferenceRows);
}

}  // namespace

StoreResult LoadColors(ReferenceTables& tables, const QString& appFolder) {
    // Paired with the table by position, so the order must follow ColorIndex: kCodes[3], "COAST",
    // belongs to colors[kColorCoast]. A new index needs its code here too, as a shorter list still
    // compiles and leaves a null pointer at its end.
    static const char* const kCodes[kColorCount] = {"MAPBG",  "ZOOM",  "CENTRE", "COAST", "RIVER",
                                                    "IBOUND", "APALL", "APDEST", "ACSYMB"};
    for (int i = 0; i < kColorCount; ++i) tables.colors[i].code = QString::fromLatin1(kCodes[i]);

    // Col_Entry has to stay last in the field list, because LoadByCode checks the last field as
    // the settings key.
    return LoadByCode(tables.colors, appFolder, QStringLiteral("col"), QStringLiteral("colcode"),
                      {QStringLiteral("Col_R"), QStringLiteral("Col_G"), QStringLiteral("Col_B"),
                       QStringLiteral("Col_Entry")},
                      QStringLiteral("Colors are missing in the table for:"),
                      [](const Recordset& records, ColorEntry& entry) {
                          // The conversion rounds and clamps to the 16-bit range only, so a stored
                          // 300 stays 300.
                          entry.rgb.red = records.field(QStringLiteral("Col_R")).toInt16();
                          entry.rgb.green = records.field(QStringLiteral("Col_G")).toInt16();
                          entry.rgb.blue = records.field(QStringLiteral("Col_B")).toInt16();
                          entry.settingsKey = records.field(QStringLiteral("Col_Entry")).text();
                      });
}

StoreResult LoadFonts(ReferenceTables& tables, const QString& appFolder) {
    // The codes must be in place before LoadByCode runs, as it seeks by them.
    tables.fonts[kFontLoRes].code = QStringLiteral("LORES");
    tables.fonts[kFontHiRes].code = QStringLiteral("HIRES");

    return LoadByCode(
        tables.fonts, appFolder, QStringLiteral("fon"), QStringLiteral("foncode"),
        {QStringLiteral("Fon_Name"), QStringLiteral("Fon_Size"), QStringLiteral("Fon_Entry")},
        QStringLiteral("Fonts are missing in the table for:"),
        [](const Recordset& records, FontEntry& entry) {
            entry.name = records.field(QStringLiteral("Fon_Name")).text();
            entry.size = records.field(QStringLiteral("Fon_Size")).toInt16();
            entry.settingsKey = records.field(QStringLiteral("Fon_Entry")).text();
        });
}

StoreResult LoadRegions(ReferenceTables& tables, const QString& appFolder) {
    // Starts from a copy of row 0, or a default one if the table is empty, so the world view
    // survives when the vector is swapped in.
    std::vector<RegionEntry> regions{tables.regions.empty() ? RegionEntry{} : tables.regions[0]};
    QStringList leftOut;
    const QString path = DataFilePath(appFolder, QStringLiteral("slmdata.mdb"));
    try {
        const auto database = Database::open(path);
        const auto records = database->openRecordset(QStringLiteral("reg"));
        records->requireFields({QStringLiteral("Reg"), QStringLiteral("Reg_Name"),
                                QStringLiteral("Reg_FromLon"), QStringLiteral("Reg_FromLat"),
                                QStringLiteral("Reg_ToLon"), QStringLiteral("Reg_ToLat")});
        records->setIndex(QStringLiteral("sort"));
        const std::size_t count = CappedCount(*records);
        regions.reserve(count + 1);
        // The size includes row 0, hence "<=": with count 3 the loop runs at sizes 1, 2 and 3 and
        // stops at 4. Rows left out do not add to the size, so they use up none of the limit, and
        // eof ends the walk when there are any.
        for (records->moveFirst(); !records->eof() && regions.size() <= count;
             records->moveNext()) {
            RegionEntry region;
            region.code = records->field(QStringLiteral("Reg")).text();
            region.name = records->field(QStringLiteral("Reg_Name")).text();
            region.fromLon = records->field(QStringLiteral("Reg_FromLon")).toDouble();
            region.fromLat = records->field(QStringLiteral("Reg_FromLat")).toDouble();
            region.toLon = records->field(QStringLiteral("Reg_ToLon")).toDouble();
            region.toLat = records->field(QStringLiteral("Reg_ToLat")).toDouble();
            // Bounds that cannot make a view would hang or overflow the view's arithmetic
            // when chosen: such a row stays out of the menu.
            const QString problem = RegionBoundsProblem(region);
            if (problem.isEmpty()) {
                regions.push_back(region);
            } else {
                leftOut << QStringLiteral("Code = ") + region.code + QStringLiteral(" (") +
                               region.name + QStringLiteral("): ") + problem;
            }
        }
    } catch (const DataError& error) {
        return StoreResult::failure(StoreErrorMessage(error));
    }
    // Reached only when every read succeeded; after an error the previous regions stay.
    tables.regions = std::move(regions);
    StoreResult result;
    // Rows left out give a warning on an otherwise successful result, so start-up need not end
    // over them.
    if (!leftOut.isEmpty()) {
        result.warnings << QStringLiteral("These regions of table 'reg' in '") + path +
                               QStringLiteral(
                                   "' have unusable bounds and are left out of the "
                                   "Region menu:") +
                               NewLine + leftOut.join(NewLine);
    }
    return result;
}

StoreResult LoadFlightServices(ReferenceTables& tables, Databases& databases) {
    if (!databases.fsrv) {
        return StoreResult::failure(QStringLiteral("The flight services are not open.") + NewLine +
                                    NewLine + kAbortLine);
    }
    Recordset& records = *databases.fsrv;
    std::vector<FSrvEntry> services;
    UnusableKeys keys(records.file());
    try {
        // Moves the shared recordset to its first record, so whatever position it had before the
        // call is lost.
        records.setIndex(QStringLiteral("sort"));
        const std::size_t count = CappedCount(records);
        // Unlike an empty region table, an empty service table is a failure.
        if (count == 0) {
            return StoreResult::failure(
                QStringLiteral("No flightservices found. The program aborts."));
        }
        services.reserve(count);
        for (records.moveFirst(); !records.eof() && services.size() < count; records.moveNext()) {
            FSrvEntry service;
            service.code = records.field(QStringLiteral("FSrv")).text();
            service.displayText = records.field(QStringLiteral("FSrv_LiNr")).text() +
                                  QStringLiteral(" - ") +
                                  records.field(QStringLiteral("FSrv_Name")).text();
            service.show = false;
            service.rgb.red = records.field(QStringLiteral("FSrv_R")).toByte();
            service.rgb.green = records.field(QStringLiteral("FSrv_G")).toByte();
            service.rgb.blue = records.field(QStringLiteral("FSrv_B")).toByte();
            service.tick = true;
            // The service is not in the vector yet, so size() + 1 is its row number counted from 1
            // in index order; the first row is reported as 1.
            keys.check(records.table(),
                       QString::number(services.size() + 1) + QStringLiteral(" ('") +
                           service.displayText + QStringLiteral("')"),
                       records.field(QStringLiteral("FSrv")));
            services.push_back(service);
        }
    } catch (const DataError& error) {
        return StoreResult::failure(StoreErrorMessage(error));
    }
    // One unusable key rejects the whole list and leaves the previous services in place.
    if (keys.any()) return keys.result();
    tables.flightServices = std::move(services);
    return {};
}
