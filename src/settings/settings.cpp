#include "settings/settings.h"

#include "app/platform.h"
#include "settings/profilefile.h"

namespace {

// The window system's read returns this marker for a missing key; a value stored as this
// one character therefore reads as missing too.
const QString kMissingMarker = QString(QChar(0xFF));

}  // namespace

bool ReadIniValue(const QString& file, QStringView section, QStringView key, QString& value) {
    const QString text = ReadProfileString(file, section, key, kMissingMarker);
    if (text == kMissingMarker) return false;
    value = text;
    return true;
}

bool ReadIniValue(const QString& file, QStringView section, QStringView key, QString& value,
                  const QString& defaultValue) {
    if (ReadIniValue(file, section, key, value)) return true;
    if (!WriteIniValue(file, section, key, defaultValue)) return false;
    value = defaultValue;
    return true;
}

bool ReadIniValueWithDefault(const QString& file, const SettingKey& key, QString& value) {
    Q_ASSERT(key.hasDefault);
    return ReadIniValue(file, key.section, key.key, value, key.defaultText());
}

bool WriteIniValue(const QString& file, QStringView section, QStringView key,
                   const QString& value) {
    if (WriteProfileString(file, section, key, value)) return true;
    const QString text = QStringLiteral("Error during the writing in the file '") + file +
                         QStringLiteral("'.") + NewLine + QStringLiteral("Section = '") +
                         section.toString() + QStringLiteral("', ") + QStringLiteral("Entry = '") +
                         key.toString() + QStringLiteral("', ") + QStringLiteral("Value = '") +
                         value + QStringLiteral("'");
    showMessage(text, MessageIcon::Exclamation, QString());
    return false;
}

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
    std::vector<QString> parts(static_cast<std::size_t>(qMax(0, count)));
    if (parts.empty()) return IniParts(std::move(parts));
    if (separator.isEmpty()) {
        parts[0] = text;
        return IniParts(std::move(parts));
    }
    qsizetype from = 0;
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
