/*
 * Gathers the rows whose settings key cannot be stored, one message line per row in the order they
 * are checked, and turns them into a single failure at the end.
 */
#include "data/referencekeys.h"

#include "data/databases.h"
#include "settings/profilefile.h"
#include "settings/settings.h"

void UnusableKeys::check(const QString& table, const QString& row, const FieldValue& key) {
    if (!key.isNull() && IsUsableProfileKey(key.text())) return;
    // Null and an empty key both have the text "", so Null is spelled out without quotes to tell
    // them apart.
    const QString keyText =
        key.isNull() ? QStringLiteral("Null") : QStringLiteral("'") + key.text() + u'\'';
    rows_ << QStringLiteral("Table '") + table + QStringLiteral("', row ") + row +
                 QStringLiteral(": key ") + keyText;
}

StoreResult UnusableKeys::result() const {
    if (rows_.isEmpty()) return {};
    return StoreResult::failure(QStringLiteral("The data file '") + file_ +
                                QStringLiteral("' has settings keys that cannot be used:") +
                                NewLine + rows_.join(NewLine) + NewLine + NewLine +
                                QStringLiteral("The program aborts."));
}
