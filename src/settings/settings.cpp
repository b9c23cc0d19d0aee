#include "settings/settings.h"

#include "platform/platform.h"
#include "settings/profilestore.h"

namespace {

// The window system's read returns this marker for a missing key; a value stored as this
// one character therefore reads as missing too.
const QString kMissingMarker = QString(QChar(0xFF));

// A settings file that is no regular file or is too large is used as one without keys that
// cannot be written; the user is told why once, when it is first met.
void reportProblem(const QString& file, ProfileProblem problem) {
    QString reason;
    QString consequence = QStringLiteral("Its settings can be neither read nor saved.");
    switch (problem) {
        case ProfileProblem::None:
            return;
        case ProfileProblem::NotRegularFile:
            reason = QStringLiteral("' is not a regular file.");
            break;
        case ProfileProblem::TooLarge:
            reason = QStringLiteral("' is larger than ") +
                     QString::number(kMaxProfileFileSize / (1024 * 1024)) + QStringLiteral(" MB.");
            break;
        case ProfileProblem::CannotCreate:
            reason = QStringLiteral("' cannot be made: its folder is missing or read-only.");
            consequence = QStringLiteral("Its settings cannot be saved.");
            break;
    }
    showMessage(QStringLiteral("The file '") + file + reason + NewLine + consequence,
                MessageIcon::Exclamation);
}

QString entryText(const IniEntry& entry) {
    return QStringLiteral("Section = '") + entry.section + QStringLiteral("', ") +
           QStringLiteral("Entry = '") + entry.key + QStringLiteral("', ") +
           QStringLiteral("Value = '") + entry.value + QStringLiteral("'");
}

// A missing key counts as not stored, whatever the value to write was. Only value is taken from
// this lookup, so reading back shows no message of its own.
bool storedAs(const QString& file, const IniEntry& entry) {
    const auto stored = LookupProfileValue(file, entry.section, entry.key).value;
    return stored && *stored == entry.value;
}

}  // namespace

bool ReadIniValue(const QString& file, QStringView section, QStringView key, QString& value) {
    const ProfileLookup lookup = LookupProfileValue(file, section, key);
    reportProblem(file, lookup.newProblem);
    if (!lookup.value || *lookup.value == kMissingMarker) return false;
    value = *lookup.value;
    return true;
}

bool ReadIniValue(const QString& file, QStringView section, QStringView key, QString& value,
                  const QString& defaultValue) {
    // A stored missing marker fails this read too, so the default then replaces it in the file.
    if (ReadIniValue(file, section, key, value)) return true;
    if (!WriteIniValue(file, section, key, defaultValue)) return false;
    value = defaultValue;
    return true;
}

bool ReadIniValueWithDefault(const QString& file, const SettingKey& key, QString& value) {
    // Checked in debug builds only, so callers must test hasDefault first, as ReadIniFlag does.
    Q_ASSERT(key.hasDefault);
    return ReadIniValue(file, key.section, key.key, value, key.defaultText());
}

bool WriteIniValue(const QString& file, QStringView section, QStringView key,
                   const QString& value) {
    return WriteIniValues(file, {IniEntry(section, key, value)});
}

bool WriteIniValues(const QString& file, const std::vector<IniEntry>& entries) {
    std::vector<ProfileEntry> profileEntries;
    profileEntries.reserve(entries.size());
    for (const IniEntry& entry : entries)
        profileEntries.push_back(ProfileEntry{entry.section, entry.key, entry.value});
    const ProfileWriteResult result = WriteProfileEntries(file, profileEntries);
    reportProblem(file, result.newProblem);
    if (result.ok) return true;
    // The user was told once why nothing of this file can be saved; a box per key would
    // only repeat it.
    if (result.refused) return false;

    // The keys that are lost; all of them when none can be told apart.
    QString keys;
    for (const IniEntry& entry : entries) {
        if (!storedAs(file, entry)) keys += NewLine + entryText(entry);
    }
    if (keys.isEmpty()) {
        for (const IniEntry& entry : entries) keys += NewLine + entryText(entry);
    }
    if (!result.failure.isEmpty()) keys += NewLine + result.failure;
    showMessage(QStringLiteral("Error during the writing in the file '") + file +
                    QStringLiteral("'.") + keys,
                MessageIcon::Exclamation, QString());
    return false;
}

// A missing key that has a default is written and gives that default, not fallback. The comparison
// is exact, so a value read as "01" or "true" gives fallback.
bool ReadIniFlag(const QString& file, const SettingKey& key, bool fallback) {
    QString value;
    const bool found =
        key.hasDefault ? ReadIniValueWithDefault(file, key, value) : ReadIniValue(file, key, value);
    if (!found) return fallback;
    if (value == u"1") return true;
    if (value == u"0") return false;
    return fallback;
}

IniParts SplitIniValue(const QString& text, int count, const QString& separator) {
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    std::vector<QString> parts(static_cast<std::size_t>(qMax(0, count)));
    if (parts.empty()) return IniParts(std::move(parts));
    // An empty separator would be found at from every time and from would never advance, so this
    // case is settled before the loop.
    if (separator.isEmpty()) {
        parts[0] = text;
        return IniParts(std::move(parts));
    }
    qsizetype from = 0;
    // For "10,20" with count 3 and a comma, the first part is "10" and from becomes 3; no further
    // comma is found, so the second takes the rest, "20", and the third stays empty.
    for (QString& part : parts) {
        const qsizetype at = text.indexOf(separator, from, Qt::CaseSensitive);
        if (at < 0) {
            part = text.mid(from);
            break;
        }
        part = text.mid(from, at - from);
        from = at + separator.size();
    }
    return IniParts(std::move(parts));
}
