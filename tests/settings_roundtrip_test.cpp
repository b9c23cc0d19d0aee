/*
 * Writes one key per data row into a file with known bytes and reads it back through the same
 * store functions. Each row runs in its own file, and a second key, Other in section A, is read
 * before and after the write to show whether the write disturbed it.
 */
#include <QTemporaryDir>
#include <QtTest>

#include "settings/profilestore.h"
#include "support/fixturedata.h"

// Writes of unusual names and values into unusual files: each key must read back as written
// and the file's other key must read as before.
class RoundTripTest : public QObject {
    Q_OBJECT

  private slots:
    void writtenKeyReadsBack_data();
    void writtenKeyReadsBack();

  private:
    // Shared by the rows, which stay apart only because each uses its own file name.
    QTemporaryDir dir_;
};

void RoundTripTest::writtenKeyReadsBack_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QString bom(QChar(0xFEFF));
    QTest::newRow("key starting with U+FEFF, new section")
        << QByteArray() << QString() << QString(u'\v' + bom) << QString();
    QTest::newRow("key starting with U+FEFF, existing section")
        << QByteArray("[A]\nOther=1\n") << "A" << bom + QStringLiteral("k") << "v";
    QTest::newRow("key starting with U+FEFF in a file with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF[A]\nOther=1\n") << "A" << bom + QStringLiteral("k") << "v";
}

void RoundTripTest::writtenKeyReadsBack() {
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    // The row's tag is the file name, so tags must be unique and valid in a path.
    const QString path = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()));
    fixture::WriteFile(path, before);
    const QString missing = QStringLiteral("<missing>");
    // In the row with an empty file this holds the missing marker, so the later comparison expects
    // Other to be still absent.
    const QString other = ReadProfileString(path, u"A", u"Other", missing);

    QVERIFY(WriteProfileString(path, section, key, value));
    QCOMPARE(ReadProfileString(path, section, key, missing), value);
    QCOMPARE(ReadProfileString(path, u"A", u"Other", missing), other);
}

QTEST_GUILESS_MAIN(RoundTripTest)
#include "settings_roundtrip_test.moc"
