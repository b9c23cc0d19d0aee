/*
 * Checks which airport layers end up in an exported image, first by parsing layer lists, then by
 * reading two pixels of the drawn map, and last through the built program's command line. One
 * pixel lies on an airport found in both layers and the other on one found only among all
 * airports, so together they tell the layers apart.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mapexport.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"
#include "support/fixtureexport.h"

// The image export with the airport layers: those the saved check marks switch on, or the
// layers named on the command line.

namespace {

const QRgb kAllAirports = qRgb(192, 192, 192);  // APALL of the fixture
const QRgb kDestinations = qRgb(255, 255, 0);   // APDEST

QString programPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/skyloom");
}

// ExportFixture's view: 10 pixels per degree. VMH at (185.5, 40.25) has its dot around pixel
// (255, 202), ALD (only in allaprt) at (160, 45) around (0, 250). Null when anything failed.
QImage Export(const QByteArray& ini, std::optional<LayerSwitches> layers) {
    const FixtureExport result = ExportFixture(ini, layers, {});
    // A null image has size 0 × 0, so the size check in the test fails before any pixel is read.
    return result.status == 0 && result.messages.isEmpty() ? result.image : QImage();
}

}  // namespace

// Lets the optional travel through a QVariant, in which the test table stores its values. It has
// to come before the first use in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::optional<LayerSwitches>)

class ExportAirportsTest : public QObject {
    Q_OBJECT

  private slots:
    void parsesLayerLists_data();
    void parsesLayerLists();
    void drawsTheAirportLayersAsked_data();
    void drawsTheAirportLayersAsked();
    void commandLineTakesLayers();
};

void ExportAirportsTest::parsesLayerLists_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("layers");  // c r b a d, "1" for each layer on
    // An empty text is a valid list that switches each layer off, which differs from a refused
    // text, where no value comes back.
    QTest::newRow("empty: none") << "" << true << "00000";
    QTest::newRow("all five, spaced")
        << "centre, rivers,boundaries , airports,destinations" << true << "11111";
    QTest::newRow("airports only") << "airports" << true << "00010";
    // Names have to match exactly: a missing s or a capital letter refuses the whole list.
    QTest::newRow("unknown name") << "airport" << false << "";
    QTest::newRow("twice") << "rivers,rivers" << false << "";
    QTest::newRow("empty item") << "centre,,rivers" << false << "";
    QTest::newRow("upper case") << "Airports" << false << "";
}

void ExportAirportsTest::parsesLayerLists() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(QString, layers);
    const std::optional<LayerSwitches> parsed = ParseExportLayers(text);
    QCOMPARE(parsed.has_value(), ok);
    if (!parsed) return;
    // Each switch prints as 0 or 1, so "airports" alone gives 00010, the fourth place being all
    // airports.
    const QString on = QString::number(parsed->centreMark) + QString::number(parsed->rivers) +
                       QString::number(parsed->boundaries) + QString::number(parsed->allAirports) +
                       QString::number(parsed->destinations);
    QCOMPARE(on, layers);
}

void ExportAirportsTest::drawsTheAirportLayersAsked_data() {
    QTest::addColumn<QByteArray>("ini");
    // No value here means the saved check marks decide; a value replaces them.
    QTest::addColumn<std::optional<LayerSwitches>>("layers");
    QTest::addColumn<QRgb>("atVmh");
    QTest::addColumn<bool>("aldDrawn");
    const QByteArray saved("[MenuEntryChecked]\nSave=1\nViewAllAirport=1\nViewDestination=1\n");
    QTest::newRow("saved check marks: both, the destination on top")
        << saved << std::optional<LayerSwitches>() << kDestinations << true;
    QTest::newRow("saving off: no airports")
        << QByteArray("[MenuEntryChecked]\nSave=0\nViewAllAirport=1\n")
        << std::optional<LayerSwitches>() << qRgb(0, 0, 96) << false;
    // The saved marks also switch the destinations on, but VMH shows the colour of all airports,
    // so the named layers replace the saved ones and are not added to them.
    QTest::newRow("named layers win: all airports only")
        << saved << std::optional(LayerSwitches{false, false, false, true, false}) << kAllAirports
        << true;
    QTest::newRow("named layers win: destinations only")
        << QByteArray() << std::optional(LayerSwitches{false, false, false, false, true})
        << kDestinations << false;
}

void ExportAirportsTest::drawsTheAirportLayersAsked() {
    QFETCH(QByteArray, ini);
    QFETCH(std::optional<LayerSwitches>, layers);
    QFETCH(QRgb, atVmh);
    QFETCH(bool, aldDrawn);
    const QImage image = Export(ini, layers);
    QCOMPARE(image.size(), QSize(800, 400));
    QCOMPARE(image.pixel(255, 202), atVmh);
    // ALD lies on the west edge of the view, so only the part of its dot from x = 0 on is in the
    // image.
    QCOMPARE(image.pixel(0, 250) == kAllAirports, aldDrawn);
}

void ExportAirportsTest::commandLineTakesLayers() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(programPath(), {"--export", "map.png", "--size", "800x400", "--view",
                                  "160,20,240,60", "--layers", "destinations"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(QImage(dir.filePath("map.png")).pixel(255, 202), kDestinations);

    QProcess wrong;
    wrong.setWorkingDirectory(dir.path());
    // One unknown name refuses the list although "airports" is valid, and the program ends with
    // status 2 without writing an image.
    wrong.start(programPath(), {"--export", "other.png", "--layers", "airports,lakes"});
    QVERIFY(wrong.waitForFinished(60000));
    QCOMPARE(wrong.exitCode(), 2);
    QVERIFY(QString::fromUtf8(wrong.readAllStandardError()).contains("--layers"));
    QVERIFY(!QFile::exists(dir.filePath("other.png")));
}

QTEST_MAIN(ExportAirportsTest)
#include "app_exportairports_test.moc"
