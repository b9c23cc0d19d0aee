// Reads a settings file, writes one key, reads again: the key reads back as written, every
// other key of the file reads as before, the cached values agree with the file, and a write
// that is refused or changes nothing leaves the file byte for byte.
//
// Input: three lines (section, key, value, each ended by "\n") and then the file's bytes.

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "scratchfolder.h"
#include "settings/profilefile.h"
#include "settings/profilestore.h"

namespace {

// Enough names to reach every kind of line without making a run slow.
constexpr int kMaxNames = 24;

[[noreturn]] void fail(const char* what, const QString& section, const QString& key) {
    std::fprintf(stderr, "settings fuzz: %s: [%s] %s\n", what, section.toUtf8().constData(),
                 key.toUtf8().constData());
    std::abort();
}

QString workFolder() {
    static const QString folder = MakeScratchFolder("settings-fuzz");
    return folder;
}

// Rewrites the file in place, as an editor does, so that the store's cache sees the same
// file with a new content.
void writeBytes(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(path.toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) std::abort();
    if (::write(fd, bytes.constData(), std::size_t(bytes.size())) != bytes.size()) std::abort();
    ::close(fd);
}

QByteArray readBytes(const QString& path) {
    QByteArray bytes;
    const int fd = ::open(path.toUtf8().constData(), O_RDONLY);
    if (fd < 0) std::abort();
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, got);
    ::close(fd);
    return bytes;
}

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

QString trimmedBlanks(QString text) {
    while (!text.isEmpty() && isBlank(text.front())) text.remove(0, 1);
    while (!text.isEmpty() && isBlank(text.back())) text.chop(1);
    return text;
}

bool sameName(const QString& a, const QString& b) {
    return trimmedBlanks(a).compare(trimmedBlanks(b), Qt::CaseInsensitive) == 0;
}

// A value as a read returns it: cut to the read buffer, never between a surrogate pair.
QString cut(QString value) {
    if (value.size() > kProfileBufferSize - 1) {
        qsizetype size = kProfileBufferSize - 1;
        if (value.at(size - 1).isHighSurrogate()) --size;
        value.truncate(size);
    }
    return value;
}

using Name = std::pair<QString, QString>;  // section, key

// The names the file's lines could hold, each key under the section above it, as the lines
// would read; and the written key's section and name paired with all of them.
std::vector<Name> namesToCheck(const QByteArray& text, const QString& section, const QString& key) {
    std::vector<Name> names{{section, key}};
    QStringList sections;
    QStringList keys;
    QString current;
    for (const QByteArray& line : text.split('\n')) {
        for (const QByteArray& part : line.split('\r')) {
            QString decoded = QString::fromUtf8(part);
            if (decoded.contains(QChar::ReplacementCharacter)) decoded = QString::fromLatin1(part);
            const QString body = trimmedBlanks(decoded);
            if (body.startsWith(u'[') && body.lastIndexOf(u']') > 0) {
                current = body.mid(1, body.lastIndexOf(u']') - 1);
                if (sections.size() < kMaxNames) sections << current;
            } else if (const qsizetype equals = decoded.indexOf(u'='); equals >= 0) {
                if (keys.size() < kMaxNames) keys << decoded.left(equals);
                if (names.size() < std::size_t(kMaxNames)) names.emplace_back(current, keys.back());
            }
        }
    }
    for (const QString& s : sections) names.emplace_back(s, key);
    for (const QString& k : keys) names.emplace_back(section, k);
    return names;
}

using Values = std::vector<std::optional<QString>>;

Values lookUpAll(const QString& path, const std::vector<Name>& names) {
    Values values;
    for (const auto& [section, key] : names)
        values.push_back(LookupProfileValue(path, section, key).value);
    return values;
}

// A name read from the file's bytes without the store's cache.
std::optional<QString> parsedValue(const ProfileDocument& document, const QString& section,
                                   const QString& key) {
    const std::optional<QString> value = document.value(section, key);
    if (!value) return value;
    return cut(*value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> header;
    qsizetype at = 0;
    while (header.size() < 3) {
        const qsizetype end = input.indexOf('\n', at);
        if (end < 0) return 0;
        header << input.mid(at, end - at);
        at = end + 1;
    }
    const QString section = QString::fromUtf8(header[0]);
    const QString key = QString::fromUtf8(header[1]);
    const QString value = QString::fromUtf8(header[2]);
    const QByteArray file = input.mid(at);

    const QString path = workFolder() + QStringLiteral("skyloom.ini");
    writeBytes(path, file);

    const std::vector<Name> names = namesToCheck(DecodeProfileBytes(file).text, section, key);
    const Values before = lookUpAll(path, names);

    const bool settable = ProfileDocument::canSet(section, key, value);
    const bool written = WriteProfileEntries(path, {ProfileEntry{section, key, value}}).ok;
    if (written != settable) fail("the write's result is wrong", section, key);
    const QByteArray stored = readBytes(path);
    if (!written && stored != file) fail("a failed write changed the file", section, key);

    const Values after = lookUpAll(path, names);
    const ProfileDocument parsed(DecodeProfileBytes(stored).text);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [s, k] = names[i];
        if (after[i] != parsedValue(parsed, s, k)) fail("the cache differs from the file", s, k);
        if (written && sameName(s, section) && sameName(k, key)) {
            // Exactly as written: a write quotes what a read would otherwise change.
            if (after[i] != cut(value)) fail("the key does not read back", s, k);
        } else if (after[i] != before[i]) {
            fail("another key changed", s, k);
        }
    }

    // The same write again changes nothing, and no lock or temporary file stays behind.
    if (written) {
        const std::uint64_t replacements = profileStoreCounters().replacements;
        if (!WriteProfileEntries(path, {ProfileEntry{section, key, value}}).ok)
            fail("a repeated write failed", section, key);
        if (readBytes(path) != stored || profileStoreCounters().replacements != replacements)
            fail("a repeated write changed the file", section, key);
    }
    if (QDir(workFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden) !=
        QStringList{QStringLiteral("skyloom.ini")})
        fail("files were left beside the settings file", section, key);
    return 0;
}
