/*
 * Checks that the licence is stated alike in the licence file, the packaging files, the README and
 * the about box. The files are read from the source tree and searched for exact bytes, so a change
 * of wording or line breaks there needs the same change here. The about box is built for real and
 * its label read.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QtTest>

#include "dialogs/aboutdialog.h"
#include "support/dialogsetup.h"

namespace {

// The source tree: the default program folder lies at its root.
QString SourceFile(const QString& name) {
    return QDir::cleanPath(QStringLiteral(SKYLOOM_DEFAULT_PROGRAM_DIR "/../") + name);
}

// An unreadable file gives empty content, so a missing file fails the text checks of its caller.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// The program's licence is stated alike wherever a user or a packager looks for it.
class LicenceTest : public QObject {
    Q_OBJECT

  private slots:
    void licenceFileHoldsTheLicenceText();
    void everyPlaceNamesTheLicence_data();
    void everyPlaceNamesTheLicence();
    void aboutBoxNamesTheLicence();
};

void LicenceTest::licenceFileHoldsTheLicenceText() {
    const QByteArray text = ReadAll(SourceFile("LICENSE"));
    QVERIFY(
        text.startsWith("                    GNU GENERAL PUBLIC LICENSE\n"
                        "                       Version 3, 29 June 2007"));
    QVERIFY(text.contains("END OF TERMS AND CONDITIONS"));
    // Where the system has this copy, the licence file must equal it byte for byte; elsewhere the
    // comparison is left out.
    const QByteArray debian = ReadAll("/usr/share/common-licenses/GPL-3");
    if (!debian.isEmpty()) QCOMPARE(text, debian);
}

void LicenceTest::everyPlaceNamesTheLicence_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("statement");
    QTest::newRow("metainfo") << "packaging/skyloom.metainfo.xml.in"
                              << QByteArray("<project_license>GPL-3.0-or-later</project_license>");
    // The program's own files; the data files have stanzas of their own further down.
    QTest::newRow("package copyright")
        << "packaging/copyright"
        << QByteArray("Files: *\nCopyright: the Skyloom developers\nLicense: GPL-3+\n");
    // The line that follows tells this paragraph from the stanza above, which has the same License
    // line.
    QTest::newRow("package copyright, the licence paragraph")
        << "packaging/copyright" << QByteArray("\nLicense: GPL-3+\n This program is free software");
    QTest::newRow("README") << "README.md" << QByteArray("`GPL-3.0-or-later`");
}

void LicenceTest::everyPlaceNamesTheLicence() {
    QFETCH(QString, file);
    QFETCH(QByteArray, statement);
    const QByteArray text = ReadAll(SourceFile(file));
    QVERIFY2(text.contains(statement), qPrintable(file));
}

void LicenceTest::aboutBoxNamesTheLicence() {
    DialogSetup setup;
    AboutDialog dialog(setup.host(), QPixmap());
    const QString text = Control<QLabel>(dialog, "lblInfoLicence").text();
    QVERIFY2(text.contains("GNU General Public License, version 3 or later"), qPrintable(text));
    QVERIFY(!text.contains("All rights reserved"));
}

// The about box is a widget and needs the full application object.
QTEST_MAIN(LicenceTest)
#include "house_licence_test.moc"
