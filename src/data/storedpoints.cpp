#include "data/storedpoints.h"

#include <algorithm>

#include "data/recordset.h"
#include "data/sqlitestatement.h"

namespace {

using sqlitestore::ErrorText;
using sqlitestore::QuoteIdentifier;
using sqlitestore::Statement;

// A damaged file may claim any row number; beyond this the vectors grow as they fill.
constexpr sqlite3_int64 kMaxSizeHint = 1 << 22;

// The stored names of the fields Lon and Lat, each empty when the table lacks it; matched as
// the recordset matches its fields.
struct PointFields {
    QString lon;
    QString lat;
};

PointFields FindPointFields(sqlite3* handle, const QString& file, const QString& table) {
    const QStringList names = sqlitestore::StoredFieldNames(handle, file, table);
    const auto find = [&names](const QString& wanted) {
        const int at = sqlitestore::FindFieldName(names, wanted);
        return at < 0 ? QString() : names[at];
    };
    return PointFields{find(QStringLiteral("Lon")), find(QStringLiteral("Lat"))};
}

// A value of the connection's current row. The connection is used by this thread alone, so
// the unguarded value that sqlite3_column_value gives is safe to read; one call per field
// instead of two (type, then value) is a good part of the read's time.
bool StoredWholeNumber(sqlite3_value* value, std::int32_t& number) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            number = std::int32_t(std::clamp<sqlite3_int64>(
                sqlite3_value_int64(value), std::numeric_limits<std::int32_t>::min(),
                std::numeric_limits<std::int32_t>::max()));
            return true;
        case SQLITE_FLOAT:
            // Rare in a map file; converted by the one rule of the store.
            number = FieldValue(QVariant(sqlite3_value_double(value))).toInt32();
            return true;
        default:
            return false;
    }
}

}  // namespace

StoredPoints::StoredPoints(Database& database, const QString& table) {
    sqlite3* handle = database.handle_;
    const QString& file = database.path_;
    const QString stored = sqlitestore::StoredTableName(handle, file, table);
    const PointFields fields = FindPointFields(handle, file, stored);
    if (fields.lon.isEmpty() || fields.lat.isEmpty()) return;

    const QString from = QStringLiteral(" FROM ") + QuoteIdentifier(stored);
    Statement last(handle, QStringLiteral("SELECT max(rowid)") + from);
    if (!last.ok() || last.step() != SQLITE_ROW) throw DataError(file, stored, ErrorText(handle));
    sizeHint_ = std::size_t(
        std::clamp<sqlite3_int64>(sqlite3_column_int64(last.get(), 0), 0, kMaxSizeHint));

    const QByteArray sql =
        (QStringLiteral("SELECT ") + QuoteIdentifier(fields.lon) + QStringLiteral(", ") +
         QuoteIdentifier(fields.lat) + from + QStringLiteral(" ORDER BY rowid"))
            .toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        finish();
        throw DataError(file, stored, ErrorText(handle));
    }
}

StoredPoints::~StoredPoints() { finish(); }

void StoredPoints::finish() {
    sqlite3_finalize(statement_);
    statement_ = nullptr;
}

bool StoredPoints::next(std::int32_t& lon, std::int32_t& lat) {
    if (!statement_) return false;
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW && StoredWholeNumber(sqlite3_column_value(statement_, 0), lon) &&
        StoredWholeNumber(sqlite3_column_value(statement_, 1), lat))
        return true;
    finish();
    return false;
}

void StoredPoints::require(Database& database, const QString& table) {
    const QString stored = sqlitestore::StoredTableName(database.handle_, database.path_, table);
    const PointFields fields = FindPointFields(database.handle_, database.path_, stored);
    QStringList missing;
    if (fields.lon.isEmpty()) missing << QStringLiteral("Lon");
    if (fields.lat.isEmpty()) missing << QStringLiteral("Lat");
    if (missing.isEmpty()) return;
    throw DataError(database.path_, stored, sqlitestore::MissingFieldsText(missing));
}
