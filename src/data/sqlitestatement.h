#pragma once

// The SQLite pieces shared by the store's readers; only src/data includes this.

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <limits>
#include <utility>

namespace sqlitestore {

// Identifiers reach SQL text only after they were read back from the database itself; this
// quotes them so that any stored name stays one identifier.
inline QString QuoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

inline QString ErrorText(sqlite3* handle) { return QString::fromUtf8(sqlite3_errmsg(handle)); }

// A prepared statement that finalizes itself.
class Statement {
  public:
    Statement() = default;
    Statement(sqlite3* handle, const QString& sql) {
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), static_cast<int>(text.size()), &stmt_,
                               nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        std::swap(stmt_, other.stmt_);
        return *this;
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    void bindText(int slot, const QString& value) {
        const QByteArray text = value.toUtf8();
        sqlite3_bind_text(stmt_, slot, text.constData(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    void bind(int slot, const QVariant& value) {
        if (!value.isValid() || value.isNull()) {
            sqlite3_bind_null(stmt_, slot);
            return;
        }
        switch (value.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
            case QMetaType::Long:
            case QMetaType::LongLong:
                sqlite3_bind_int64(stmt_, slot, value.toLongLong());
                return;
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                if (value.toULongLong() <= std::numeric_limits<sqlite3_int64>::max()) {
                    sqlite3_bind_int64(stmt_, slot, value.toLongLong());
                    return;
                }
                sqlite3_bind_double(stmt_, slot, value.toDouble());
                return;
            case QMetaType::Float:
            case QMetaType::Double:
                sqlite3_bind_double(stmt_, slot, value.toDouble());
                return;
            default:
                bindText(slot, value.toString());
        }
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(stmt_); }
    void reset() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    QString columnText(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)) : QString();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};

// The name of a table as the file stores it, looked up without regard to case. Throws
// DataError (file, table) when there is no such table or the schema cannot be read.
QString StoredTableName(sqlite3* handle, const QString& file, const QString& table);

// The names of the fields of a table (as stored) in their stored order. Throws DataError
// (file, table) when the schema cannot be read.
QStringList StoredFieldNames(sqlite3* handle, const QString& file, const QString& table);

// The position of a field among the stored names: a name that matches exactly wins over one
// that differs in case. -1 when there is none.
int FindFieldName(const QStringList& names, const QString& name);

// The detail of a DataError for fields a table lacks (at least one).
QString MissingFieldsText(const QStringList& missing);

}  // namespace sqlitestore
