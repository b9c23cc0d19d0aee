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
// - CRLF, CR and LF line ends are read alike; a Ctrl-Z (0x1A) that old DOS tools leave at the
//   end of a line is white space at the end of the value.
// A write changes only the line of its key (or adds lines) and keeps every other byte. A value
// that a read would change (blanks or a Ctrl-Z at either end, enclosing quotes) is written in
// one more pair of double quotes, so that it reads back exactly. Lines
// are 8-bit text: a line that is valid UTF-8 is read as UTF-8, any other as Latin-1; written
// text is UTF-8. A file that starts with a UTF-16 byte-order mark is read as UTF-16 and
// written back in the same encoding (DecodeProfileBytes, EncodeProfileBytes).

// Whether key can be written so that it reads back as that key: not empty after trimming, no
// "=" or line break in it, and not starting like a comment (";") or a section line ("[").
bool IsUsableProfileKey(QStringView key);

// The byte form of a file: 8-bit lines, or UTF-16 with its byte-order mark.
enum class ProfileEncoding { EightBit, Utf16LE, Utf16BE };

struct DecodedProfile {
    QByteArray text;  // the 8-bit form ProfileDocument reads (UTF-16 converted to UTF-8)
    ProfileEncoding encoding = ProfileEncoding::EightBit;
};

// The file's bytes as ProfileDocument reads them, and the encoding to write them back in.
DecodedProfile DecodeProfileBytes(const QByteArray& bytes);
// The inverse: text (from ProfileDocument::toBytes) in the file's encoding, with the
// byte-order mark for UTF-16.
QByteArray EncodeProfileBytes(const QByteArray& text, ProfileEncoding encoding);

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
    // read as a comment or a section line, a value with half of a surrogate pair.
    bool setValue(QStringView section, QStringView key, const QString& value);
    // Whether setValue would accept the names and the value.
    static bool canSet(QStringView section, QStringView key, const QString& value);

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
