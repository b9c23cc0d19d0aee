#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;

// Read-only access to the program's data files (SQLite 3 databases) through the few
// recordset operations the program relies on: a table in the order of a named index,
// an exact-match seek on the index's leading field, ordered moves and fields by name.

// Raised for any failure of the store: a file that is not a database, a missing table,
// index or field, a damaged file. Carries the file and table so the message can name them.
class DataError : public std::runtime_error {
public:
    DataError(const QString& file, const QString& table, const QString& detail);
    const QString& file() const { return file_; }
    const QString& table() const { return table_; }
    const QString& detail() const { return detail_; }
    // "…" text for a message box, naming file and table.
    QString describe() const;

private:
    QString file_;
    QString table_;
    QString detail_;
};

// One field value as read: Null is distinct from the empty text.
class FieldValue {
public:
    FieldValue() = default;
    explicit FieldValue(QVariant value) : value_(std::move(value)) {}

    bool isNull() const { return !value_.isValid() || value_.isNull(); }
    QString text() const;           // Null gives ""
    float toFloat() const;          // 32-bit float
    double toDouble() const;
    std::int32_t toInt32() const;   // rounded, halves to even
    std::int16_t toInt16() const;   // rounded, halves to even
    std::uint8_t toByte() const;    // rounded, clamped to 0..255
    const QVariant& variant() const { return value_; }

private:
    QVariant value_;
};

class Recordset;

class Database {
public:
    // Opens the file read-only; throws DataError when it is missing or not a database.
    static std::unique_ptr<Database> open(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    bool hasTable(const QString& table) const;
    // A table recordset in stored order, on its first record. Throws DataError when the
    // table does not exist.
    std::unique_ptr<Recordset> openRecordset(const QString& table);

private:
    Database(QString path, sqlite3* handle);
    QString path_;
    sqlite3* handle_ = nullptr;
    friend class Recordset;
};

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    const QString& table() const { return table_; }

    // Orders the records by the named index and moves to the first. Throws DataError when
    // the table has no such index.
    void setIndex(const QString& indexName);
    // Positions on the first record whose leading index field equals key; noMatch() tells.
    void seek(const QVariant& key);
    bool noMatch() const { return noMatch_; }

    void moveFirst();
    void moveNext();
    void movePrevious();
    bool eof() const;
    bool bof() const;
    std::size_t recordCount() const;

    // The current record's field; throws DataError for an unknown field or when there is
    // no current record.
    FieldValue field(const QString& name) const;
    bool hasField(const QString& name) const;

private:
    friend class Database;
    Recordset(Database& database, QString table);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString table_;
    bool noMatch_ = false;
};
