#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

struct sqlite3;

// Read-only access to the program's data files (SQLite 3 databases) through the few
// recordset operations the program relies on: a table in the order of a named index,
// an exact-match seek on the index's leading field, ordered moves and fields by name.
//
// A recordset reads its table into memory on first use (a move, a field, the record count),
// so walking and moving never touch the file again; a seek asks the database's own index.
// Opening it and setting an index only read the schema: a missing table, field or index is
// still found at once, while a table whose records come from elsewhere is never read.
//
// Index names are those of the data files; since SQLite keeps table and index names in one
// namespace per file, an index that would clash with a table (index "fsrv" of table "flit")
// is stored as "<table>_<index>" ("flit_fsrv"), and setIndex accepts either form.
//
// Text keys compare exactly as the index compares them (case-sensitive unless the index
// declares another collation): the data files are written by one tool in one letter case.

// Raised for any failure of the store: a file that is not a database, a missing table,
// index or field, a damaged file. Carries the file and table so the message can name them.
class DataError : public std::runtime_error {
  public:
    DataError(const QString& file, const QString& table, const QString& detail);
    const QString& file() const { return file_; }
    const QString& table() const { return table_; }
    const QString& detail() const { return detail_; }
    // "The data file '<file>' cannot be read (table '<table>'): <detail>" for a message box.
    QString describe() const;

  private:
    QString file_;
    QString table_;
    QString detail_;
};

// One field value as read: Null is distinct from the empty text. Numeric conversions of
// Null or of text without a number give 0.
class FieldValue {
  public:
    FieldValue() = default;
    explicit FieldValue(QVariant value) : value_(std::move(value)) {}

    bool isNull() const { return !value_.isValid() || value_.isNull(); }
    bool isBlob() const { return value_.typeId() == QMetaType::QByteArray; }
    QString text() const;  // Null gives ""
    // The value as a number: nullopt for Null, a blob or a text that holds no number.
    std::optional<double> number() const;
    float toFloat() const;  // 32-bit float
    double toDouble() const;
    std::int32_t toInt32() const;  // rounded, halves to even, clamped to the type's range
    std::int16_t toInt16() const;  // rounded, halves to even, clamped to the type's range
    std::uint8_t toByte() const;   // rounded, halves to even, clamped to 0..255

  private:
    QVariant value_;
};

class Recordset;

// Whether SQLite guards every call on a connection with a lock of its own. The program uses
// each connection from one thread at a time (a worker thread opens its own), so it goes
// without; PerCall is SQLite's default, for a connection shared by threads.
enum class ConnectionLocking { None, PerCall };

class Database {
  public:
    // Opens the file read-only; throws DataError when it is missing or not a database.
    static std::unique_ptr<Database> open(const QString& path,
                                          ConnectionLocking locking = ConnectionLocking::None);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    bool hasTable(const QString& table) const;
    // A table recordset in stored order, on its first record. Throws DataError when the
    // table does not exist or cannot be read. The recordset must not outlive the database.
    std::unique_ptr<Recordset> openRecordset(const QString& table);

  private:
    Database(QString path, sqlite3* handle);
    QString path_;
    sqlite3* handle_ = nullptr;
    friend class Recordset;
    friend class StoredPoints;
};

class Recordset {
  public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    const QString& table() const { return table_; }
    const QString& file() const;

    // Orders the records by the named index and moves to the first. Throws DataError when
    // the table has no such index. Equal keys keep their stored order.
    void setIndex(const QString& indexName);
    // Back to stored order, on the first record.
    void clearIndex();
    // Positions on the first record, in index order, whose leading index field equals key;
    // noMatch() tells. Without a match the recordset is at its end. Throws DataError when
    // no index is set.
    void seek(const QVariant& key);
    bool noMatch() const { return noMatch_; }

    // Moves never fail: moving past either end leaves the recordset at that end.
    void moveFirst();
    void moveNext();
    void movePrevious();
    bool eof() const;  // past the last record (also when empty)
    bool bof() const;  // before the first record (also when empty)
    std::size_t recordCount() const;

    // The current record's field; throws DataError for an unknown field or when there is
    // no current record. Field names compare without regard to case.
    FieldValue field(const QString& name) const;
    bool hasField(const QString& name) const;
    // For tight loops: the position of a field (-1 when unknown) and the field by position.
    int fieldIndex(const QString& name) const;
    FieldValue field(int index) const;
    // Throws DataError naming every field of the list the table lacks.
    void requireFields(const QStringList& names) const;

  private:
    friend class Database;
    Recordset(Database& database, QString table);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString table_;
    bool noMatch_ = false;
};
