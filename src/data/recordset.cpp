/*
 * Reads SQLite tables into memory column by column and walks them by position, in rowid order or
 * in the order of an index. Opening a recordset and choosing an index consult just the schema; the
 * first call that needs rows goes through Impl::require, which loads the table and then walks the
 * current index. Rowids tie the parts together: they are loaded in ascending order, so a rowid
 * from an index walk or a seek is found by binary search and turned into a row number, then into a
 * position. Moves change only that position, and field() maps it back to a row and wraps the cell
 * in a FieldValue for conversion. Failures of the store are thrown as DataError.
 */
#include "data/recordset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "data/sqlitestatement.h"

namespace {

using sqlitestore::ErrorText;
using sqlitestore::QuoteIdentifier;
using sqlitestore::Statement;

// Looks at the distance above the floor, so negatives follow the same rule: 2.5 gives 2, 3.5 gives
// 4, and -2.5 has floor -3, which is odd, so it gives -2. An infinity comes out unchanged.
double RoundHalfEven(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

// Clamps before the cast, because converting a double outside the range of T is undefined in C++.
// NaN has no place in the range and becomes 0; 1e12 as a 32-bit integer becomes 2147483647.
template <typename T>
T RoundToRange(double value, double low, double high) {
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfEven(value);
    return static_cast<T>(std::clamp(rounded, low, high));
}

// One stored value in 16 bytes; text and blobs live in the column's side vectors.
struct Cell {
    enum Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
    Kind kind = Null;
    // kind tells which member is valid. Text and Blob share slot, which counts within texts or
    // blobs respectively.
    union {
        sqlite3_int64 integer;
        double real;
        std::uint32_t slot;
    };
    Cell() : integer(0) {}
};

// cells has one entry per row, while texts and blobs hold just the values of their kind, so a slot
// is not a row number. Rows Null, "A", 5, "B" give texts {"A", "B"}, with slot 0 in row 1 and slot
// 1 in row 3.
struct Column {
    std::vector<Cell> cells;
    std::vector<QString> texts;
    std::vector<QByteArray> blobs;

    QVariant value(std::size_t row) const {
        const Cell& cell = cells[row];
        switch (cell.kind) {
            case Cell::Integer:
                // The qlonglong type matters later: FieldValue::toInt32 recognises stored integers
                // by it.
                return QVariant(static_cast<qlonglong>(cell.integer));
            case Cell::Real:
                return QVariant(cell.real);
            case Cell::Text:
                return QVariant(texts[cell.slot]);
            case Cell::Blob:
                return QVariant(blobs[cell.slot]);
            case Cell::Null:
                break;
        }
        return QVariant();
    }
};

// The record order of one index and the statement that seeks in it. The order is walked
// when first needed.
struct IndexOrder {
    QString walk;  // the query of every rowid in index order
    bool built = false;
    // order and position are inverses of each other. Stored keys C, A, B give order {1, 2, 0} and
    // position {2, 0, 1}.
    std::vector<std::uint32_t> order;     // position -> row
    std::vector<std::uint32_t> position;  // row -> position
    Statement seek;
};

}  // namespace

namespace {

QString DescribeFailure(const QString& file, const QString& table, const QString& detail) {
    QString text = QStringLiteral("The data file '") + file + QStringLiteral("' cannot be read");
    if (!table.isEmpty()) text += QStringLiteral(" (table '") + table + QStringLiteral("')");
    return text + QStringLiteral(": ") + detail;
}

}  // namespace

// what() carries the whole message as UTF-8, while the parts are kept so that describe can build
// the same text again as a QString.
DataError::DataError(const QString& file, const QString& table, const QString& detail)
    : std::runtime_error(DescribeFailure(file, table, detail).toStdString()),
      file_(file),
      table_(table),
      detail_(detail) {}

QString DataError::describe() const { return DescribeFailure(file_, table_, detail_); }

QString FieldValue::text() const {
    if (isNull()) return QString();
    return value_.toString();
}

std::optional<double> FieldValue::number() const {
    // Blobs are turned away here because QVariant would otherwise try to parse their bytes as a
    // number.
    if (isNull() || isBlob()) return std::nullopt;
    if (value_.typeId() != QMetaType::QString) return value_.toDouble();
    bool ok = false;
    const double parsed = value_.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(parsed) : std::nullopt;
}

double FieldValue::toDouble() const {
    if (isNull()) return 0.0;
    if (value_.typeId() == QMetaType::QString) {
        bool ok = false;
        const double number = value_.toString().trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    }
    return value_.toDouble();
}

float FieldValue::toFloat() const { return static_cast<float>(toDouble()); }

std::int32_t FieldValue::toInt32() const {
    // Stored integers are clamped as 64-bit values and never pass through a double. 3000000000
    // becomes 2147483647 instead of wrapping to a negative number.
    if (value_.typeId() == QMetaType::LongLong) {
        return static_cast<std::int32_t>(
            std::clamp<qlonglong>(value_.toLongLong(), std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()));
    }
    return RoundToRange<std::int32_t>(toDouble(), std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
}

// Rounding happens once, in toInt32; the second clamp then works on an integer, so 40000.5 becomes
// 40000 and then 32767.
std::int16_t FieldValue::toInt16() const {
    return static_cast<std::int16_t>(
        std::clamp<std::int32_t>(toInt32(), std::numeric_limits<std::int16_t>::min(),
                                 std::numeric_limits<std::int16_t>::max()));
}

// Goes through toInt32 as well: -5 gives 0 and 300 gives 255.
std::uint8_t FieldValue::toByte() const {
    return static_cast<std::uint8_t>(std::clamp<std::int32_t>(toInt32(), 0, 255));
}

// Finds the table without regard to ASCII letter case and returns the spelling of the schema,
// which the later queries and error messages then use.
QString sqlitestore::StoredTableName(sqlite3* handle, const QString& file, const QString& table) {
    Statement lookup(handle, QStringLiteral("SELECT name FROM sqlite_master"
                                            " WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    if (!lookup.ok()) throw DataError(file, table, ErrorText(handle));
    lookup.bindText(1, table);
    const int found = lookup.step();
    // SQLITE_DONE means the query ran and found nothing; other codes are real failures, reported
    // with SQLite's own text.
    if (found != SQLITE_ROW) {
        throw DataError(
            file, table,
            found == SQLITE_DONE ? QStringLiteral("the table does not exist") : ErrorText(handle));
    }
    return lookup.columnText(0);
}

QStringList sqlitestore::StoredFieldNames(sqlite3* handle, const QString& file,
                                          const QString& table) {
    Statement info(handle, QStringLiteral("SELECT name FROM pragma_table_info(?1) ORDER BY cid"));
    if (!info.ok()) throw DataError(file, table, ErrorText(handle));
    info.bindText(1, table);
    QStringList names;
    int rc;
    while ((rc = info.step()) == SQLITE_ROW) names << info.columnText(0);
    // The loop also ends on an error, and without this check a partial list would pass for the
    // full one.
    if (rc != SQLITE_DONE) throw DataError(file, table, ErrorText(handle));
    return names;
}

// An exact match anywhere in the list beats an earlier one that differs in letter case; without an
// exact match the first case-insensitive one counts.
int sqlitestore::FindFieldName(const QStringList& names, const QString& name) {
    const qsizetype exact = names.indexOf(name);
    if (exact >= 0) return static_cast<int>(exact);
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

// The quotes around %1 close the outer ends of the joined list: AP and AP_Lon give "the fields
// 'AP', 'AP_Lon' do not exist".
QString sqlitestore::MissingFieldsText(const QStringList& missing) {
    return (missing.size() == 1 ? QStringLiteral("the field '%1' does not exist")
                                : QStringLiteral("the fields '%1' do not exist"))
        .arg(missing.join(QStringLiteral("', '")));
}

// ---- Database ----

Database::Database(QString path, sqlite3* handle) : path_(std::move(path)), handle_(handle) {}

Database::~Database() {
    // Statements still held by a recordset keep the connection alive until they finalize.
    sqlite3_close_v2(handle_);
}

std::unique_ptr<Database> Database::open(const QString& path, ConnectionLocking locking) {
    // A relative name beginning with "file:" would be taken for a URI.
    QString name = path;
    if (name.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        name.prepend(QStringLiteral("./"));

    sqlite3* handle = nullptr;
    const int flags =
        SQLITE_OPEN_READONLY |
        (locking == ConnectionLocking::None ? SQLITE_OPEN_NOMUTEX : SQLITE_OPEN_FULLMUTEX);
    const int rc = sqlite3_open_v2(name.toUtf8().constData(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually provides a handle even when opening fails. It holds the error text, so
        // that is copied before the handle is closed; without a handle, memory ran out.
        const QString detail = handle ? ErrorText(handle) : QStringLiteral("out of memory");
        sqlite3_close_v2(handle);
        throw DataError(path, QString(), detail);
    }
    // From here the Database owns the handle, so a throw from the probe below closes it. The
    // constructor is private, which rules out std::make_unique.
    std::unique_ptr<Database> database(new Database(path, handle));

    // The file is only read on first use; reading the schema now tells a file that is not a
    // database (or is damaged in its first page) before anyone relies on it.
    Statement probe(handle, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    if (!probe.ok() || probe.step() != SQLITE_ROW)
        throw DataError(path, QString(), ErrorText(handle));
    return database;
}

// A query that fails counts as "no table" here; this method does not throw for it.
bool Database::hasTable(const QString& table) const {
    Statement query(handle_, QStringLiteral("SELECT name FROM sqlite_master"
                                            " WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    if (!query.ok()) return false;
    query.bindText(1, table);
    return query.step() == SQLITE_ROW;
}

std::unique_ptr<Recordset> Database::openRecordset(const QString& table) {
    return std::unique_ptr<Recordset>(new Recordset(*this, table));
}

// ---- Recordset ----

struct Recordset::Impl {
    sqlite3* handle = nullptr;
    QString file;
    QString table;
    QStringList fieldNames;
    // Set only after a complete read, so a failed one is tried again on the next use.
    bool loaded = false;                // the rows below are read
    std::vector<Column> columns;        // one per field name
    std::vector<sqlite3_int64> rowids;  // ascending: row i holds rowids[i]
    std::size_t rows = 0;
    std::map<QString, IndexOrder> indexes;  // by lower-case index name
    // Points into indexes; std::map never moves its nodes, so the pointer survives later
    // insertions.
    IndexOrder* current = nullptr;          // nullptr: stored order
    // Runs from 0 to rows, where rows means past the last record.
    std::size_t pos = 0;                    // position in the current order
    // A separate flag, since the unsigned pos has no value for the place before record 0.
    bool beforeFirst = false;

    DataError error(const QString& detail) const { return DataError(file, table, detail); }
    // Needs position < rows and, with an index set, a built order; field() sees to both before
    // calling.
    std::size_t rowAt(std::size_t position) const {
        return current ? current->order[position] : position;
    }
    // The rows, and the order of the current index, are read on first use: a table whose
    // records come from elsewhere (a cache) is never read.
    void require() {
        // The rows must come first: walkIndex looks its rowids up in rowids and sizes its vectors
        // by rows.
        if (!loaded) readRows();
        if (current && !current->built) walkIndex(*current);
    }
    void readRows();
    void walkIndex(IndexOrder& index);
};

void Recordset::Impl::readRows() {
    QString sql = QStringLiteral("SELECT rowid");
    for (const QString& name : fieldNames) sql += QStringLiteral(", ") + QuoteIdentifier(name);
    // The ascending rowid order is what the binary searches in walkIndex and seek depend on.
    sql += QStringLiteral(" FROM ") + QuoteIdentifier(table) + QStringLiteral(" ORDER BY rowid");
    Statement read(handle, sql);
    if (!read.ok()) throw error(ErrorText(handle));
    columns.assign(std::size_t(fieldNames.size()), Column{});
    int rc;
    sqlite3_stmt* stmt = read.get();
    const int columnCount = static_cast<int>(columns.size());
    while ((rc = read.step()) == SQLITE_ROW) {
        rowids.push_back(sqlite3_column_int64(stmt, 0));
        for (int c = 0; c < columnCount; ++c) {
            Column& column = columns[c];
            Cell cell;
            // SQLite stores a type with each value, not just with the column, so it is asked for
            // every cell. Column 0 of the result is the rowid, hence c + 1.
            switch (sqlite3_column_type(stmt, c + 1)) {
                case SQLITE_INTEGER:
                    cell.kind = Cell::Integer;
                    cell.integer = sqlite3_column_int64(stmt, c + 1);
                    break;
                case SQLITE_FLOAT:
                    cell.kind = Cell::Real;
                    cell.real = sqlite3_column_double(stmt, c + 1);
                    break;
                case SQLITE_TEXT:
                    cell.kind = Cell::Text;
                    cell.slot = static_cast<std::uint32_t>(column.texts.size());
                    column.texts.push_back(read.columnText(c + 1));
                    break;
                case SQLITE_BLOB: {
                    cell.kind = Cell::Blob;
                    cell.slot = static_cast<std::uint32_t>(column.blobs.size());
                    // The pointer is valid only until the statement moves on, so the bytes are
                    // copied into a QByteArray at once. An empty blob comes back as a null pointer
                    // with length 0.
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, c + 1));
                    column.blobs.emplace_back(bytes, sqlite3_column_bytes(stmt, c + 1));
                    break;
                }
                // SQL NULL lands here and keeps the cell's default kind.
                default:
                    break;
            }
            // Pushed for NULL as well, so that cells[i] in every column belongs to rowids[i].
            column.cells.push_back(cell);
        }
    }
    // Rows, positions and slots are stored in 32 bits, which sets the upper limit on the row
    // count.
    if (rc != SQLITE_DONE || rowids.size() > std::numeric_limits<std::uint32_t>::max()) {
        const QString detail =
            rc != SQLITE_DONE ? ErrorText(handle) : QStringLiteral("the table is too large");
        // Drops the partial rows, because a later attempt appends to rowids and would otherwise
        // count them twice.
        columns.assign(std::size_t(fieldNames.size()), Column{});
        rowids.clear();
        throw error(detail);
    }
    rows = rowids.size();
    loaded = true;
}

// Runs the index's query and translates each rowid into a row number. The vectors are reset first,
// so a walk that failed halfway can simply be repeated.
void Recordset::Impl::walkIndex(IndexOrder& index) {
    index.order.clear();
    index.order.reserve(rows);
    index.position.assign(rows, 0);
    Statement walk(handle, index.walk);
    if (!walk.ok()) throw error(ErrorText(handle));
    int rc;
    while ((rc = walk.step()) == SQLITE_ROW) {
        const sqlite3_int64 rowid = sqlite3_column_int64(walk.get(), 0);
        // rowids is sorted, so each lookup is a binary search; a rowid it does not hold means
        // index and loaded table disagree.
        const auto it = std::lower_bound(rowids.begin(), rowids.end(), rowid);
        if (it == rowids.end() || *it != rowid)
            throw error(QStringLiteral("the index does not match the table"));
        const auto row = static_cast<std::uint32_t>(it - rowids.begin());
        // Before the push, the size of order is exactly the position this row is about to take.
        index.position[row] = static_cast<std::uint32_t>(index.order.size());
        index.order.push_back(row);
    }
    if (rc != SQLITE_DONE) throw error(ErrorText(handle));
    // A shorter walk would leave rows without a position of their own, still at the initial 0, and
    // a seek would land on the wrong record.
    if (index.order.size() != rows)
        throw error(QStringLiteral("the index does not match the table"));
    // Set last, so that an order left incomplete by a throw is never used.
    index.built = true;
}

Recordset::Recordset(Database& database, QString table) : impl_(std::make_unique<Impl>()) {
    Impl& d = *impl_;
    d.handle = database.handle_;
    d.file = database.path_;
    // The schema's spelling is settled first, since the field lookup and the later queries are
    // built on it.
    table_ = sqlitestore::StoredTableName(d.handle, d.file, table);
    d.table = table_;
    d.fieldNames = sqlitestore::StoredFieldNames(d.handle, d.file, table_);
}

Recordset::~Recordset() = default;

const QString& Recordset::file() const { return impl_->file; }

// Prepares the walk query and the seek statement but leaves the walk itself to require. The
// current order changes only at the end, so a throw leaves the former order and position in place.
void Recordset::setIndex(const QString& indexName) {
    Impl& d = *impl_;
    // The key is the name as the caller gave it, in lower case, so the short and the prefixed form
    // of one index get an entry each.
    const QString cacheKey = indexName.toLower();
    auto cached = d.indexes.find(cacheKey);
    if (cached != d.indexes.end()) {
        d.current = &cached->second;
        moveFirst();
        return;
    }

    // For table "flit", "fsrv" matches an index "fsrv" or "flit_fsrv". The ORDER BY puts the
    // literal name first when both exist.
    Statement lookup(d.handle, QStringLiteral("SELECT name FROM pragma_index_list(?1)"
                                              " WHERE name = ?2 COLLATE NOCASE"
                                              " OR name = (?1 || '_' || ?2) COLLATE NOCASE"
                                              " ORDER BY name = ?2 COLLATE NOCASE DESC LIMIT 1"));
    if (!lookup.ok()) throw d.error(ErrorText(d.handle));
    lookup.bindText(1, table_);
    lookup.bindText(2, indexName);
    const int found = lookup.step();
    if (found != SQLITE_ROW) {
        throw d.error(found == SQLITE_DONE
                          ? QStringLiteral("the index '%1' does not exist").arg(indexName)
                          : ErrorText(d.handle));
    }
    const QString storedName = lookup.columnText(0);

    // The index's own definition is turned back into ORDER BY terms, so that the walk sorts by the
    // same columns, collations and directions. key = 1 leaves out the auxiliary columns SQLite
    // adds to find the row.
    Statement keys(d.handle,
                   QStringLiteral("SELECT cid, name, \"desc\", coll FROM"
                                  " pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"));
    if (!keys.ok()) throw d.error(ErrorText(d.handle));
    keys.bindText(1, storedName);
    QStringList terms;
    QString leadingKey;  // the first term without its direction, for the seek
    int rc;
    while ((rc = keys.step()) == SQLITE_ROW) {
        const int cid = sqlite3_column_int(keys.get(), 0);
        if (cid == -2) {
            throw d.error(
                QStringLiteral("the index '%1' is built on an expression").arg(indexName));
        }
        QString term = cid == -1 ? QStringLiteral("rowid") : QuoteIdentifier(keys.columnText(1));
        const QString collation = keys.columnText(3);
        if (!collation.isEmpty()) term += QStringLiteral(" COLLATE ") + QuoteIdentifier(collation);
        // Taken before DESC is added, because the direction is not valid inside the WHERE clause
        // of the seek.
        if (terms.isEmpty()) leadingKey = term;
        if (sqlite3_column_int(keys.get(), 2) != 0) term += QStringLiteral(" DESC");
        terms << term;
    }
    if (rc != SQLITE_DONE || terms.isEmpty()) throw d.error(ErrorText(d.handle));

    // Equal keys follow the stored order, so "the first of two equal codes" is the first stored.
    const QString orderBy =
        QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", ")) + QStringLiteral(", rowid");
    const QString from = QStringLiteral(" FROM ") + QuoteIdentifier(table_);

    IndexOrder index;
    index.walk = QStringLiteral("SELECT rowid") + from + orderBy;
    // The leading term already carries the index's collation, so "=" matches as the index does.
    index.seek = Statement(
        d.handle, QStringLiteral("SELECT rowid") + from + QStringLiteral(" WHERE ") + leadingKey +
                      QStringLiteral(" = ?1") + orderBy + QStringLiteral(" LIMIT 1"));
    if (!index.seek.ok()) throw d.error(ErrorText(d.handle));

    auto inserted = d.indexes.emplace(cacheKey, std::move(index));
    d.current = &inserted.first->second;
    moveFirst();
}

void Recordset::clearIndex() {
    impl_->current = nullptr;
    moveFirst();
}

// Lets SQLite find the rowid, then turns it into a position so that moves carry on in index order.
// With stored keys C, A, B and rowids 1, 2, 3, seeking "B" gives rowid 3, row 2, position 1, and
// moveNext then reaches C.
void Recordset::seek(const QVariant& key) {
    Impl& d = *impl_;
    if (!d.current) throw d.error(QStringLiteral("a seek needs an index"));
    // Makes sure that rowids and the index's position table are filled before the result is looked
    // up in them.
    d.require();
    Statement& query = d.current->seek;
    // SQLite refuses to bind a parameter on a statement that is still in the middle of a run.
    query.reset();
    query.bind(1, key);
    const int rc = query.step();
    if (rc == SQLITE_ROW) {
        // Read before the reset, which discards the current row.
        const sqlite3_int64 rowid = sqlite3_column_int64(query.get(), 0);
        query.reset();
        const auto it = std::lower_bound(d.rowids.begin(), d.rowids.end(), rowid);
        if (it != d.rowids.end() && *it == rowid) {
            d.pos = d.current->position[it - d.rowids.begin()];
            d.beforeFirst = false;
            noMatch_ = false;
            return;
        }
    } else {
        query.reset();
        if (rc != SQLITE_DONE) throw d.error(ErrorText(d.handle));
    }
    // Also reached when SQLite finds a rowid that the loaded rows do not hold. Only seek writes
    // noMatch_, so moves and a change of index leave the last answer standing.
    noMatch_ = true;
    d.pos = d.rows;
    d.beforeFirst = false;
}

// Reads nothing from the file, which lets setIndex and clearIndex stay cheap; in an empty table
// position 0 is already the end.
void Recordset::moveFirst() {
    impl_->pos = 0;
    impl_->beforeFirst = false;
}

void Recordset::moveNext() {
    Impl& d = *impl_;
    // rows is 0 until the table is loaded, so without this a move on a fresh recordset would be
    // lost.
    d.require();
    if (d.beforeFirst) {
        d.beforeFirst = false;
        d.pos = 0;
    } else if (d.pos < d.rows) {
        ++d.pos;
    }
}

// Needs no rows: from the end, pos equals rows and one step back is the last record, while from
// position 0 only the flag changes.
void Recordset::movePrevious() {
    Impl& d = *impl_;
    if (d.beforeFirst) return;
    if (d.pos == 0) {
        d.beforeFirst = true;
    } else {
        --d.pos;
    }
}

// May be the call that loads the table, so it can throw DataError in spite of being const. An
// empty table is at both ends at once, wherever the moves have left it.
bool Recordset::eof() const {
    impl_->require();
    return impl_->rows == 0 || (!impl_->beforeFirst && impl_->pos >= impl_->rows);
}

bool Recordset::bof() const {
    impl_->require();
    return impl_->rows == 0 || impl_->beforeFirst;
}

std::size_t Recordset::recordCount() const {
    impl_->require();
    return impl_->rows;
}

int Recordset::fieldIndex(const QString& name) const {
    return sqlitestore::FindFieldName(impl_->fieldNames, name);
}

bool Recordset::hasField(const QString& name) const { return fieldIndex(name) >= 0; }

// Searches the field names on every call, so loops do better to ask fieldIndex once and use the
// overload by position.
FieldValue Recordset::field(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0) throw impl_->error(QStringLiteral("the field '%1' does not exist").arg(name));
    return field(index);
}

FieldValue Recordset::field(int index) const {
    const Impl& d = *impl_;
    if (index < 0 || index >= static_cast<int>(d.fieldNames.size()))
        throw d.error(QStringLiteral("no field number %1").arg(index));
    // These two calls also load the rows and the index order through require; columns and rowAt
    // must not be touched before them.
    if (bof() || eof()) throw d.error(QStringLiteral("there is no current record"));
    return FieldValue(d.columns[index].value(d.rowAt(d.pos)));
}

// Checks the names against the schema without reading a row, and gathers them all so that one
// message lists every missing field.
void Recordset::requireFields(const QStringList& names) const {
    QStringList missing;
    for (const QString& name : names) {
        if (!hasField(name)) missing << name;
    }
    if (missing.isEmpty()) return;
    throw impl_->error(sqlitestore::MissingFieldsText(missing));
}
