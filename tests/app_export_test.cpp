/*
 * Checks the export of the map to an image, first by calling the parsers and RunExport in this
 * process, then by starting the built program with --export. An export works in a temporary
 * folder, and a settings file for it has to be written before the run, because saved layers and
 * great circles are taken from there. What was drawn is judged by the colours of single pixels or
 * by comparing whole images.
 */
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mapexport.h"
#include "app/programstate.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

namespace {

const QRgb kBackground = qRgb(0, 0, 96);  // MAPBG of the fixture
const QRgb kCoast = qRgb(0, 192, 0);
const QRgb kCentre = qRgb(255, 0, 0);

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
}

// Found from the test's own folder and not from the working directory, which the tests set
// differently for the started program.
QString programPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/skyloom");
}

}  // namespace

class ExportTest : public QObject {
    Q_OBJECT

  private slots:
    void parsesSizeAndView_data();
    void parsesSizeAndView();
    void drawsTheMapAtTheRequestedSize_data();
    void drawsTheMapAtTheRequestedSize();
    void greatCirclesFromTheFlagOrTheSettings_data();
    void greatCirclesFromTheFlagOrTheSettings();
    void commandLineWritesPng();
    void commandLineFailureGoesToStandardError();
};

void ExportTest::parsesSizeAndView_data() {
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("sizeOk");
    QTest::addColumn<QString>("view");
    QTest::addColumn<bool>("viewOk");
    QTest::newRow("plain") << "800x400" << true << "160,20,240,60" << true;
    // West 300 and east 20 are accepted as a view of 80 degrees that runs over the seam, so west
    // may exceed east; equal longitudes, in the next row, are refused. An upper-case X is accepted
    // too.
    QTest::newRow("across the seam") << "1X1" << true << "300,0,20,180" << true;
    QTest::newRow("zero width, equal longitudes") << "0x400" << false << "100,20,100,60" << false;
    // Latitudes count downwards here: the top must be the smaller number, so 60 to 50 is refused.
    QTest::newRow("too large, top below bottom") << "20000x10" << false << "10,60,20,50" << false;
    QTest::newRow("words") << "big" << false << "west,top,east,bottom" << false;
    QTest::newRow("spaced size, three bounds") << "800 x 400" << false << "10,20,30" << false;
    QTest::newRow("largest size, latitude past the pole")
        << "16384x16384" << true << "10,20,30,180.5" << false;
}

void ExportTest::parsesSizeAndView() {
    QFETCH(QString, size);
    QFETCH(bool, sizeOk);
    QFETCH(QString, view);
    QFETCH(bool, viewOk);
    QCOMPARE(ParseExportSize(size).has_value(), sizeOk);
    QCOMPARE(ParseExportView(view).has_value(), viewOk);
}

void ExportTest::drawsTheMapAtTheRequestedSize_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("centreMark");
    // An empty ini stands for no settings file at all.
    QTest::newRow("layers from the settings: centre mark off") << QByteArray() << false;
    QTest::newRow("centre mark saved on")
        << QByteArray("[MenuEntryChecked]\nSave=1\nViewCentreOfMap=1\n") << true;
    QTest::newRow("centre mark saved on, saving off")
        << QByteArray("[MenuEntryChecked]\nSave=0\nViewCentreOfMap=1\n") << false;
}

void ExportTest::drawsTheMapAtTheRequestedSize() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, centreMark);
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    if (!ini.isEmpty()) writeText(dir.filePath("skyloom.ini"), ini);
    const QString png = dir.filePath("map.png");

    // 800 × 400 pixels over 80 × 40 degrees: 10 pixels per degree, no margins. The first
    // world coastline runs from map (170, 40) to (175, 42): pixels (100, 200) to (150, 220).
    FakePlatform fake;
    ProgramState state;
    ExportRequest request;
    request.file = png;
    request.size = QSize(800, 400);
    request.view = std::array<float, 4>{160, 20, 240, 60};
    // The fake is not passed on, yet the messages of the run land in it, so it has to exist before
    // this call.
    QCOMPARE(RunExport(state, dir.path(), request), 0);
    QVERIFY(fake.messages.empty());
    QVERIFY(!state.databases.databasesOpen);

    QImage image(png);
    QCOMPARE(image.size(), QSize(800, 400));
    QCOMPARE(image.pixel(100, 200), kCoast);
    QCOMPARE(image.pixel(150, 220), kCoast);
    // Halfway along the first coast segment: ((100 + 150) / 2, (200 + 220) / 2). The two
    // background points lie off it, at map (230, 25) and (170, 43).
    QCOMPARE(image.pixel(125, 210), kCoast);
    QCOMPARE(image.pixel(700, 50), kBackground);
    QCOMPARE(image.pixel(100, 230), kBackground);
    // The centre mark's cross: 60 window units (4 pixels) right of the centre.
    QCOMPARE(image.pixel(403, 200) == kCentre, centreMark);

    // The missing defaults are written as a start writes them, but no window place or size:
    // without a screen they would be made up.
    const QByteArray settings = fixture::ReadFile(dir.filePath("skyloom.ini"));
    // The line break in front makes the search match a key from its start, not the end of a longer
    // one.
    QVERIFY2(settings.contains("\nState=0"), settings.constData());
    QVERIFY2(!settings.contains("Position=") && !settings.contains("Size="), settings.constData());

    // Besides the image, only the settings file.
    QStringList files = QDir(dir.path()).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, (QStringList{"map.png", "skyloom.ini"}));
}

void ExportTest::greatCirclesFromTheFlagOrTheSettings_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("curved");
    QTest::newRow("neither: straight") << QByteArray() << false << false;
    QTest::newRow("the flag") << QByteArray() << true << true;
    QTest::newRow("the saved check mark")
        << QByteArray("[MenuEntryChecked]\nSave=1\nViewGreatCircleRoutes=1\n") << false << true;
}

void ExportTest::greatCirclesFromTheFlagOrTheSettings() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, flag);
    QFETCH(bool, curved);
    // Every export gets a new folder, fake and state, so the settings that the first run writes
    // cannot reach the second. A failed run gives a null image, which the QVERIFY below catches.
    const auto exported = [](const QByteArray& settings, bool greatCircles) {
        QTemporaryDir dir;
        fixture::WriteProgramFolder(dir.path());
        if (!settings.isEmpty()) writeText(dir.filePath("skyloom.ini"), settings);
        FakePlatform fake;
        ProgramState state;
        ExportRequest request;
        request.file = dir.filePath("map.png");
        request.size = QSize(800, 400);
        request.view = std::array<float, 4>{160, 20, 240, 60};
        // The flights are asked for because the difference shows on their legs; without legs there
        // would be nothing to bend.
        request.flights = ExportFlights{true, {}};
        request.greatCircles = greatCircles;
        if (RunExport(state, dir.path(), request) != 0) return QImage();
        return QImage(request.file);
    };
    // The straight reference comes from a run with neither flag nor settings. The first row
    // repeats exactly that run and expects equal images, which shows that a difference in the
    // other rows comes from the great circles.
    const QImage straight = exported(QByteArray(), false);
    const QImage image = exported(ini, flag);
    QVERIFY(!straight.isNull() && !image.isNull());
    // The fixture's legs run some 15 degrees east and west near 50° N: their great circles
    // bow north by a few pixels.
    QCOMPARE(image != straight, curved);
}

void ExportTest::commandLineWritesPng() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The started program would inherit these from the test. Without them it has neither a chosen
    // platform plugin nor an X display, so the export has to manage without a screen.
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    program.setProcessEnvironment(environment);
    program.start(programPath(), {"--export", "world.png", "--size", "640x360"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QImage image(dir.filePath("world.png"));
    QCOMPARE(image.size(), QSize(640, 360));
    // The world view of the settings: background in the corner, coastline drawn somewhere.
    QCOMPARE(image.pixel(0, 0), kBackground);
    bool coastSeen = false;
    for (int y = 0; y < image.height() && !coastSeen; ++y) {
        for (int x = 0; x < image.width() && !coastSeen; ++x)
            coastSeen = image.pixel(x, y) == kCoast;
    }
    QVERIFY(coastSeen);
}

void ExportTest::commandLineFailureGoesToStandardError() {
    QTemporaryDir dir;  // no data files at all
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(programPath(), {"--export", "map.png"});
    QVERIFY(program.waitForFinished(60000));
    QVERIFY(program.exitCode() != 0);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // The path in the message starts with the working directory, so that is where the program
    // looks for its data.
    QVERIFY2(errors.contains("File '" + dir.path() + "/app_data/slmdata.mdb' could not be found."),
             qPrintable(errors));
    QVERIFY(errors.contains("Not all files found. The program aborts."));
    QVERIFY(!QFile::exists(dir.filePath("map.png")));
}

QTEST_MAIN(ExportTest)
#include "app_export_test.moc"
