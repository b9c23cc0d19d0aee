/*
 * Runs the program with given arguments in a temporary folder and compares its exit code and both
 * output streams with a table of cases. One further run exports a map image and checks the file it
 * leaves. Success is exit code 0 and a rejected command line is 2, the latter with a pointer to
 * the help text.
 */
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include "support/fixturedata.h"
#include "support/programrun.h"

// The program's command line as a user types it: the window system's own options go to the
// application object, every other unknown option ends the program with a clear message, and
// neither needs a display.

class CommandLineTest : public QObject {
    Q_OBJECT

  private slots:
    void toolkitOptionsAreTaken_data();
    void toolkitOptionsAreTaken();
    void exportWithToolkitOptions();
};

void CommandLineTest::toolkitOptionsAreTaken_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");     // what standard output holds
    QTest::addColumn<QString>("errors");  // what standard error holds

    // The two literals are joined at compile time, so SKYLOOM_VERSION has to be a string literal
    // itself.
    const QString version = QStringLiteral("Skyloom " SKYLOOM_VERSION);
    QTest::newRow("-platform offscreen")
        << QStringList{"-platform", "offscreen", "--version"} << 0 << version << "";
    QTest::newRow("--platform offscreen")
        << QStringList{"--platform", "offscreen", "--version"} << 0 << version << "";
    QTest::newRow("-style and -reverse")
        << QStringList{"-style", "fusion", "-reverse", "-platform", "offscreen", "--help"} << 0
        << "Usage: skyloom [options]"
        << "";
    QTest::newRow("plain --version needs no display")
        << QStringList{"--version"} << 0 << version << "";
    QTest::newRow("an unknown option needs no display") << QStringList{"--bogus"} << 2 << ""
                                                        << "skyloom: Unknown option 'bogus'.";
    QTest::newRow("an unknown option beside the toolkit's")
        << QStringList{"-platform", "offscreen", "--bogus"} << 2 << ""
        << "skyloom: Unknown option 'bogus'.";
    QTest::newRow("a stray argument after the toolkit's")
        << QStringList{"-platform", "offscreen", "stray"} << 2 << ""
        << "skyloom: unexpected argument 'stray'";
    // "-display" belongs to X11 and is unknown to the offscreen platform. The error wins over
    // "--version", which would otherwise end with 0.
    QTest::newRow("an option of another window system")
        << QStringList{"-platform", "offscreen", "-display", ":5", "--version"} << 2 << ""
        << "skyloom: Unknown option 'display'.";
}

void CommandLineTest::toolkitOptionsAreTaken() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, errors);
    // The folder stays empty: these cases must work without any program data.
    QTemporaryDir dir;
    const ProgramRun run = RunProgram(arguments, dir.path());
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.errors));
    // Searched for, not compared whole, so other text may surround it. An empty expectation is
    // found in any output and thus demands nothing of that stream.
    QVERIFY2(run.out.contains(out), qPrintable(run.out));
    QVERIFY2(run.errors.contains(errors), qPrintable(run.errors));
    if (exitCode == 2) QVERIFY(run.errors.contains("Try 'skyloom --help'."));
}

void CommandLineTest::exportWithToolkitOptions() {
    QTemporaryDir dir;
    // Unlike the cases above, an export draws a map, so the folder is filled first.
    fixture::WriteProgramFolder(dir.path());
    const ProgramRun run = RunProgram(
        {"-platform", "offscreen", "-style", "fusion", "--export", "map.png", "--size", "64x32"},
        dir.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.errors));
    // A missing or unreadable file loads as a null image of size 0 × 0, so this also checks that
    // the relative name ended up in the run's folder.
    QCOMPARE(QImage(dir.filePath("map.png")).size(), QSize(64, 32));
}

// The test itself creates only a QCoreApplication and so needs no display either; QImage works
// without a GUI application.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "app_commandline_test.moc"
