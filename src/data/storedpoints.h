#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>

class Database;
struct sqlite3_stmt;

// The stored Lon and Lat values of a map point table, record by record in stored order,
// straight from the file: one prepared statement stepped by column numbers, nothing kept.
// The map files hold millions of points; a recordset, which keeps every value of any table as
// a variant, reads them several times slower.
class StoredPoints {
  public:
    // Opens the table (its name compared without regard to case). Throws DataError when the
    // table does not exist or cannot be read. A table without the fields Lon and Lat has no
    // records.
    StoredPoints(Database& database, const QString& table);
    ~StoredPoints();
    StoredPoints(const StoredPoints&) = delete;
    StoredPoints& operator=(const StoredPoints&) = delete;

    // At least the number of records for a table written in one go (its highest row number),
    // kept within a sane bound: for reserving memory.
    std::size_t sizeHint() const { return sizeHint_; }

    // The next record's values, whole numbers as stored (a stored real is rounded half to
    // even; beyond the 32-bit range clamped). False at the end of the table, and at the first
    // record whose Lon or Lat is not a number (Null, text, a blob) or that cannot be read:
    // like a read failure, such a record ends the table.
    bool next(std::int32_t& lon, std::int32_t& lat);

    // For a table that must be there: throws DataError naming the file and the table when it
    // does not exist or lacks the field Lon or Lat. Reads no record.
    static void require(Database& database, const QString& table);

  private:
    void finish();
    sqlite3_stmt* statement_ = nullptr;
    std::size_t sizeHint_ = 0;
};
