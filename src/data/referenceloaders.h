#pragma once

#include <QString>

#include "data/databases.h"
#include "data/referencetables.h"

// The four loaders of the reference tables. Each reports failure as a value with the full
// message text; the caller shows it (error icon, title "Skyloom") and ends start-up.
// appFolder ends with "/". A failure of the store itself (file, table, index or field)
// comes back the same way, naming the file and table.

// The nine colour codes of ColorTable from table col (index colcode) of slmdata.mdb.
StoreResult LoadColors(ReferenceTables& tables, const QString& appFolder);
// LORES and HIRES of FontTable from table fon (index foncode) of slmdata.mdb.
StoreResult LoadFonts(ReferenceTables& tables, const QString& appFolder);
// Rows 1.. of RegionTable from table reg (index sort) of slmdata.mdb; row 0 is kept as it
// is. An empty table is no failure. At most 32,767 regions are taken (the count is 16-bit).
// Rows whose bounds cannot make a view (RegionBoundsProblem) are left out, and one warning
// names them all.
StoreResult LoadRegions(ReferenceTables& tables, const QString& appFolder);
// FSrvList from the long-lived fsrv recordset (index sort), which stays open on that index.
// At most 32,767 services are taken; colour components are clamped to 0..255.
StoreResult LoadFlightServices(ReferenceTables& tables, Databases& databases);

// Largest RegionCount and FSrvCount (16-bit signed counts).
inline constexpr int kMaxReferenceRows = 32767;
