/*
 * Checks reading, writing and splitting of settings values through the functions of settings.h,
 * down to the bytes that end up in the file. A row of a _data slot gives the input and the
 * expected outcome, often with the file content before and after, and the test feeds it through
 * one call or two. The tests share one path in one temporary folder, and init() removes that file
 * before each of them; the test for failed writes uses a folder of its own because it changes the
 * permissions. Where messages matter, a FakePlatform made before the call collects them.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/profilestore.h"
#include "settings/settings.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

namespace {

// Put into the value before a read, so that a read which should leave it alone can be seen to do
// so.
const QString kPreset = QStringLiteral("preset");

}  // namespace

class IniTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void readWithDefault_data();
    void readWithDefault();
    void readWithoutDefault_data();
    void readWithoutDefault();
    void readCutsAt1999Characters();
    void writeFailureShowsMessage_data();
    void writeFailureShowsMessage();
    void writeValuesAtOnce_data();
    void writeValuesAtOnce();
    void readFlag_data();
    void readFlag();
    void split_data();
    void split();

  private:
    QString path() const { return dir_.filePath(QStringLiteral("skyloom.ini")); }

    QTemporaryDir dir_;
};

// Runs before each row, so no row sees what the one before it stored. A missing file is fine: the
// result of remove() is not looked at.
void IniTest::init() { QFile::remove(path()); }

// A null "before" means the file does not exist.
void IniTest::readWithDefault_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("missing file created")
        << QByteArray() << "d" << QByteArray("[Colors]\nMAPBG=d\n");
    // The new lines take over the CRLF of the file, and a blank line sets the new section off.
    QTest::newRow("missing section appended")
        << QByteArray("[Fonts]\r\nLORES=Arial,7\r\n") << "d"
        << QByteArray("[Fonts]\r\nLORES=Arial,7\r\n\r\n[Colors]\r\nMAPBG=d\r\n");
    QTest::newRow("missing key appended to its section")
        << QByteArray("[Colors]\nZOOM=1,2,3\n\n[Fonts]\n") << "d"
        << QByteArray("[Colors]\nZOOM=1,2,3\nMAPBG=d\n\n[Fonts]\n");
    QTest::newRow("present value read, file unchanged")
        << QByteArray("[Colors]\nMAPBG=1,2,3\n") << "1,2,3"
        << QByteArray("[Colors]\nMAPBG=1,2,3\n");
    QTest::newRow("empty value found, not replaced")
        << QByteArray("[Colors]\nMAPBG=\n") << "" << QByteArray("[Colors]\nMAPBG=\n");
    QTest::newRow("other letter case found") << QByteArray("[COLORS]\nmapbg=4,5,6\n") << "4,5,6"
                                             << QByteArray("[COLORS]\nmapbg=4,5,6\n");
    // C3 BF is U+00FF in UTF-8, while FF alone is no valid UTF-8 and is read as Latin-1; both give
    // the same character. It counts as missing when it is the whole value, not when two of them
    // stand together, as readWithoutDefault_data() shows.
    QTest::newRow("U+00FF value reads as missing and is replaced")
        << QByteArray("[Colors]\nMAPBG=\xC3\xBF\n") << "d" << QByteArray("[Colors]\nMAPBG=d\n");
    QTest::newRow("0xFF byte value reads as missing and is replaced")
        << QByteArray("[Colors]\nMAPBG=\xFF\n") << "d" << QByteArray("[Colors]\nMAPBG=d\n");
}

void IniTest::readWithDefault() {
    QFETCH(QByteArray, before);
    QFETCH(QString, expected);
    QFETCH(QByteArray, after);

    FakePlatform fake;
    if (!before.isNull()) fixture::WriteFile(path(), before);
    QString value = kPreset;
    // True also when the key was missing: the default is then stored in the file and handed back.
    QVERIFY(ReadIniValue(path(), u"Colors", u"MAPBG", value, QStringLiteral("d")));
    QCOMPARE(value, expected);
    QCOMPARE(fixture::ReadFile(path()), after);
    QVERIFY(fake.messages.empty());
}

void IniTest::readWithoutDefault_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("expected");

    QTest::newRow("missing file") << QByteArray() << false << kPreset;
    QTest::newRow("missing key") << QByteArray("[Windows]\nMapSettings=1,2\n") << false << kPreset;
    QTest::newRow("U+00FF value") << QByteArray("[Windows]\nUserSettings=\xC3\xBF\n") << false
                                  << kPreset;
    QTest::newRow("0xFF byte value")
        << QByteArray("[Windows]\nUserSettings=\xFF\n") << false << kPreset;
    QTest::newRow("U+00FF in longer value is a value")
        << QByteArray("[Windows]\nUserSettings=\xFF\xFF\n") << true
        << QStringLiteral("\u00FF\u00FF");
    QTest::newRow("present") << QByteArray("[windows]\nUSERSETTINGS=1200\n") << true << "1200";
}

void IniTest::readWithoutDefault() {
    QFETCH(QByteArray, before);
    QFETCH(bool, found);
    QFETCH(QString, expected);

    if (!before.isNull()) fixture::WriteFile(path(), before);
    QString value = kPreset;
    QCOMPARE(ReadIniValue(path(), keys::Windows::UserSettings, value), found);
    QCOMPARE(value, expected);
    // A null and an empty byte array compare equal, so the next line is needed to tell that no
    // empty file was created.
    QCOMPARE(fixture::ReadFile(path()), before);
    QCOMPARE(QFile::exists(path()), !before.isNull());
}

void IniTest::readCutsAt1999Characters() {
    // The value is cut by 101 characters on reading. It is present, so the default x plays no
    // part.
    fixture::WriteFile(path(), "[Fonts]\nLORES=" + QByteArray(2100, 'a') + "\n");
    QString value;
    QVERIFY(ReadIniValue(path(), keys::Fonts::Section, u"LORES", value, QStringLiteral("x")));
    QCOMPARE(value, QString(1999, u'a'));
}

void IniTest::writeFailureShowsMessage_data() {
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("read-only file in a read-only folder") << true;
}

void IniTest::writeFailureShowsMessage() {
    QFETCH(bool, readOnlyFolder);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("skyloom.ini"));
    const QByteArray before("[Fonts]\r\nHIRES=Arial,8\r\n");
    fixture::WriteFile(file, before);
    const auto oldPermissions = QFile::permissions(dir.path());
    // A writable folder would allow the file to be replaced by a rename whatever its own
    // permissions, so the row without a read-only folder shows that the write respects the file's
    // write bit.
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    if (readOnlyFolder)
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    FakePlatform fake;
    QString value = kPreset;
    // LORES is missing, so this read tries to store its default. That fails, and then the read
    // returns false and leaves the value alone instead of giving the default.
    const bool read = ReadIniValue(file, u"Fonts", u"LORES", value, QStringLiteral("Arial,7"));
    const bool written = WriteIniValue(file, u"Fonts", u"HIRES", QStringLiteral("Arial,9"));
    const QByteArray after = fixture::ReadFile(file);
    // Given back before the checks, since a failed check returns at once and the folder could then
    // not be emptied and deleted.
    QFile::setPermissions(dir.path(), oldPermissions);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY(!read);
    QCOMPARE(value, kPreset);
    QVERIFY(!written);
    QCOMPARE(after, before);
    QCOMPARE(fake.messages.size(), std::size_t(2));
    const Message& message = fake.messages.front();
    QCOMPARE(message.text, QStringLiteral("Error during the writing in the file '") + file +
                               QStringLiteral("'.\r\nSection = 'Fonts', Entry = 'LORES', "
                                              "Value = 'Arial,7'"));
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY(message.title.isEmpty());
    QCOMPARE(fake.messages.back().text,
             QStringLiteral("Error during the writing in the file '") + file +
                 QStringLiteral("'.\r\nSection = 'Fonts', Entry = 'HIRES', Value = 'Arial,9'"));
}

void IniTest::writeValuesAtOnce_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("replacements");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<QString>("message");  // empty: none

    // Against the four values of the test, State is the same, Size differs, Position is a new key
    // and ViewRiver needs a new section. The failure message therefore names three entries, not
    // four.
    const QByteArray stored("[MainWindow]\r\nState=0\r\nSize=9000,6000\r\n");
    const QByteArray written(
        "[MainWindow]\r\nState=0\r\nSize=9000,7000\r\nPosition=10,20\r\n\r\n"
        "[MenuEntryChecked]\r\nViewRiver=1\r\n");
    QTest::newRow("all keys, one replacement") << false << stored << 1 << written << "";
    // A call whose values already stand in the file succeeds even where a write could not.
    QTest::newRow("nothing changed, read-only file: no write, no message")
        << true << written << 0 << written << "";
    QTest::newRow("read-only file: one message naming the changed keys")
        << true << stored << 0 << stored
        << "Section = 'MainWindow', Entry = 'Size', Value = '9000,7000'\r\n"
           "Section = 'MainWindow', Entry = 'Position', Value = '10,20'\r\n"
           "Section = 'MenuEntryChecked', Entry = 'ViewRiver', Value = '1'";
}

void IniTest::writeValuesAtOnce() {
    QFETCH(bool, readOnly);
    QFETCH(QByteArray, before);
    QFETCH(int, replacements);
    QFETCH(QByteArray, after);
    QFETCH(QString, message);

    fixture::WriteFile(path(), before);
    if (readOnly) QVERIFY(QFile::setPermissions(path(), QFile::ReadOwner));
    FakePlatform fake;
    // The counter goes on across the rows, so the difference is compared. The changed values have
    // to reach the file in one replacement, not one for each key.
    const std::uint64_t replacementsBefore = profileStoreCounters().replacements;
    const bool written = WriteIniValues(path(), {{keys::MainWindow::State, "0"},
                                                 {keys::MainWindow::Size, "9000,7000"},
                                                 {keys::MainWindow::Position, "10,20"},
                                                 {keys::MenuEntryChecked::ViewRiver, "1"}});
    QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(written, message.isEmpty());
    QCOMPARE(profileStoreCounters().replacements - replacementsBefore, std::uint64_t(replacements));
    QCOMPARE(fixture::ReadFile(path()), after);
    if (message.isEmpty()) {
        QVERIFY(fake.messages.empty());
    } else {
        QCOMPARE(fake.messages.size(), std::size_t(1));
        QCOMPARE(fake.messages.front().text,
                 "Error during the writing in the file '" + path() + "'.\r\n" + message);
    }
}

// A value of 1 or 0 decides by itself, after blanks and a trailing Ctrl-Z are dropped; 2, yes or
// an empty value give the fallback. Where the value has to win, the row sets the fallback to the
// opposite.
void IniTest::readFlag_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1") << QByteArray("[Program]\nSeleDestCheckStop=1\n") << false << true;
    QTest::newRow("0") << QByteArray("[Program]\nSeleDestCheckStop=0\n") << true << false;
    QTest::newRow("spaced 0") << QByteArray("[Program]\nSeleDestCheckStop = 0 \n") << true << false;
    QTest::newRow("other value, fallback on")
        << QByteArray("[Program]\nSeleDestCheckStop=2\n") << true << true;
    QTest::newRow("other value, fallback off")
        << QByteArray("[Program]\nSeleDestCheckStop=yes\n") << false << false;
    QTest::newRow("empty value") << QByteArray("[Program]\nSeleDestCheckStop=\n") << true << true;
    QTest::newRow("0 followed by Ctrl-Z")
        << QByteArray("[Program]\nSeleDestCheckStop=0\x1A") << true << false;
    // The fallback is false and the result true, because a missing key takes the default that
    // comes with the key, 1, which is also written to the file.
    QTest::newRow("missing: the default is written and used") << QByteArray() << false << true;
}

void IniTest::readFlag() {
    QFETCH(QByteArray, before);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);

    if (!before.isNull()) fixture::WriteFile(path(), before);
    QCOMPARE(ReadIniFlag(path(), keys::Program::SeleDestCheckStop, fallback), expected);
    if (before.isNull())
        QCOMPARE(fixture::ReadFile(path()), QByteArray("[Program]\nSeleDestCheckStop=1\n"));
}

// The result has exactly the asked number of parts: missing ones are empty and surplus ones
// dropped. With a count of 3, the text 1,2,3,4 gives 1, 2 and 3.
void IniTest::split_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QStringList>("parts");

    QTest::newRow("one part of two") << "1200" << 2 << "," << QStringList{"1200", ""};
    QTest::newRow("pair") << "1200,450" << 2 << "," << QStringList{"1200", "450"};
    QTest::newRow("extra parts ignored") << "1,2,3,4" << 3 << "," << QStringList{"1", "2", "3"};
    QTest::newRow("empty text") << "" << 3 << "," << QStringList{"", "", ""};
    QTest::newRow("empty parts kept") << ",5,," << 3 << "," << QStringList{"", "5", ""};
    QTest::newRow("spaces kept") << " Arial , 7" << 2 << "," << QStringList{" Arial ", " 7"};
    // The single colon in b:c is no separator, since the text is cut at the whole ::.
    QTest::newRow("longer separator") << "a::b:c" << 2 << "::" << QStringList{"a", "b:c"};
    QTest::newRow("separator compared exactly") << "aXb" << 2 << "x" << QStringList{"aXb", ""};
}

void IniTest::split() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QString, separator);
    QFETCH(QStringList, parts);

    const IniParts split = SplitIniValue(text, count, separator);
    QCOMPARE(split.count(), count);
    // Parts are numbered from 1, the list in the row from 0. The numbers just outside, 0 and count
    // + 1, give an empty text instead of an error.
    for (int k = 1; k <= count; ++k) QCOMPARE(split[k], parts.at(k - 1));
    QCOMPARE(split.part(0), QString());
    QCOMPARE(split.part(count + 1), QString());
}

QTEST_GUILESS_MAIN(IniTest)
#include "settings_ini_test.moc"
