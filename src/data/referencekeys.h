#pragma once

#include <QString>
#include <QStringList>

class FieldValue;
struct StoreResult;

// The settings keys that rows of the reference tables bring (Col_Entry, Fon_Entry, the
// flight-service code) must be usable as keys of the settings file: a row whose key cannot be
// stored would otherwise end start-up with a settings write error that names neither the data
// file nor the row. Collects the rows of one data file whose key is unusable.
class UnusableKeys {
  public:
    explicit UnusableKeys(QString file) : file_(std::move(file)) {}

    // Notes the row (named for the message, e.g. "'COAST'") when its key is unusable.
    void check(const QString& table, const QString& row, const FieldValue& key);

    bool any() const { return !rows_.isEmpty(); }
    // A failure naming the data file and every noted table and row; success when none.
    StoreResult result() const;

  private:
    QString file_;
    QStringList rows_;
};
