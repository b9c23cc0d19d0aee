#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// The classic profile format of sections and keys ("[Section]" lines, "Key=Value" lines),
// read and written as the window system's own profile functions do, so that files edited by
// hand or brought over from there read the same:
// - section and key names match without regard to case; spaces around section names, keys
//   and values are dropped; one pair of matching outer quotes (" or ') around a value is
//   removed; the value starts after the first "=";
// - lines starting with ";" are comments, a line without "=" is no key, and keys above the
//   first section belong to no section;
// - the first of two equal sections, and the first of two equal keys in it, is the one read
//   and the one a write changes;
// - CRLF, CR and LF line ends are read alike.
// A write changes only the line of its key (or adds lines) and keeps every other byte. Lines
// are 8-bit text: a line that is valid UTF-8 is read as UTF-8, any other as Latin-1; written
// text is UTF-8.

// The size of the read buffer of the window system: longer values are cut to 1999 characters.
inline constexpr int kProfileBufferSize = 2000;

// The lines of one profile file, parsed once, changed in memory, written back as bytes.
class ProfileDocument {
  public:
    ProfileDocument() = default;
    explicit ProfileDocument(const QByteArray& bytes);

    // The value of the key, nullopt when the section or the key is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the key's value, or adds the key to its section, or adds the section with the
    // key at the end. Returns false, changing nothing, for names or values that could not be
    // read back as this key: a line break anywhere, a key that is empty, holds "=" or would
    // read as a comment or a section line.
    bool setValue(QStringView section, QStringView key, const QString& value);

    QByteArray toBytes() const;

  private:
    enum class Kind { Other, Blank, Comment, Section, Key };
    struct Line {
        QByteArray text;  // without the line end
        QByteArray end;   // "\r\n", "\n", "\r" or empty on an unterminated last line
        Kind kind = Kind::Other;
        QString name;             // section or key name, trimmed
        QString value;            // key value, trimmed and unquoted
        qsizetype equalsAt = -1;  // byte offset of the first "=" of a key line
    };

    static Line parseLine(QByteArray text, QByteArray end, bool first);
    // Index of the first section of that name, or -1.
    qsizetype findSection(QStringView section) const;
    // Index of the first key of that name in the section opened at line sectionAt, or -1.
    qsizetype findKey(qsizetype sectionAt, QStringView key) const;
    qsizetype sectionEnd(qsizetype sectionAt) const;
    QByteArray lineEnd() const;
    void insertLine(qsizetype at, const QByteArray& text);

    std::vector<Line> lines_;
};

// The key's value cut to bufferSize - 1 characters, or the missing marker (cut alike) when
// the file, the section or the key is missing or the file cannot be read.
QString ReadProfileString(const QString& filePath, QStringView section, QStringView key,
                          const QString& missing, int bufferSize = kProfileBufferSize);

// Writes the key (see ProfileDocument::setValue) and creates the file when it is missing.
// The new file replaces the old one only once it is completely written, so a failure never
// leaves a half-written file. Returns false, leaving the old file as it was, when the file
// or its folder is read-only or missing, or the write fails.
bool WriteProfileString(const QString& filePath, QStringView section, QStringView key,
                        const QString& value);
