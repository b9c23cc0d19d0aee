/*
 * Reads and edits INI-style settings while keeping untouched lines byte for byte. The constructor
 * cuts the bytes into lines, parseLine classifies each one, and value and setValue search the
 * result by section and key. Changed and added lines go through parseLine again, so the parsed
 * fields keep matching the raw text that toBytes joins. The document works on eight-bit text, so
 * UTF-16 must pass through DecodeProfileBytes first and EncodeProfileBytes afterwards.
 */
#include "settings/profilefile.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

bool isBlankByte(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.sliced(begin, end - begin);
}

// Old DOS tools end a file with Ctrl-Z, often right after the last value.
constexpr char16_t kCtrlZ = 0x1A;

// Blanks and Ctrl-Z come off the end in any mix, but a Ctrl-Z at the front stays part of the
// value.
QStringView trimmedValue(QStringView text) {
    text = trimmed(text);
    while (!text.isEmpty() && (text.back() == kCtrlZ || isBlank(text.back()))) text.chop(1);
    return text;
}

// A U+FEFF at the start of a line is text (a key may begin with it); the byte-order mark of
// the file is taken off its first line before.
std::optional<QString> decodeUtf8(const QByteArray& bytes) {
    // Stateless makes a sequence cut short at the end count as an error, which sends the line to
    // the Latin-1 fallback; ConvertInitialBom keeps a leading U+FEFF in the text.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// The encoding is chosen line by line, so one Latin-1 line does not change how its neighbours are
// read. Latin-1 maps every byte, so the fallback cannot fail.
QString decodeLine(const QByteArray& bytes) {
    if (auto text = decodeUtf8(bytes)) return *text;
    return QString::fromLatin1(bytes);
}

QString unquoted(QStringView value) {
    // The length test keeps a lone quote from counting as both ends of a pair; two quotes with
    // nothing between give an empty value.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2).toString();
    return value.toString();
}

bool sameName(QStringView a, QStringView b) {
    return trimmed(a).compare(trimmed(b), Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(QStringView text) { return text.contains(u'\r') || text.contains(u'\n'); }

// The value as a read gives it back from the bytes after "=".
QString readBack(const QByteArray& stored) {
    const QString decoded = decodeLine(stored);
    return unquoted(trimmedValue(decoded));
}

// The bytes written after "=": the value itself, or in quotes when a read would otherwise
// change it (blanks or a Ctrl-Z at either end, enclosing quotes), since a read takes off
// only the one outer pair.
QByteArray storedValue(const QString& value) {
    const QByteArray plain = value.toUtf8();
    // A value with a leading blank would read back without it, so it gets quotes. A value that is
    // itself "x" in quotes is stored with a second pair around it, and reading removes just the
    // outer one.
    if (readBack(plain) == value) return plain;
    return '"' + plain + '"';
}

}  // namespace

ProfileDocument::ProfileDocument(const QByteArray& bytes) {
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    while (start < n) {
        qsizetype stop = start;
        while (stop < n && bytes[stop] != '\r' && bytes[stop] != '\n') ++stop;
        qsizetype next = stop;
        if (next < n) {
            // CR LF counts as one line end, a lone CR or LF as one too. The last line has an empty
            // end when the file stops without a break.
            next += (bytes[next] == '\r' && next + 1 < n && bytes[next + 1] == '\n') ? 2 : 1;
        }
        lines_.push_back(parseLine(bytes.sliced(start, stop - start),
                                   bytes.sliced(stop, next - stop), lines_.empty()));
        start = next;
    }
}

// The order of the tests matters: a line starting with ";" is a comment even if it contains "=",
// and "[a]=b" is a section header. The raw text and line end are stored untouched, including a
// byte-order mark, which is skipped just for parsing.
ProfileDocument::Line ProfileDocument::parseLine(QByteArray text, QByteArray end, bool first) {
    Line line;
    line.text = std::move(text);
    line.end = std::move(end);

    QByteArray content = line.text;
    qsizetype skipped = 0;
    if (first && content.startsWith("\xEF\xBB\xBF")) {
        content.remove(0, 3);
        skipped = 3;
    }
    const QString decoded = decodeLine(content);
    const QStringView body = trimmed(decoded);

    if (body.isEmpty()) {
        line.kind = Kind::Blank;
    } else if (body.front() == u';') {
        line.kind = Kind::Comment;
    } else if (const qsizetype close = body.lastIndexOf(u']'); body.front() == u'[' && close > 0) {
        line.kind = Kind::Section;
        // The name runs to the last "]", so "[a]b]" is the section "a]b", and whatever follows
        // that bracket is ignored.
        line.name = trimmed(body.sliced(1, close - 1)).toString();
    } else if (const qsizetype equals = decoded.indexOf(u'='); equals >= 0) {
        line.kind = Kind::Key;
        line.name = trimmed(QStringView(decoded).first(equals)).toString();
        line.value = unquoted(trimmedValue(QStringView(decoded).sliced(equals + 1)));
        // This is a byte offset into line.text, not a character position in decoded: after a
        // three-byte mark, "k=1" gives 3 + 1 = 4. No multi-byte UTF-8 sequence contains the "="
        // byte, so both searches find the same sign.
        line.equalsAt = skipped + content.indexOf('=');
    }
    return line;
}

// The first header with a matching name wins, so keys under a later duplicate section are not
// found.
qsizetype ProfileDocument::findSection(QStringView section) const {
    for (qsizetype i = 0; i < qsizetype(lines_.size()); ++i) {
        if (lines_[i].kind == Kind::Section && sameName(lines_[i].name, section)) return i;
    }
    return -1;
}

// Gives the index one past the section's last line: the next header, or the line count when no
// header follows.
qsizetype ProfileDocument::sectionEnd(qsizetype sectionAt) const {
    qsizetype i = sectionAt + 1;
    while (i < qsizetype(lines_.size()) && lines_[i].kind != Kind::Section) ++i;
    return i;
}

qsizetype ProfileDocument::findKey(qsizetype sectionAt, QStringView key) const {
    const qsizetype end = sectionEnd(sectionAt);
    for (qsizetype i = sectionAt + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key && sameName(lines_[i].name, key)) return i;
    }
    return -1;
}

// A missing section or key gives nullopt, while a key with nothing after "=" gives an empty
// string.
std::optional<QString> ProfileDocument::value(QStringView section, QStringView key) const {
    const qsizetype sectionAt = findSection(section);
    if (sectionAt < 0) return std::nullopt;
    const qsizetype keyAt = findKey(sectionAt, key);
    if (keyAt < 0) return std::nullopt;
    return lines_[keyAt].value;
}

// Added lines take the first line end found in the file, so a CR LF file gets CR LF; without any,
// "\n" is used.
QByteArray ProfileDocument::lineEnd() const {
    for (const Line& line : lines_) {
        if (!line.end.isEmpty()) return line.end;
    }
    return QByteArrayLiteral("\n");
}

void ProfileDocument::insertLine(qsizetype at, const QByteArray& text) {
    const QByteArray end = lineEnd();
    // An unterminated last line needs an end first, or "a=1" followed by "b=2" would run together
    // as "a=1b=2".
    if (at > 0 && lines_[at - 1].end.isEmpty()) lines_[at - 1].end = end;
    lines_.insert(lines_.begin() + at, parseLine(text, end, at == 0));
}

// The final comparison refuses a value that would not survive writing and reading, such as one
// with an unpaired surrogate, which UTF-8 cannot hold.
bool ProfileDocument::canSet(QStringView section, QStringView key, const QString& value) {
    return !hasLineBreak(section) && !hasLineBreak(value) && IsUsableProfileKey(key) &&
           readBack(storedValue(value)) == value;
}

bool ProfileDocument::setValue(QStringView section, QStringView key, const QString& value) {
    // Checked before any edit, so a false result leaves the document unchanged.
    if (!canSet(section, key, value)) return false;
    const QStringView keyName = trimmed(key);
    const QStringView sectionName = trimmed(section);

    const QByteArray newKeyLine = keyName.toUtf8() + '=' + storedValue(value);
    const qsizetype sectionAt = findSection(sectionName);
    if (sectionAt < 0) {
        // A blank line separates the new section from what precedes it, unless there is one
        // already or the document is empty.
        if (!lines_.empty() && lines_.back().kind != Kind::Blank)
            insertLine(lines_.size(), QByteArray());
        insertLine(lines_.size(), '[' + sectionName.toUtf8() + ']');
        insertLine(lines_.size(), newKeyLine);
        return true;
    }

    if (const qsizetype keyAt = findKey(sectionAt, keyName); keyAt >= 0) {
        Line& line = lines_[keyAt];
        // Everything before "=" is kept, so indentation and the key's spelling survive; blanks
        // just before "=" go. Setting 7 on "  Key = 5" gives "  Key=7".
        QByteArray prefix = line.text.first(line.equalsAt);
        while (!prefix.isEmpty() && isBlankByte(prefix.back())) prefix.chop(1);
        // A Latin-1 key name next to a UTF-8 value would read back as neither.
        if (!decodeUtf8(prefix)) prefix = QString::fromLatin1(prefix).toUtf8();
        line = parseLine(prefix + '=' + storedValue(value), line.end, keyAt == 0);
        return true;
    }

    // After the section's last key, so that blank lines and the comments of the next
    // section stay below it; in a section without keys, after the comments that follow
    // its header.
    const qsizetype end = sectionEnd(sectionAt);
    qsizetype at = sectionAt + 1;
    for (qsizetype i = sectionAt + 1; i < end; ++i) {
        if (lines_[i].kind == Kind::Key) at = i + 1;
    }
    if (at == sectionAt + 1) {
        while (at < end && lines_[at].kind == Kind::Comment) ++at;
    }
    insertLine(at, newKeyLine);
    return true;
}

QByteArray ProfileDocument::toBytes() const {
    QByteArray bytes;
    for (const Line& line : lines_) bytes += line.text + line.end;
    return bytes;
}

// Rejects names that parseLine could read as something else: "a=b" would become the key "a", a
// leading ";" makes a comment, and a leading "[" can make a section header.
bool IsUsableProfileKey(QStringView key) {
    const QStringView name = trimmed(key);
    return !hasLineBreak(key) && !name.isEmpty() && !name.contains(u'=') && name.front() != u';' &&
           name.front() != u'[';
}

DecodedProfile DecodeProfileBytes(const QByteArray& bytes) {
    const auto utf16 = [&](QStringDecoder::Encoding encoding, ProfileEncoding kind) {
        // The mark is cut off here, so that a second U+FEFF stays text.
        QStringDecoder decoder(
            encoding, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        const QString text = decoder(QByteArrayView(bytes).sliced(2));
        return DecodedProfile{text.toUtf8(), kind};
    };
    // UTF-16 is recognised by its byte-order mark alone. Other input passes through unchanged, and
    // parseLine deals with a UTF-8 mark.
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(QStringDecoder::Utf16LE, ProfileEncoding::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(QStringDecoder::Utf16BE, ProfileEncoding::Utf16BE);
    return DecodedProfile{bytes, ProfileEncoding::EightBit};
}

// The encoding should be the one DecodeProfileBytes returned, so that the file keeps its original
// form.
QByteArray EncodeProfileBytes(const QByteArray& text, ProfileEncoding encoding) {
    if (encoding == ProfileEncoding::EightBit) return text;
    const bool little = encoding == ProfileEncoding::Utf16LE;
    QStringEncoder encoder(little ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE,
                           QStringEncoder::Flag::Stateless);
    const QByteArray body = encoder(QString::fromUtf8(text));
    // The encoder was created without the flag that writes a byte-order mark, so the two bytes are
    // put in front here.
    return QByteArray(little ? "\xFF\xFE" : "\xFE\xFF", 2) + body;
}
