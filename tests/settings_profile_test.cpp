/*
 * Exercises ReadProfileString and WriteProfileString on INI files built byte by byte in a
 * temporary folder. Data functions fill tables of inputs and expected results, and the test of the
 * same name runs once per row: it puts the fixture on disk, makes the call and compares the
 * returned text or the raw bytes left in the file. Successful table-driven writes are also read
 * back, which ties the two functions together: what one stores, the other must return unchanged.
 * The tests share one folder but use different file names, except the permission test, which needs
 * a folder of its own.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/profilestore.h"
#include "support/fixturedata.h"

namespace {

// Passed as the default to reads, so a result equal to it means "not found". That keeps an absent
// key apart from a key with an empty value, which reads as "".
const QString kMissing = QStringLiteral("<missing>");

// Identifies the file behind a path: a rewrite in place keeps the number, while a new file moved
// over the old one brings another. Yields 0 when stat fails.
ino_t inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace

// Qt Test runs the private slots in the order declared and feeds a slot from the one with the same
// name plus "_data". Renaming one of a pair without the other cuts the test off from its rows.
class ProfileFileTest : public QObject {
    Q_OBJECT

  private slots:
    void read_data();
    void read();
    void readCutsLongValues();
    void readMissingFile();
    void write_data();
    void write();
    void writeCreatesMissingFile();
    void writeRefusesWhatCouldNotBeReadBack_data();
    void writeRefusesWhatCouldNotBeReadBack();
    void writeByPermissions_data();
    void writeByPermissions();
    void utf16_data();
    void utf16();

  private:
    // Lives as long as the test object, so files left by one row are still there for the next. A
    // new test should take an unused file name; readMissingFile depends on none.ini never being
    // created.
    QTemporaryDir dir_;
};

void ProfileFileTest::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[A]\nk=v\n") << "A"
                           << "k"
                           << "v";
    QTest::newRow("other letter case") << QByteArray("[Colors]\nMapBG=1,2,3\n") << "COLORS"
                                       << "mapbg"
                                       << "1,2,3";
    // Blanks go at both ends of the header line, inside the brackets, around the key and around
    // the value. The two blanks between v and w are inside the value and stay.
    QTest::newRow("spaces around names and value dropped")
        << QByteArray("  [ A ]  \n\t k \t=  v  w \n") << "A"
        << "k"
        << "v  w";
    // Trimming comes before the quotes are removed, so blanks outside the quotes go and those
    // inside survive.
    QTest::newRow("double quotes removed") << QByteArray("[A]\nk = \"  x \"\n") << "A"
                                           << "k"
                                           << "  x ";
    QTest::newRow("single quotes removed") << QByteArray("[A]\nk='x'\n") << "A"
                                           << "k"
                                           << "x";
    // Quotes come off only as a pair of the same character at both ends.
    QTest::newRow("unmatched quotes kept") << QByteArray("[A]\nk=\"x'\n") << "A"
                                           << "k"
                                           << "\"x'";
    // The one character is both first and last in the value, so a check of the two ends alone
    // would strip it; a pair takes at least two characters.
    QTest::newRow("lone quote kept") << QByteArray("[A]\nk=\"\n") << "A"
                                     << "k"
                                     << "\"";
    QTest::newRow("split at first equals") << QByteArray("[A]\nk=a=b\n") << "A"
                                           << "k"
                                           << "a=b";
    QTest::newRow("empty value found") << QByteArray("[A]\nk=\n") << "A"
                                       << "k"
                                       << "";
    QTest::newRow("comment is no key") << QByteArray("[A]\n;k=v\n  ; k=w\n") << "A"
                                       << "k" << kMissing;
    QTest::newRow("line without equals is no key") << QByteArray("[A]\nk\n") << "A"
                                                   << "k" << kMissing;
    QTest::newRow("key of another section") << QByteArray("[A]\nx=1\n[B]\nk=v\n") << "A"
                                            << "k" << kMissing;
    QTest::newRow("missing section") << QByteArray("[A]\nk=v\n") << "B"
                                     << "k" << kMissing;
    QTest::newRow("keys above the first section belong to none") << QByteArray("k=v\n[A]\n") << "A"
                                                                 << "k" << kMissing;
    // Keys match without regard to case, so k and K are duplicates here and the earlier line wins.
    QTest::newRow("first of equal keys") << QByteArray("[A]\nk=1\nK=2\n") << "A"
                                         << "k"
                                         << "1";
    QTest::newRow("first of equal sections") << QByteArray("[A]\nk=1\n[a]\nk=2\n") << "A"
                                             << "k"
                                             << "1";
    // The search ends with the first section of that name. Later ones are not merged in, so j
    // stays unfound even though [a] matches A.
    QTest::newRow("second of equal sections not read") << QByteArray("[A]\nk=1\n[a]\nj=2\n") << "A"
                                                       << "j" << kMissing;
    QTest::newRow("CRLF") << QByteArray("[A]\r\nk=v\r\nj=w\r\n") << "A"
                          << "j"
                          << "w";
    QTest::newRow("CR") << QByteArray("[A]\rk=v\rj=w\r") << "A"
                        << "k"
                        << "v";
    QTest::newRow("no final line end") << QByteArray("[A]\nk=v") << "A"
                                       << "k"
                                       << "v";
    // Without the bracket the line opens no section, which leaves k belonging to none.
    QTest::newRow("header without closing bracket") << QByteArray("[A\nk=v\n") << "A"
                                                    << "k" << kMissing;
    // The mark has to be skipped before the first line is examined, or that line would not begin
    // with a bracket and section A would be lost.
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A"
                                           << "k"
                                           << "v";
    // This row and the next expect the same text from different bytes. C3 BC is valid UTF-8 for
    // the letter; a lone FC is not valid UTF-8, so that line is taken as Latin-1.
    QTest::newRow("UTF-8 line") << QByteArray("[A]\nk=Z\xC3\xBCrich\n") << "A"
                                << "k" << QStringLiteral("Z\u00FCrich");
    QTest::newRow("Latin-1 line") << QByteArray("[A]\nk=Z\xFCrich\n") << "A"
                                  << "k" << QStringLiteral("Z\u00FCrich");
    QTest::newRow("Ctrl-Z after the value") << QByteArray("[A]\nk=0\x1A") << "A"
                                            << "k"
                                            << "0";
    // Blanks and Ctrl-Z alternate after the 0, so trimming one kind and then the other once would
    // leave some behind. Both count as trailing filler until neither is left.
    QTest::newRow("Ctrl-Z and blanks before the line end")
        << QByteArray("[A]\nk=0 \x1A \x1A\r\nj=1\r\n") << "A"
        << "k"
        << "0";
    // Ctrl-Z has to go first: only then is the closing quote the last character and the pair
    // recognised. The blank before that quote is kept.
    QTest::newRow("quotes inside a Ctrl-Z") << QByteArray("[A]\nk=\"x \"\x1A\n") << "A"
                                            << "k"
                                            << "x ";
    // The literal is split because a hex escape takes in all hex digits that follow; joined up,
    // the b would become part of the escape.
    QTest::newRow("Ctrl-Z inside a value kept") << QByteArray(
                                                       "[A]\nk=a\x1A"
                                                       "b\n")
                                                << "A"
                                                << "k" << QStringLiteral("a\u001Ab");
    QTest::newRow("Ctrl-Z line at the end of the file") << QByteArray("[A]\nk=1\r\n\x1A") << "A"
                                                        << "k"
                                                        << "1";
    // The name differs in the case of a letter outside ASCII, so matching has to fold case on
    // decoded text, not on bytes.
    QTest::newRow("Latin-1 section name") << QByteArray(
                                                 "[St\xE4"
                                                 "dte]\nk=v\n")
                                          << QStringLiteral("ST\u00C4DTE") << "k"
                                          << "v";
}

void ProfileFileTest::read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);

    const QString path = dir_.filePath(QStringLiteral("read.ini"));
    fixture::WriteFile(path, content);
    QCOMPARE(ReadProfileString(path, section, key, kMissing), expected);
}

// The size argument is one more than the longest result: 10 gives nine characters. Without it the
// cut comes at 1999, so a value of exactly 1999 must come back whole and one of 2500 loses its
// tail.
void ProfileFileTest::readCutsLongValues() {
    const QString path = dir_.filePath(QStringLiteral("long.ini"));
    const QByteArray exact(1999, 'x');
    fixture::WriteFile(path, "[A]\nlong=" + QByteArray(2500, 'y') + "\nexact=" + exact + "\n");

    QCOMPARE(ReadProfileString(path, u"A", u"long", kMissing), QString(1999, u'y'));
    QCOMPARE(ReadProfileString(path, u"A", u"exact", kMissing), QString::fromLatin1(exact));
    QCOMPARE(ReadProfileString(path, u"A", u"long", kMissing, 10), QStringLiteral("yyyyyyyyy"));
}

void ProfileFileTest::readMissingFile() {
    QCOMPARE(ReadProfileString(dir_.filePath(QStringLiteral("none.ini")), u"A", u"k", kMissing),
             kMissing);
}

// Fixtures and results are raw bytes, so a row also fails if a line that was not addressed changes
// in spacing, encoding or line end.
void ProfileFileTest::write_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // Text after the equals sign counts as value up to the line end, so "; note" goes with the old
    // value, as do the blanks around the equals sign. The k in [B] is untouched.
    QTest::newRow("value replaced, other lines byte for byte")
        << QByteArray("; head\n\n[A]\n  x = \"q\" \nk = old ; note\n\n[B]\nk=b\n \t\n") << "A"
        << "k"
        << "new" << QByteArray("; head\n\n[A]\n  x = \"q\" \nk=new\n\n[B]\nk=b\n \t\n");
    // Lookup ignores case, but the name and indent already in the file win over the caller's
    // spelling.
    QTest::newRow("key keeps its spelling and indent") << QByteArray("[A]\n  Key  =  old\n") << "a"
                                                       << "KEY"
                                                       << "new" << QByteArray("[A]\n  Key=new\n");
    // The first one is what a read returns; changing the second would leave the new value
    // invisible.
    QTest::newRow("first of equal keys changed") << QByteArray("[A]\nk=1\nk=2\n") << "A"
                                                 << "k"
                                                 << "9" << QByteArray("[A]\nk=9\nk=2\n");
    QTest::newRow("appended to its section before blank lines")
        << QByteArray("[A]\na=1\n\n\n[B]\nb=1\n") << "A"
        << "k"
        << "v" << QByteArray("[A]\na=1\nk=v\n\n\n[B]\nb=1\n");
    // The new key goes right after the last key, not at the end of the section's lines, which
    // would put it between the comment and the [B] it describes.
    QTest::newRow("appended above the next section's comment")
        << QByteArray("[A]\na=1\n\n; about B\n[B]\n") << "A"
        << "k"
        << "v" << QByteArray("[A]\na=1\nk=v\n\n; about B\n[B]\n");
    QTest::newRow("appended below the comment of a section without keys")
        << QByteArray("[A]\n; colours\n\n[B]\n") << "A"
        << "k"
        << "v" << QByteArray("[A]\n; colours\nk=v\n\n[B]\n");
    // A read looks no further than the first [A], so a key added to the second would not be found.
    QTest::newRow("appended to the first of equal sections")
        << QByteArray("[A]\na=1\n[A]\nb=2\n") << "A"
        << "k"
        << "v" << QByteArray("[A]\na=1\nk=v\n[A]\nb=2\n");
    // The old last line has to be ended first, or the new key would run on into the value of a.
    QTest::newRow("appended to last section without final line end")
        << QByteArray("[A]\na=1") << "A"
        << "k"
        << "v" << QByteArray("[A]\na=1\nk=v\n");
    QTest::newRow("section matched in other case")
        << QByteArray("[colors]\n") << "Colors"
        << "MapBG"
        << "1,2,3" << QByteArray("[colors]\nMapBG=1,2,3\n");
    QTest::newRow("section appended") << QByteArray("[A]\na=1\n") << "N"
                                      << "k"
                                      << "v" << QByteArray("[A]\na=1\n\n[N]\nk=v\n");
    // One blank line separates a new section from what precedes it. The row above has it added;
    // here it exists already and is not doubled.
    QTest::newRow("section appended after a blank line")
        << QByteArray("[A]\na=1\n\n") << "N"
        << "k"
        << "v" << QByteArray("[A]\na=1\n\n[N]\nk=v\n");
    QTest::newRow("section appended to file without final line end")
        << QByteArray("[A]\na=1") << "N"
        << "k"
        << "v" << QByteArray("[A]\na=1\n\n[N]\nk=v\n");
    // With nothing before it, the section gets no blank line, and the line end falls back to LF.
    QTest::newRow("section appended to empty file") << QByteArray() << "N"
                                                    << "k"
                                                    << "v" << QByteArray("[N]\nk=v\n");
    QTest::newRow("CRLF kept") << QByteArray("[A]\r\na=1\r\n") << "N"
                               << "k"
                               << "v" << QByteArray("[A]\r\na=1\r\n\r\n[N]\r\nk=v\r\n");
    // The line being ended has no line end to copy, so the style comes from elsewhere in the file,
    // here the header line.
    QTest::newRow("CRLF kept without final line end") << QByteArray("[A]\r\na=1") << "A"
                                                      << "k"
                                                      << "v" << QByteArray("[A]\r\na=1\r\nk=v\r\n");
    QTest::newRow("CR kept") << QByteArray("[A]\ra=1\r") << "A"
                             << "k"
                             << "v" << QByteArray("[A]\ra=1\rk=v\r");
    // Encoding is decided line by line. Had the key kept its E4 byte next to a UTF-8 value, the
    // line would not be valid UTF-8 and would read back as Latin-1, garbling the value. So the
    // key's E4 becomes C3 A4, while FC in the next line stays.
    QTest::newRow("Latin-1 key line rewritten whole as UTF-8, others kept")
        << QByteArray(
               "[A]\nSt\xE4"
               "dte=alt\nx=\xFC\n")
        << "A" << QStringLiteral("ST\u00C4DTE") << QStringLiteral("Z\u00FCrich")
        << QByteArray(
               "[A]\nSt\xC3\xA4"
               "dte=Z\xC3\xBCrich\nx=\xFC\n");
    // What a read would change is written in one more pair of quotes, which the read takes
    // off again; anything else is written as it is.
    QTest::newRow("value in double quotes") << QByteArray("[A]\nk=old\n") << "A"
                                            << "k"
                                            << "\"Arial\"" << QByteArray("[A]\nk=\"\"Arial\"\"\n");
    QTest::newRow("value in single quotes") << QByteArray() << "A"
                                            << "k"
                                            << "'x'" << QByteArray("[A]\nk=\"'x'\"\n");
    QTest::newRow("blanks around a value")
        << QByteArray("[A]\nk=old\n") << "A"
        << "k"
        << "  Arial  ,8" << QByteArray("[A]\nk=\"  Arial  ,8\"\n");
    QTest::newRow("trailing tab") << QByteArray() << "A"
                                  << "k"
                                  << "8\t" << QByteArray("[A]\nk=\"8\t\"\n");
    // The closing quote now ends the line, so the read no longer sees Ctrl-Z as trailing filler
    // and keeps it.
    QTest::newRow("Ctrl-Z at the end") << QByteArray() << "A"
                                       << "k"
                                       << "x\x1A" << QByteArray("[A]\nk=\"x\x1A\"\n");
    // The value begins with a and ends with c, so a read strips nothing and no extra quotes are
    // needed.
    QTest::newRow("quotes and blanks inside stay plain")
        << QByteArray() << "A"
        << "k"
        << "a \"b\" c" << QByteArray("[A]\nk=a \"b\" c\n");
}

// The byte comparison checks the layout of the file; the read after it checks that the stored
// form, quoted or not, turns back into the value passed in.
void ProfileFileTest::write() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const QString path = dir_.filePath(QStringLiteral("write.ini"));
    fixture::WriteFile(path, before);
    QVERIFY(WriteProfileString(path, section, key, value));
    QCOMPARE(fixture::ReadFile(path), after);
    QCOMPARE(ReadProfileString(path, section, key, kMissing), value);
}

void ProfileFileTest::writeCreatesMissingFile() {
    const QString path = dir_.filePath(QStringLiteral("new.ini"));
    QVERIFY(WriteProfileString(path, u"Region", u"CentreWorld", QStringLiteral("1")));
    QCOMPARE(fixture::ReadFile(path), QByteArray("[Region]\nCentreWorld=1\n"));

    // A missing file is created, but not a missing folder: the write reports failure instead.
    QVERIFY(!WriteProfileString(dir_.filePath(QStringLiteral("nofolder/new.ini")), u"A", u"k",
                                QStringLiteral("v")));
}

// Each row would produce a line, or lines, that a read takes for something else or that cannot be
// encoded. "1\n[B]", for instance, would store 1 and open a new section below it.
void ProfileFileTest::writeRefusesWhatCouldNotBeReadBack_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("line break in value") << "A"
                                         << "k"
                                         << "1\n[B]";
    QTest::newRow("carriage return in value") << "A"
                                              << "k"
                                              << "1\rj=2";
    QTest::newRow("line break in section") << "A\n[B"
                                           << "k"
                                           << "v";
    QTest::newRow("line break in key") << "A"
                                       << "k\nj"
                                       << "v";
    // Lines split at the first equals sign, so "k=j=v" would read as key k with value "j=v".
    QTest::newRow("equals in key") << "A"
                                   << "k=j"
                                   << "v";
    // Names are trimmed, so a key made of a blank is an empty one.
    QTest::newRow("empty key") << "A"
                               << " "
                               << "v";
    QTest::newRow("key read as comment") << "A"
                                         << ";k"
                                         << "v";
    QTest::newRow("key read as section") << "A"
                                         << "[k]"
                                         << "v";
    // A surrogate on its own has no valid UTF-8 form, so the value could not survive being stored.
    QTest::newRow("half of a surrogate pair in value") << "A"
                                                       << "k" << QString(QChar(0xD800));
}

// Returning false is not enough: the file must hold its old bytes too, so a refusal has to come
// before anything is changed on disk.
void ProfileFileTest::writeRefusesWhatCouldNotBeReadBack() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString path = dir_.filePath(QStringLiteral("refuse.ini"));
    const QByteArray before("[A]\nk=old\n");
    fixture::WriteFile(path, before);
    QVERIFY(!WriteProfileString(path, section, key, value));
    QCOMPARE(fixture::ReadFile(path), before);
}

void ProfileFileTest::writeByPermissions_data() {
    QTest::addColumn<bool>("readOnlyFile");
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after");  // empty: the write fails

    const QByteArray replaced("[A]\r\nk=new\r\n");
    const QByteArray appended("[A]\r\nk=old\r\nnew=new\r\n");
    // The folder is writable here, so POSIX would allow a new file to be renamed over the
    // read-only one. The write must still fail, which means the mode of the file itself has to
    // count.
    QTest::newRow("read-only file, key replaced") << true << false << "k" << QByteArray();
    QTest::newRow("read-only file, key appended") << true << false << "new" << QByteArray();
    QTest::newRow("read-only file in read-only folder") << true << true << "k" << QByteArray();
    // No new file can be made beside it, so the file is rewritten where it is.
    QTest::newRow("writable file in read-only folder, key replaced")
        << false << true << "k" << replaced;
    QTest::newRow("writable file in read-only folder, key appended")
        << false << true << "new" << appended;
    QTest::newRow("writable file and folder") << false << false << "new" << appended;
}

void ProfileFileTest::writeByPermissions() {
    QFETCH(bool, readOnlyFile);
    QFETCH(bool, readOnlyFolder);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);

    // A separate folder for each row, since its permissions are changed and the other tests need
    // to create files in dir_.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("skyloom.ini"));
    const QByteArray before("[A]\r\nk=old\r\n");
    fixture::WriteFile(path, before);
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const auto oldFilePermissions = QFile::permissions(path);
    const auto oldFolderPermissions = QFile::permissions(dir.path());
    if (readOnlyFile) QVERIFY(QFile::setPermissions(path, readOnly));
    // The execute bits stay set because without them files in the folder could not be reached at
    // all, not even by the stat in inodeOf.
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(dir.path(), readOnly | QFile::ExeOwner | QFile::ExeGroup));
    const auto inode = inodeOf(path);

    // Everything is collected first, then the permissions are restored, and only then compared.
    // QCOMPARE leaves the function on failure; done earlier, it would leave a folder from which
    // QTemporaryDir cannot delete the file.
    const bool written = WriteProfileString(path, u"A", key, QStringLiteral("new"));
    const QByteArray stored = fixture::ReadFile(path);
    const QStringList entries = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const auto inodeAfter = inodeOf(path);
    QFile::setPermissions(dir.path(), oldFolderPermissions);
    QFile::setPermissions(path, oldFilePermissions);

    QCOMPARE(written, !after.isEmpty());
    QCOMPARE(stored, after.isEmpty() ? before : after);
    // Neither a temporary file nor the lock file stays behind.
    QCOMPARE(entries, QStringList{QStringLiteral("skyloom.ini")});
    // An unchanged inode shows that the file was rewritten in place, or not touched when the write
    // failed. With a writable folder either way of writing is accepted, so nothing is checked.
    if (readOnlyFolder) QCOMPARE(inodeAfter, inode);
    if (!after.isEmpty()) QCOMPARE(ReadProfileString(path, u"A", key, kMissing), u"new");
}

void ProfileFileTest::utf16_data() {
    QTest::addColumn<bool>("littleEndian");
    QTest::addColumn<QByteArray>("mark");
    QTest::newRow("UTF-16 LE") << true << QByteArray("\xFF\xFE");
    QTest::newRow("UTF-16 BE") << false << QByteArray("\xFE\xFF");
}

void ProfileFileTest::utf16() {
    QFETCH(bool, littleEndian);
    QFETCH(QByteArray, mark);
    // QStringEncoder writes no byte order mark unless asked to, so the mark is put in front by
    // hand. A new encoder per call keeps state from carrying over between texts.
    const auto encode = [&](const QString& text) {
        QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE
                                            : QStringConverter::Utf16BE);
        return mark + QByteArray(encoder(text));
    };

    const QString path = dir_.filePath(QStringLiteral("utf16.ini"));
    // U+2708 has no Latin-1 form, so a write that passed the file through Latin-1 would lose it.
    const QString before = QStringLiteral(
        "; Z\u00FCrich \u2708\r\n[Colors]\r\nCoast = 1,2,3\r\nRiver=4,5,6\r\n\r\n[Fonts]\r\n");
    fixture::WriteFile(path, encode(before));
    QCOMPARE(ReadProfileString(path, u"colors", u"COAST", kMissing), u"1,2,3");
    QCOMPARE(ReadProfileString(path, u"Colors", u"River", kMissing), u"4,5,6");

    // Three kinds of change build on one another in the same file: a value replaced, a key added
    // to an empty section, and a section added at the end. Each must find the encoding as the one
    // before left it.
    QVERIFY(WriteProfileString(path, u"Colors", u"River", QStringLiteral("7,8,9")));
    QVERIFY(WriteProfileString(path, u"Fonts", u"LowResolution", QStringLiteral("\u00C9cole,7")));
    QVERIFY(WriteProfileString(path, u"Region", u"CentreWorld", QStringLiteral("1")));
    // Comparing all bytes shows that there is still one mark at the start, that added text has the
    // file's byte order and CRLF, and that the blanks in "Coast = 1,2,3" were left alone.
    QCOMPARE(fixture::ReadFile(path),
             encode(QStringLiteral("; Z\u00FCrich \u2708\r\n[Colors]\r\nCoast = 1,2,3\r\n"
                                   "River=7,8,9\r\n\r\n[Fonts]\r\nLowResolution=\u00C9cole,7\r\n"
                                   "\r\n[Region]\r\nCentreWorld=1\r\n")));
    QCOMPARE(ReadProfileString(path, u"Fonts", u"LowResolution", kMissing), u"\u00C9cole,7");
}

// Provides a main with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ProfileFileTest)
#include "settings_profile_test.moc"
