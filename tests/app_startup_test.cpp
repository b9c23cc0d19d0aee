/*
 * Tests the start-up of the program on two levels: single steps called directly, such as reading a
 * setting or waiting for the splash end, and whole runs of Main on a program folder built in a
 * temporary directory. A fake platform stands in for message boxes, the clock, fonts and random
 * numbers, so a test can count and read the messages afterwards. It has to exist before the code
 * under test runs and outlive it. Whole runs fill a ProgramState and return an outcome; the checks
 * compare these with the visible windows, the messages and the settings file left on disk. Tests
 * that take away write permission give it back before their main checks, since a failed check
 * returns at once.
 */
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "app/startup.h"
#include "app/startupsteps.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

namespace {

// Replaces the whole content of the file. The QFile closes when it goes out of scope, so the text
// is on disk before the caller goes on to the code under test.
void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // A failed QVERIFY marks the test as failed but returns only from this helper; the calling
    // test goes on to its next line.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

// Gives an empty array both for an empty file and for one that cannot be opened, so a comparison
// with non-empty text also proves that the file is there and readable.
QByteArray readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key start-up reads, section by section, with the main window's save flags off so
// its unload writes nothing. Sections from stopAt on are left out.
QByteArray settingsUpTo(const QString& stopAt) {
    // The order matters: a read-only test leaves out a section and all that follow it, and expects
    // start-up to stop at the first key of the first one left out. With stopAt "Colors", the fonts
    // are still present and MapBackground is the first key missing. A key that start-up newly
    // reads needs an entry here too, or the run may stop at that key instead.
    const std::pair<const char*, const char*> sections[] = {
        {"SplashWindow", "SecondsToShow=0\r\n"},
        {"MainWindow", "Save=0\r\nState=0\r\nPosition=0,0\r\nSize=9000,6000\r\n"},
        {"Windows", "Save=0\r\n"},
        {"MenuEntryChecked", "Save=0\r\n"},
        {"Fonts", "LowResolution=DejaVu Sans,7\r\nHighResolution=DejaVu Sans,8\r\n"},
        {"Colors",
         "MapBackground=0,0,96\r\nZoomBox=255,255,255\r\nCentreMark=255,0,0\r\n"
         "Coastline=0,192,0\r\nRiver=0,128,255\r\nInternationalBoundary=128,128,128\r\n"
         "AllAirports=192,192,192\r\nDestinations=255,255,0\r\nAircraftSymbol=255,128,0\r\n"},
        {"FlightColors", "EX=255,0,0\r\nRG=0,128,0\r\nCH=0,0,255\r\n"},
        {"Region", "CentreWorld=1\r\nCentreWorldAtLON=0\r\n"},
        {"Program",
         "RandomFlitHowMany=2\r\nSeleDestCheckDest=1\r\nSeleDestCheckStop=1\r\n"
         "SeleDestCheckArr=1\r\n"},
    };
    QByteArray text;
    for (const auto& [section, body] : sections) {
        // The section named by stopAt is itself left out. A name that matches no section gives the
        // full text.
        if (stopAt == QLatin1String(section)) break;
        text += QByteArray("[") + section + "]\r\n" + body;
    }
    return text;
}

// Looks at the top-level widgets of the application, so it catches a splash window left open as
// well as a main window, without needing a pointer to either.
bool anyWindowVisible() {
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* window) { return window->isVisible(); });
}

// Records with each message whether the splash window was on screen when it appeared, and
// whether it came on the thread of the windows.
class SplashWatch final : public Platform {
  public:
    // The member fake is constructed before this body runs, so the call here has the last word and
    // messages pass through this object first.
    SplashWatch() { setPlatform(this); }
    // The body of a destructor runs before the members are destroyed. Handing the platform back to
    // fake here keeps it from pointing to this object once it is gone.
    ~SplashWatch() override { setPlatform(&fake); }

    void showMessage(const Message& message) override {
        // The message is stored first and one entry is then added to both lists, so entry i of
        // splashShown and onWindowThread belongs to message i of the fake.
        fake.showMessage(message);
        const QWidgetList windows = QApplication::topLevelWidgets();
        // The splash is found by its object name, and existing is not enough: a splash that is
        // hidden or closed but not yet deleted counts as not shown.
        splashShown.push_back(std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
            return window->objectName() == u"frmSplash" && window->isVisible();
        }));
        // Widgets belong to the thread of the application object, so that thread is the one a box
        // has to come from.
        onWindowThread.push_back(QThread::currentThread() ==
                                 QCoreApplication::instance()->thread());
    }
    void beep() override { fake.beep(); }
    QStringList installedFontFamilies() override { return fake.installedFontFamilies(); }
    double secondsSinceMidnight() override { return fake.secondsSinceMidnight(); }
    void processEvents() override { fake.processEvents(); }
    void seedRandomFromClock() override { fake.seedRandomFromClock(); }
    double nextRandom() override { return fake.nextRandom(); }

    FakePlatform fake;
    std::vector<bool> splashShown;
    std::vector<bool> onWindowThread;
};

}  // namespace

// Qt Test runs the private slots in the order of declaration. A slot whose name ends in _data runs
// before its partner and fills a table; the partner then runs once for each row and picks up the
// columns by name with QFETCH, so names and types must agree in both.
class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void appFolderGetsOneSlash_data();
    void appFolderGetsOneSlash();
    void missingFilesAbort_data();
    void missingFilesAbort();
    void splashSeconds_data();
    void splashSeconds();
    void splashWaitEnds_data();
    void splashWaitEnds();
    void worldView_data();
    void worldView();
    void fontValidation_data();
    void fontValidation();
    void colourClamping_data();
    void colourClamping();
    void programSettings_data();
    void programSettings();
    void readOnlySettingsEndRun_data();
    void readOnlySettingsEndRun();
    void refusedSettingsFileGivesOneBox_data();
    void refusedSettingsFileGivesOneBox();
    void failedStartClosesSplashBeforeUnload();
    void dataMessagesComeOverTheSplash_data();
    void dataMessagesComeOverTheSplash();
    void unreadableDataFileEndsCleanly_data();
    void unreadableDataFileEndsCleanly();
    void leftOutDataWarnsOnceAndStarts_data();
    void leftOutDataWarnsOnceAndStarts();
    void startsOnFixtureFolder();
};

void StartupTest::appFolderGetsOneSlash_data() {
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("appFolder");
    QTest::newRow("plain folder") << "/srv/skyloom"
                                  << "/srv/skyloom/";
    // The root already ends in a slash; adding one without a look at the text would give "//".
    QTest::newRow("root") << "/"
                          << "/";
}

void StartupTest::appFolderGetsOneSlash() {
    QFETCH(QString, directory);
    QFETCH(QString, appFolder);
    const AppPaths paths = ResolveAppPaths(directory);
    QCOMPARE(paths.AppFolder, appFolder);
    QCOMPARE(paths.IniFile, appFolder + "skyloom.ini");
}

void StartupTest::missingFilesAbort_data() {
    QTest::addColumn<bool>("slmdata");
    QTest::addColumn<bool>("vmadata");
    QTest::addColumn<bool>("allaprt");
    QTest::addColumn<bool>("coast");
    // The paths stand in the order in which the boxes are expected, because the test compares them
    // by position.
    QTest::addColumn<QStringList>("missing");
    QTest::newRow("empty folder") << false << false << false << false
                                  << QStringList{"app_data/slmdata.mdb", "app_data/vmadata.mdb",
                                                 "app_data/allaprt.mdb", "app_map/coast.mdb"};
    QTest::newRow("airline and coast missing")
        << true << false << true << false
        << QStringList{"app_data/vmadata.mdb", "app_map/coast.mdb"};
}

// Expects one box for each missing file, then a closing one that announces the abort. The empty
// folder thus gives 4 + 1 = 5 messages, and two missing files give 3. The search must therefore
// not stop at the first file it fails to find.
void StartupTest::missingFilesAbort() {
    QFETCH(bool, slmdata);
    QFETCH(bool, vmadata);
    QFETCH(bool, allaprt);
    QFETCH(bool, coast);
    QFETCH(QStringList, missing);

    QTemporaryDir dir;
    fixture::ProgramFolderOptions options;
    options.slmdataFile = slmdata;
    options.vmadataFile = vmadata;
    options.allaprtFile = allaprt;
    options.coastFile = coast;
    fixture::WriteProgramFolder(dir.path(), options);

    FakePlatform fake;
    ProgramState state;
    // The outcome carries no window on failure, so the checks below look for leftovers in the
    // state and among the widgets of the application.
    const StartupOutcome outcome = Main(state, dir.path());

    QVERIFY(!outcome.ok);
    QVERIFY(!outcome.mainWindow);
    QVERIFY(!state.databases.databasesOpen);
    QVERIFY(!anyWindowVisible());
    QCOMPARE(fake.messages.size(), std::size_t(missing.size() + 1));
    for (int i = 0; i < missing.size(); ++i) {
        const Message& box = fake.messages[std::size_t(i)];
        QCOMPARE(box.text, "File '" + dir.path() + "/" + missing[i] + "' could not be found.");
        QCOMPARE(box.icon, MessageIcon::Exclamation);
        QCOMPARE(box.title, QStringLiteral("Skyloom"));
    }
    const Message& abort = fake.messages.back();
    QCOMPARE(abort.text, QStringLiteral("Not all files found. The program aborts."));
    QCOMPARE(abort.icon, MessageIcon::Error);
    QCOMPARE(abort.title, QStringLiteral("Skyloom"));
    // Nothing is written before the files are known to be there.
    QVERIFY(!QFile::exists(dir.filePath("skyloom.ini")));
}

void StartupTest::splashSeconds_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("seconds");
    QTest::newRow("negative gives no wait")
        << QByteArray("[SplashWindow]\nSecondsToShow=-5\n") << 0;
    // Text without a number counts as 0, whereas an absent key, as in the next row, gives the
    // default of 2.
    QTest::newRow("no number gives 0") << QByteArray("[SplashWindow]\nSecondsToShow=abc\n") << 0;
    QTest::newRow("missing key gives 2") << QByteArray("[Other]\nX=1\n") << 2;
    // 2.5 gives 2, the even neighbour; rounding halves up would give 3.
    QTest::newRow("half rounds to even") << QByteArray("[SplashWindow]\nSecondsToShow=2.5\n") << 2;
    // Section and key are found whatever their letter case, and the number is read up to the first
    // character that does not fit: "7s" gives 7.
    QTest::newRow("leading number") << QByteArray("[splashwindow]\nsecondstoshow=7s\n") << 7;
    // This number does not fit into 32 bits, so the limit of 60 has to apply before the value is
    // narrowed to an int.
    QTest::newRow("a minute at most")
        << QByteArray("[SplashWindow]\nSecondsToShow=99999999999\n") << 60;
    QTest::newRow("exactly a minute") << QByteArray("[SplashWindow]\nSecondsToShow=60\n") << 60;
}

void StartupTest::splashSeconds() {
    QFETCH(QByteArray, ini);
    QFETCH(int, seconds);
    QTemporaryDir dir;
    const QString file = dir.filePath("skyloom.ini");
    writeText(file, ini);
    FakePlatform fake;
    QCOMPARE(ReadSplashSeconds(file), seconds);
    // Start-up reads the key without a default: the file stays as it was.
    QCOMPARE(readText(file), ini);
    QVERIFY(fake.messages.empty());
}

// Clock values are seconds since midnight and start again at 0 after 86400. The column start is
// when the splash time began, now is the clock when the wait is entered, and the last two columns
// frame the clock value at which the wait must return.
void StartupTest::splashWaitEnds_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("now");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<double>("endsAfter");  // clock value the wait must have reached
    QTest::addColumn<double>("endsBefore");
    QTest::newRow("at noon") << 43200.0 << 43200.0 << 2 << 43202.0 << 43202.5;
    // The end lies at 86399 + 2 = 86401, which the clock shows as 1.0 on the next day. Comparing
    // the clock with 86401 directly would never succeed.
    QTest::newRow("across midnight") << 86399.0 << 86399.0 << 2 << 1.0 << 1.5;
    // Loading itself ran past midnight and past the splash end: no wait at all, instead of
    // waiting for the next midnight.
    QTest::newRow("loading ran past the end") << 86399.0 << 5.0 << 2 << 5.0 << 5.5;
    // With 0 seconds the end equals the start, so the wait may return on its first look at the
    // clock.
    QTest::newRow("no splash time") << 100.0 << 100.0 << 0 << 100.0 << 100.5;
}

void StartupTest::splashWaitEnds() {
    QFETCH(double, start);
    QFETCH(double, now);
    QFETCH(int, seconds);
    QFETCH(double, endsAfter);
    QFETCH(double, endsBefore);
    FakePlatform fake;
    fake.clock = now;
    // Nothing else in this test moves the clock on during the wait. In steps of a quarter second,
    // the noon row reaches 43202 after eight steps, and the half second between the two bounds
    // leaves room for two more.
    fake.clockStep = 0.25;
    WaitForSplashEnd(start, seconds);
    QVERIFY2(fake.clock >= endsAfter && fake.clock <= endsBefore,
             qPrintable(QString::number(fake.clock)));
}

// The expected edges fit a scale of longitude plus 180 with 175 degrees to each side of the
// centre, wrapped into 0 to 360. For a centre at -30 the middle is 150: 150 - 175 = -25 wraps to
// 335, and 150 + 175 = 325. The west edge can thus be the larger number.
void StartupTest::worldView_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("code");
    QTest::addColumn<float>("centreLon");
    QTest::addColumn<double>("fromLon");
    QTest::addColumn<double>("toLon");
    QTest::newRow("unknown code behaves as 1")
        << QByteArray("[Region]\nCentreWorld=7\nCentreWorldAtLON=0\n") << "1" << 0.0f << 290.0
        << 280.0;
    // Code 0 centres on 0 degrees whatever the key says: the 40 is read and kept in centreLon, but
    // the edges 5 and 355 belong to a centre at 0.
    QTest::newRow("Greenwich") << QByteArray("[Region]\nCentreWorld=0\nCentreWorldAtLON=40\n")
                               << "0" << 40.0f << 5.0 << 355.0;
    // 250 is limited to 180, not wrapped to -110. The middle is then 360, and the edges are 360 -
    // 175 = 185 and 360 + 175 - 360 = 175.
    QTest::newRow("own meridian past 180 is 180")
        << QByteArray("[Region]\nCentreWorld=2\nCentreWorldAtLON=250\n") << "2" << 180.0f << 185.0
        << 175.0;
    QTest::newRow("own meridian west")
        << QByteArray("[Region]\nCentreWorld=2\nCentreWorldAtLON=-30\n") << "2" << -30.0f << 335.0
        << 325.0;
    // The empty text also tells the test not to create the file, so reading has to make it in
    // order to store the defaults.
    QTest::newRow("missing keys: 75 west, defaults written")
        << QByteArray() << "1" << 0.0f << 290.0 << 280.0;
}

void StartupTest::worldView() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, code);
    QFETCH(float, centreLon);
    QFETCH(double, fromLon);
    QFETCH(double, toLon);
    QTemporaryDir dir;
    const QString file = dir.filePath("skyloom.ini");
    if (!ini.isEmpty()) writeText(file, ini);
    FakePlatform fake;

    RegionEntry world;
    QVERIFY(ReadRegionSettings(file, world));
    QCOMPARE(world.code, code);
    QCOMPARE(world.centreLon, centreLon);
    // The edges come from the code and centre read just before, so the settings must be read
    // first.
    SetWorldView(world);
    QCOMPARE(world.fromLon, fromLon);
    QCOMPARE(world.toLon, toLon);
    // Latitudes run from 0 to 180 here, so the view reaches from pole to pole in each row.
    QCOMPARE(world.fromLat, 0.0);
    QCOMPARE(world.toLat, 180.0);
    if (ini.isEmpty()) {
        const QByteArray written = readText(file);
        QVERIFY(written.contains("CentreWorld=1"));
        QVERIFY(written.contains("CentreWorldAtLON=0"));
    }
}

// The rows together show a size range of 6 to 14: 5 and 15 are refused, 6 and 14 stay. A refused
// size becomes 7 for the low and 8 for the high resolution, not the nearest end of the range, and
// the name is kept.
void StartupTest::fontValidation_data() {
    QTest::addColumn<QByteArray>("fonts");
    QTest::addColumn<QString>("loName");
    QTest::addColumn<int>("loSize");
    QTest::addColumn<QString>("hiName");
    QTest::addColumn<int>("hiSize");
    QTest::newRow("sizes below and above the range")
        << QByteArray("LowResolution=Arial,5\nHighResolution=Arial,15\n") << "Arial" << 7 << "Arial"
        << 8;
    QTest::newRow("sizes in range stay")
        << QByteArray("LowResolution=DejaVu Sans,10\nHighResolution=DejaVu Sans,14\n")
        << "DejaVu Sans" << 10 << "DejaVu Sans" << 14;
    // An empty name is treated like an unknown one. Name and size are judged apart, so the sizes 9
    // and 6 survive the change to Arial.
    QTest::newRow("unknown font becomes Arial")
        << QByteArray("LowResolution=No Such Face,9\nHighResolution=,6\n") << "Arial" << 9
        << "Arial" << 6;
    QTest::newRow("letter case of the name ignored, kept as written")
        << QByteArray("LowResolution=dejavu sans,8\nHighResolution=DEJAVU SANS,9\n")
        << "dejavu sans" << 8 << "DEJAVU SANS" << 9;
    // Rounding comes before the range check: 6.5 becomes 6 and 13.5 becomes 14, and both are still
    // in range.
    QTest::newRow("size rounds half to even")
        << QByteArray("LowResolution=Arial,6.5\nHighResolution=Arial,13.5\n") << "Arial" << 6
        << "Arial" << 14;
    // Installed from two foundries, the family is listed as "Nimbus Sans [urw]" only.
    QTest::newRow("family listed with its foundry")
        << QByteArray("LowResolution=Nimbus Sans,9\nHighResolution=nimbus sans [URW],10\n")
        << "Nimbus Sans" << 9 << "nimbus sans [URW]" << 10;
    // A foundry in brackets may differ from what is listed as long as the family itself is
    // installed. The bare name "Nimbus" is only the beginning of a listed family, which is not a
    // match.
    QTest::newRow("another foundry of an installed family")
        << QByteArray("LowResolution=DejaVu Sans [other],9\nHighResolution=Nimbus,10\n")
        << "DejaVu Sans [other]" << 9 << "Arial" << 10;
}

void StartupTest::fontValidation() {
    QFETCH(QByteArray, fonts);
    QFETCH(QString, loName);
    QFETCH(int, loSize);
    QFETCH(QString, hiName);
    QFETCH(int, hiSize);
    QTemporaryDir dir;
    const QString file = dir.filePath("skyloom.ini");
    writeText(file, "[Fonts]\n" + fonts);
    FakePlatform fake;

    fake.fonts << QStringLiteral("Nimbus Sans [urw]");

    FontTable table;
    // The last field is the key looked up in the file, so it must match the keys in the rows; the
    // sizes 7 and 8 are the ones the first row expects back.
    table[0] = FontEntry{"LORES", "DejaVu Sans", 7, "LowResolution"};
    table[1] = FontEntry{"HIRES", "DejaVu Sans", 8, "HighResolution"};
    QVERIFY(ReadFontSettings(file, table));
    // Reading takes over what the file says, and this second step corrects it against the list it
    // is handed. The corrected table is what the rows describe.
    ValidateFonts(table, fake.installedFontFamilies());
    QCOMPARE(table[0].name, loName);
    QCOMPARE(int(table[0].size), loSize);
    QCOMPARE(table[1].name, hiName);
    QCOMPARE(int(table[1].size), hiSize);
}

void StartupTest::colourClamping_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("red");
    QTest::addColumn<int>("green");
    QTest::addColumn<int>("blue");
    // Each part is limited to 0 to 255 by itself: 300 becomes 255 and -4 becomes 0, while 12 is
    // left alone.
    QTest::newRow("above and below the range") << QByteArray("300,-4,12") << 255 << 0 << 12;
    // A key that is present but empty is a value of its own; it does not fall back to the loaded
    // colour 9,9,9.
    QTest::newRow("empty value is black") << QByteArray("") << 0 << 0 << 0;
    // Parts that are not given count as 0.
    QTest::newRow("one part") << QByteArray("17") << 17 << 0 << 0;
    // Halves go to the even neighbour: 0.5 to 0, 1.5 to 2 and 254.5 to 254.
    QTest::newRow("halves to even") << QByteArray("0.5,1.5,254.5") << 0 << 2 << 254;
}

void StartupTest::colourClamping() {
    QFETCH(QByteArray, value);
    QFETCH(int, red);
    QFETCH(int, green);
    QFETCH(int, blue);
    QTemporaryDir dir;
    const QString file = dir.filePath("skyloom.ini");
    writeText(file, "[Colors]\nCoastline=" + value + "\n");
    FakePlatform fake;

    ColorTable colors;
    // All the other entries share one key that the file lacks. The first to be read stores its
    // loaded colour 1,2,3, and later ones find that same value, so each ends up unchanged.
    for (ColorEntry& color : colors) color = ColorEntry{"X", Rgb{1, 2, 3}, "Other"};
    colors[kColorCoast] = ColorEntry{"COAST", Rgb{9, 9, 9}, "Coastline"};
    QVERIFY(ReadColorSettings(file, colors));
    QCOMPARE(colors[kColorCoast].rgb,
             (Rgb{std::int16_t(red), std::int16_t(green), std::int16_t(blue)}));
    // A missing key takes the loaded value and writes it.
    QCOMPARE(colors[kColorMapBg].rgb, (Rgb{1, 2, 3}));
    QVERIFY(readText(file).contains("Other=1,2,3"));
}

void StartupTest::programSettings_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<int>("howMany");
    QTest::addColumn<bool>("checkDest");
    QTest::addColumn<bool>("checkStop");
    QTest::addColumn<bool>("checkArr");
    QTest::newRow("stored values") << QByteArray(
                                          "[Program]\nRandomFlitHowMany=1\nSeleDestCheckDest=0\n"
                                          "SeleDestCheckStop=1\nSeleDestCheckArr=0\n")
                                   << false << 1 << false << true << false;
    // 0.5 rounds to 0, which is out of range and gives the default 2. For the switches, "no" and
    // an empty value count as on; the plain 0 turns one off.
    QTest::newRow("out of range and unknown values")
        << QByteArray(
               "[Program]\nRandomFlitHowMany=0.5\nSeleDestCheckDest=no\n"
               "SeleDestCheckStop=\nSeleDestCheckArr=0\n")
        << false << 2 << true << true << false;
    QTest::newRow("half rounds to even")
        << QByteArray("[Program]\nRandomFlitHowMany=1.5\n") << false << 2 << true << true << true;
    // The defaults cannot be written: the built-in values, and start-up goes on.
    QTest::newRow("missing keys, read-only file")
        << QByteArray("[Other]\nX=1\n") << true << 2 << true << true << true;
}

void StartupTest::programSettings() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, readOnly);
    QFETCH(int, howMany);
    QFETCH(bool, checkDest);
    QFETCH(bool, checkStop);
    QFETCH(bool, checkArr);
    QTemporaryDir dir;
    ProgramState state;
    state.paths = ResolveAppPaths(dir.path());
    writeText(state.paths.IniFile, ini);
    // Permission bits do not hold back root, so the tests with read-only files and folders need an
    // ordinary user.
    if (readOnly) QVERIFY(QFile::setPermissions(state.paths.IniFile, QFile::ReadOwner));
    // A value that no row expects, so a match below shows that the setting was really taken from
    // the file or the default.
    state.flights.RandomFlitHowMany = 0;
    FakePlatform fake;

    ReadProgramSettings(state);
    QFile::setPermissions(state.paths.IniFile, QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(state.flights.RandomFlitHowMany, howMany);
    QCOMPARE(state.flights.SeleDestCheckDest, checkDest);
    QCOMPARE(state.flights.SeleDestCheckStop, checkStop);
    QCOMPARE(state.flights.SeleDestCheckArr, checkArr);
    // Each of the four missing keys fails to be written and reports it on its own. Unlike the
    // fonts, colours and region, these settings do not end the run.
    QCOMPARE(fake.messages.size(), std::size_t(readOnly ? 4 : 0));
}

// Each row names the first section missing from the file and the key expected in the message,
// which is the first one start-up looks up in that section.
void StartupTest::readOnlySettingsEndRun_data() {
    QTest::addColumn<QString>("missingSection");
    QTest::addColumn<QString>("failingKey");
    QTest::newRow("fonts") << "Fonts"
                           << "LowResolution";
    QTest::newRow("colours") << "Colors"
                             << "MapBackground";
    QTest::newRow("flight colours, first in sort order") << "FlightColors"
                                                         << "EX";
    QTest::newRow("centre of the world map") << "Region"
                                             << "CentreWorld";
}

void StartupTest::readOnlySettingsEndRun() {
    QFETCH(QString, missingSection);
    QFETCH(QString, failingKey);
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    const QString file = dir.filePath("skyloom.ini");
    const QByteArray before = settingsUpTo(missingSection);
    writeText(file, before);
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));

    FakePlatform fake;
    ProgramState state;
    const StartupOutcome outcome = Main(state, dir.path());
    // The content is read while the file is still write-protected, so the comparison below sees
    // just what the run left behind.
    const QByteArray after = readText(file);
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY(!outcome.ok);
    QVERIFY(!state.databases.databasesOpen);
    QVERIFY(!anyWindowVisible());
    QCOMPARE(after, before);
    // One message means that the first failed write stopped the run: the sections after the
    // missing one are absent too and would otherwise have reported as well.
    QCOMPARE(fake.messages.size(), std::size_t(1));
    const Message& message = fake.messages.front();
    QCOMPARE(message.icon, MessageIcon::Exclamation);
    QVERIFY2(
        message.text.contains("Section = '" + missingSection + "', Entry = '" + failingKey + "'"),
        qPrintable(message.text));
}

void StartupTest::refusedSettingsFileGivesOneBox_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo"
                          << "is not a regular file.";
    // The link itself looks harmless by name; its target is a device, so the test for a regular
    // file has to follow the link. Reading it to the end would never finish.
    QTest::newRow("link to /dev/zero") << "zero"
                                       << "is not a regular file.";
    QTest::newRow("folder") << "folder"
                            << "is not a regular file.";
    QTest::newRow("larger than 16 MB") << "huge"
                                       << "is larger than 16 MB.";
    QTest::newRow("missing in a read-only folder") << "read-only folder"
                                                   << "cannot be made";
}

void StartupTest::refusedSettingsFileGivesOneBox() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    const QString file = dir.filePath("skyloom.ini");
    // Opening a FIFO for reading blocks until a writer comes, and there is none here. The kind of
    // file must be found out before it is opened in the ordinary way, or the test hangs.
    if (kind == u"fifo") QVERIFY(::mkfifo(QFile::encodeName(file).constData(), 0644) == 0);
    if (kind == u"zero") QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    if (kind == u"folder") QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("skyloom.ini")));
    if (kind == u"huge") {
        QFile huge(file);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        // One byte over the limit: 16 * 1024 * 1024 + 1 = 16777217. Resizing sets the length
        // without writing that much data.
        QVERIFY(huge.resize(16 * 1024 * 1024 + 1));
    }
    const auto folderPermissions = QFile::permissions(dir.path());
    // The execute bit stays on because a folder needs it for reaching the files inside; without
    // the write bit no new file can be made there.
    if (kind == u"read-only folder")
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    FakePlatform fake;
    ProgramState state;
    const StartupOutcome outcome = Main(state, dir.path());
    // Must come before the checks, which return on failure: the temporary directory cannot delete
    // the entries of a folder that is not writable.
    QFile::setPermissions(dir.path(), folderPermissions);

    // The fonts cannot be stored, which ends the run as a failed write does; the user hears
    // why once, not once more for every default that could not be written.
    QVERIFY(!outcome.ok);
    QVERIFY(!anyWindowVisible());
    QCOMPARE(fake.messages.size(), std::size_t(1));
    QVERIFY2(fake.messages.front().text.startsWith("The file '" + file + "' " + reason),
             qPrintable(fake.messages.front().text));
}

// Makes start-up fail at the fonts with the splash still up, and then makes the unload of the main
// window fail as well, so that the order of the two messages shows when the splash was closed.
void StartupTest::failedStartClosesSplashBeforeUnload() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    const QString file = dir.filePath("skyloom.ini");
    // The main window is saved, so its unload writes State, Position and Size; Position
    // changes (the stored text is no number) and cannot be written.
    QByteArray before = settingsUpTo("Fonts");
    // The section header is part of the pattern because other sections contain Save=0 too, and
    // those must stay off.
    before.replace("[MainWindow]\r\nSave=0", "[MainWindow]\r\nSave=1");
    before.replace("Position=0,0", "Position=here");
    writeText(file, before);
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));

    SplashWatch watch;
    ProgramState state;
    const StartupOutcome outcome = Main(state, dir.path());
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    QVERIFY(!outcome.ok);
    const std::vector<Message>& messages = watch.fake.messages;
    // One message for the fonts that end the run and one for the unload; the run must not stay
    // silent about the second failure.
    QCOMPARE(messages.size(), std::size_t(2));
    QVERIFY(messages[0].text.contains("Section = 'Fonts'"));
    // The unload's keys in one message, naming only what changed.
    QVERIFY2(messages[1].text.contains("Section = 'MainWindow', Entry = 'Position'"),
             qPrintable(messages[1].text));
    QVERIFY(!messages[1].text.contains("Entry = 'State'"));
    // The failing key ends the run while the splash is up; the unload comes after it closed.
    QCOMPARE(watch.splashShown, (std::vector<bool>{true, false}));
}

// The data is read beside the splash window; what it has to say still comes as a box over
// the splash, from the thread of the windows, in order.
void StartupTest::dataMessagesComeOverTheSplash_data() {
    QTest::addColumn<QString>("problem");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<int>("messages");
    // One box for each of the two files and the closing one about the abort.
    QTest::newRow("two files missing") << "missing" << false << 3;
    QTest::newRow("reference data no database") << "broken" << false << 1;
    // The river file is optional, so a damaged one costs a warning and the program still starts;
    // the reference data in the row above is required.
    QTest::newRow("rivers no database") << "rivers" << true << 1;
}

void StartupTest::dataMessagesComeOverTheSplash() {
    QFETCH(QString, problem);
    QFETCH(bool, starts);
    QFETCH(int, messages);
    QTemporaryDir dir;
    fixture::ProgramFolderOptions options;
    options.riverFile = true;
    options.vmadataFile = problem != u"missing";
    options.coastFile = problem != u"missing";
    fixture::WriteProgramFolder(dir.path(), options);
    if (problem == u"broken") fixture::WriteFile(dir.filePath("app_data/slmdata.mdb"), "text\n");
    if (problem == u"rivers") fixture::WriteFile(dir.filePath("app_map/river.mdb"), "text\n");

    SplashWatch watch;
    ProgramState state;
    StartupOutcome outcome = Main(state, dir.path());

    QCOMPARE(outcome.ok, starts);
    QCOMPARE(watch.fake.messages.size(), std::size_t(messages));
    // Both lists must have exactly one true entry for each expected message, so a single box shown
    // after the splash closed, or from the reading thread, fails the test.
    QCOMPARE(watch.splashShown, std::vector<bool>(std::size_t(messages), true));
    QCOMPARE(watch.onWindowThread, std::vector<bool>(std::size_t(messages), true));
    // Closing unloads the window while the state and the folder still exist. Rows that fail to
    // start have no window.
    if (outcome.mainWindow) outcome.mainWindow->close();
}

void StartupTest::unreadableDataFileEndsCleanly_data() {
    QTest::addColumn<QString>("brokenFile");
    QTest::addColumn<QString>("table");
    // A file that does not open as a database has no table to name.
    QTest::newRow("reference data is no database") << "app_data/slmdata.mdb"
                                                   << "";
    QTest::newRow("airline data without table fsrv") << "app_data/vmadata.mdb"
                                                     << "fsrv";
}

void StartupTest::unreadableDataFileEndsCleanly() {
    QFETCH(QString, brokenFile);
    QFETCH(QString, table);
    QTemporaryDir dir;
    fixture::ProgramFolderOptions options;
    // A null text in place of the SQL leaves the table out, so the file still opens as a database
    // and the fault shows up only when the table is read.
    if (table == u"fsrv") options.fsrv = QString();
    fixture::WriteProgramFolder(dir.path(), options);
    // An empty table name selects the other kind of damage: the valid file is overwritten with
    // text after the folder has been built.
    if (table.isEmpty())
        fixture::WriteFile(dir.filePath(brokenFile), "This is a text file, not a database.\n");

    FakePlatform fake;
    ProgramState state;
    const StartupOutcome outcome = Main(state, dir.path());

    QVERIFY(!outcome.ok);
    QVERIFY(!state.databases.databasesOpen);
    // The airline database must not stay open after the failure, even in the row where it could be
    // opened and just lacked a table.
    QVERIFY(!state.databases.vmadata);
    QVERIFY(!anyWindowVisible());
    QCOMPARE(fake.messages.size(), std::size_t(1));
    const Message& message = fake.messages.front();
    QCOMPARE(message.icon, MessageIcon::Error);
    QCOMPARE(message.title, QStringLiteral("Skyloom"));
    QVERIFY2(message.text.contains(dir.filePath(brokenFile)), qPrintable(message.text));
    if (!table.isEmpty())
        QVERIFY2(message.text.contains("'" + table + "'"), qPrintable(message.text));
    QVERIFY(message.text.endsWith("The program aborts."));
}

// Covers two kinds of flaw that cost only a part of the data: a damaged optional map file and an
// unusable region row. Each row sets either damaged and how, or region, and leaves the rest empty.
void StartupTest::leftOutDataWarnsOnceAndStarts_data() {
    QTest::addColumn<QString>("damaged");  // map file written as text or cut in half
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("region");  // an extra region row of table reg
    QTest::addColumn<QString>("named");   // what the one warning names
    QTest::newRow("rivers not a database")
        << "river.mdb"
        << "text"
        << ""
        << "app_map/river.mdb' cannot be read: file is not a database";
    // The first half keeps the file header, so the file passes as a database and the damage is
    // noticed later than with plain text; hence the different reason in the warning.
    QTest::newRow("boundaries cut in half")
        << "ibound.mdb"
        << "half"
        << ""
        << "app_map/ibound.mdb' cannot be read: database disk image is malformed";
    // 1e308 is a valid double but far beyond the range of a float, so the bound has to be checked
    // before it is narrowed.
    QTest::newRow("region with an east edge of 1e308")
        << ""
        << ""
        << "('BIG', 'Endless', 4, 100.0, 20.0, 1e308, 60.0)"
        << "Code = BIG (Endless): a bound lies outside the map";
    // The region spans 0.00001 degree each way, far below the minimum of 0.1 degree, although its
    // bounds are in order and on the map.
    QTest::newRow("region of a few metres") << ""
                                            << ""
                                            << "('DOT', 'Dot', 4, 100.0, 20.0, 100.00001, 20.00001)"
                                            << "Code = DOT (Dot): it spans less than 0.1 degree";
}

void StartupTest::leftOutDataWarnsOnceAndStarts() {
    QFETCH(QString, damaged);
    QFETCH(QString, how);
    QFETCH(QString, region);
    QFETCH(QString, named);
    QTemporaryDir dir;
    fixture::ProgramFolderOptions options;
    options.riverFile = true;
    options.iboundFile = true;
    // The row is appended to the default ones, so the test can also see that the good regions
    // remain.
    if (!region.isEmpty())
        options.reg = fixture::DefaultSql("reg") + "INSERT INTO reg VALUES " + region + ";\n";
    fixture::WriteProgramFolder(dir.path(), options);
    if (!damaged.isEmpty()) {
        const QString path = dir.filePath("app_map/" + damaged);
        const QByteArray whole = fixture::ReadFile(path);
        fixture::WriteFile(path, how == u"half" ? whole.left(whole.size() / 2)
                                                : QByteArray("Not a database at all.\n"));
    }

    FakePlatform fake;
    ProgramState state;
    StartupOutcome outcome = Main(state, dir.path());
    QVERIFY(outcome.ok);
    QCOMPARE(fake.messages.size(), std::size_t(1));
    const Message& warning = fake.messages.front();
    QCOMPARE(warning.icon, MessageIcon::Exclamation);
    QVERIFY2(warning.text.contains(named), qPrintable(warning.text));

    // A damaged optional file counts as missing: its layer cannot be switched on.
    MainWindow& window = *outcome.mainWindow;
    QCOMPARE(state.paths.RiverDbPresent, damaged != u"river.mdb");
    QCOMPARE(state.paths.IBoundDbPresent, damaged != u"ibound.mdb");
    QCOMPARE(window.findChild<QAction*>("mnuViewRiver")->isEnabled(), damaged != u"river.mdb");
    QCOMPARE(window.findChild<QAction*>("mnuViewIBound")->isEnabled(), damaged != u"ibound.mdb");
    // A bad region row is not in the menu; the others are.
    QStringList regions;
    // Counting starts at 1 because entry 0 holds the world view; the last region is at index
    // regionCount() itself.
    for (int r = 1; r <= state.tables.regionCount(); ++r) regions << state.tables.regions[r].code;
    QCOMPARE(regions, (QStringList{"EUR", "ATL", "PAC"}));
    window.close();
}

// The undisturbed run: a complete folder without a settings file must start without a message,
// store its defaults and let go of the databases when the window closes.
void StartupTest::startsOnFixtureFolder() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    FakePlatform fake;
    ProgramState state;
    StartupOutcome outcome = Main(state, dir.path());

    QVERIFY(outcome.ok);
    QVERIFY(fake.messages.empty());
    QVERIFY(outcome.mainWindow->isVisible());
    // Painted on a worker during start-up, at every size a desktop may ask for.
    QCOMPARE(outcome.mainWindow->windowIcon().availableSizes().size(), 6);
    QVERIFY(state.databases.databasesOpen);
    // The random numbers are seeded exactly once in a whole start.
    QCOMPARE(fake.seeds, 1);
    // The world view around 75 degrees west is the requested view.
    QCOMPARE(state.view.ReqFromLon, 290.0f);
    QCOMPARE(state.view.ReqToLon, 280.0f);
    QCOMPARE(state.view.ReqFromLat, 0.0f);
    QCOMPARE(state.view.ReqToLat, 180.0f);
    QCOMPARE(state.tables.regions[0].code, QStringLiteral("1"));
    QCOMPARE(state.flights.RandomFlitHowMany, 2);
    QVERIFY(state.flightDisplay.ShowFSrvFlit);

    // Every default a first start writes is in the file now.
    const QByteArray ini = readText(dir.filePath("skyloom.ini"));
    // The texts are looked for anywhere in the file, without regard to the section. A missing one
    // is named in the failure message.
    for (const char* key : {"SecondsToShow=2", "Save=1", "State=0", "Save=0", "Coastline=0,192,0",
                            "LowResolution=DejaVu Sans,7", "EX=255,0,0", "CentreWorld=1",
                            "RandomFlitHowMany=2", "SeleDestCheckArr=1"})
        QVERIFY2(ini.contains(key), key);

    // Closing has to run the unload at once, since the next two lines check its effects without
    // returning to an event loop.
    outcome.mainWindow->close();
    QVERIFY(outcome.mainWindow->isUnloaded());
    QVERIFY(!state.databases.databasesOpen);
}

// Supplies a main function with a QApplication, which the windows need. The class is declared in a
// .cpp file, so its generated moc code has to be included below it.
QTEST_MAIN(StartupTest)
#include "app_startup_test.moc"
