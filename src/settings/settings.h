#pragma once

#include <QString>
#include <QStringView>
#include <vector>

#include "settings/settingskeys.h"

// Reading and writing the settings file skyloom.ini (and the revision file, which has the
// same form).

// Line break of multi-line message texts.
inline const QString NewLine = QStringLiteral("\r\n");

// Reads the key. True: value holds the text read. False (the file, section or key is
// missing, or the stored value is the single character U+00FF): value is unchanged.
bool ReadIniValue(const QString& file, QStringView section, QStringView key, QString& value);

// Reads the key; when it is missing, writes defaultValue with WriteIniValue and takes that
// call's result. True: value holds the text read or the default. A key present with an empty
// value is found and gives "".
bool ReadIniValue(const QString& file, QStringView section, QStringView key, QString& value,
                  const QString& defaultValue);

// Writes the key; on failure shows the write-error message (exclamation icon, the
// platform's default title), with a last line naming the system's reason when it has one,
// and returns false. A file that is refused, or missing where it cannot be made, is told
// about once (when first met) and its failing writes show nothing more.
bool WriteIniValue(const QString& file, QStringView section, QStringView key, const QString& value);

// One key and the value to write, for WriteIniValues.
struct IniEntry {
    IniEntry(QStringView section, QStringView key, QString value)
        : section(section.toString()), key(key.toString()), value(std::move(value)) {}
    IniEntry(const SettingKey& setting, QString value)
        : IniEntry(setting.section, setting.key, std::move(value)) {}

    QString section;
    QString key;
    QString value;
};

// Writes all entries with one replacement of the file, so that they are stored all or none
// (nothing is written when no value changes). On failure shows one write-error message that
// names every key whose stored value differs from its entry, and returns false.
bool WriteIniValues(const QString& file, const std::vector<IniEntry>& entries);

// The same for catalogue keys.
inline bool ReadIniValue(const QString& file, const SettingKey& key, QString& value) {
    return ReadIniValue(file, key.section, key.key, value);
}
inline bool ReadIniValue(const QString& file, const SettingKey& key, QString& value,
                         const QString& defaultValue) {
    return ReadIniValue(file, key.section, key.key, value, defaultValue);
}
// With the catalogue's default; only for keys that have one.
bool ReadIniValueWithDefault(const QString& file, const SettingKey& key, QString& value);
inline bool WriteIniValue(const QString& file, const SettingKey& key, const QString& value) {
    return WriteIniValue(file, key.section, key.key, value);
}

// A "1"/"0" key read with its catalogue default (or without, when it has none): "1" gives
// true, "0" false; a failed read or any other value gives fallback.
bool ReadIniFlag(const QString& file, const SettingKey& key, bool fallback);

// "1" or "0".
inline QString FlagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// The parts of a value split by SplitIniValue, numbered 1..count().
class IniParts {
  public:
    IniParts() = default;
    explicit IniParts(std::vector<QString> parts) : parts_(std::move(parts)) {}

    int count() const { return static_cast<int>(parts_.size()); }
    // The k-th part, counted from 1; "" outside 1..count().
    QString part(int k) const {
        return k >= 1 && k <= count() ? parts_[static_cast<std::size_t>(k - 1)] : QString();
    }
    QString operator[](int k) const { return part(k); }

  private:
    std::vector<QString> parts_;
};

// The first count parts of text between separators; missing parts are "", parts beyond
// count are ignored, the separator is compared exactly. An empty separator leaves the whole
// text in part 1.
IniParts SplitIniValue(const QString& text, int count, const QString& separator);

// Which window settings are applied at load and saved on exit. Filled by the main window's
// load, changed by the user settings dialog.
struct SaveOptions {
    bool mainWindow = false;        // MainWindow/Save: state, position, size of the main window
    bool windows = false;           // Windows/Save: dialog positions
    bool menuEntryChecked = false;  // MenuEntryChecked/Save: the menu check marks
};
