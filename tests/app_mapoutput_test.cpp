/*
 * Exports a fixture map as PNG, JPEG, PDF and SVG and checks the files that come out, along with
 * the parsing of file names, paper and scale. Most tests build a request with FixtureRequest, hand
 * it to ExportFixture, which exports into a temporary folder and returns status, messages and
 * bytes, and then decode those bytes. Pictures are compared by position: a pixel that differs from
 * the background colour counts as drawn, and drawn pixels of one picture must have a neighbour in
 * the other. PDF pages are read from the file's text with regular expressions.
 */
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/mapexport.h"
#include "app/programstate.h"
#include "map/mapfiletype.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"
#include "support/programrun.h"

// Lets the test tables carry these types: addColumn and QFETCH pass values through Qt's meta-type
// system, which has to know them. The macro must stand at global scope, outside the unnamed
// namespace below.
Q_DECLARE_METATYPE(LayerSwitches)
Q_DECLARE_METATYPE(std::optional<ExportFlights>)

namespace {

// qRgb sets alpha to 255, so the value compares directly with what pixel() returns for an opaque
// image.
const QRgb kBackground = qRgb(0, 0, 96);  // MAPBG of the fixture
const QRgb kCoast = qRgb(0, 192, 0);

// 800 × 400 pixels over map degrees 160..240 by 20..60: 10 pixels per degree, no margins.
const std::array<float, 4> kFixtureView{160, 20, 240, 60};

// The status stays -1 until RunExport has returned. The tests expect 0 for a written file and 2
// for a refused one.
struct Exported {
    int status = -1;
    QByteArray bytes;
    QStringList messages;
};

// Exports the fixture program folder into a file of the name, and reads it back.
Exported ExportFixture(const QString& name, ExportRequest request) {
    // The folder is deleted when the function returns, so the file must be read into the result
    // before that. A test that needs the file on disk cannot use this helper.
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    FakePlatform fake;
    ProgramState state;
    // The request is a copy, so a caller can pass the same one twice, once for a PNG and once for
    // an SVG, without a file name left over from the first.
    request.file = dir.filePath(name);
    Exported result;
    result.status = RunExport(state, dir.path(), request);
    for (const auto& message : fake.messages) result.messages << message.text;
    result.bytes = fixture::ReadFile(request.file);
    return result;
}

ExportRequest FixtureRequest(QSize size, const LayerSwitches& layers,
                             std::optional<ExportFlights> flights) {
    // Page and scale keep their defaults, and tests set them afterwards. The view is the same for
    // each size, so 400 × 200 pixels show the same degrees as 800 × 400, at 5 pixels per degree.
    ExportRequest request;
    request.size = size;
    request.view = kFixtureView;
    request.layers = layers;
    request.flights = flights;
    return request;
}

// The pixels that are not the background.
std::vector<QPoint> Drawn(const QImage& image) {
    std::vector<QPoint> points;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha takes part in the comparison, so the image should be opaque, which is why
            // callers convert to Format_RGB32 first.
            if (image.pixel(x, y) != kBackground) points.emplace_back(x, y);
        }
    }
    return points;
}

// How many drawn pixels of from have no drawn pixel of to within reach (each way).
int FarFromDrawn(const QImage& from, const QImage& to, int reach) {
    // An image with nothing drawn gives 0 as well, so a caller must make sure by other means that
    // from has content.
    int far = 0;
    for (const QPoint& p : Drawn(from)) {
        bool near = false;
        for (int dy = -reach; dy <= reach && !near; ++dy) {
            // Both loops stop at the first hit. A reach of 2 looks at up to 5 × 5 = 25 positions
            // around p.
            for (int dx = -reach; dx <= reach && !near; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                // The bounds test comes first because near an edge q can lie outside the image,
                // where pixel() has no valid answer.
                near = to.rect().contains(q) && to.pixel(q) != kBackground;
            }
        }
        if (!near) ++far;
    }
    return far;
}

// The image a factor smaller, a pixel drawn where anything of its block is.
QImage Shrunk(const QImage& image, int factor) {
    // Width and height should be multiples of the factor. With 1600 and 4 the last column, 1599,
    // lands in 399 of 400; with 1601 column 1600 would land in 400, outside the small image.
    QImage small(image.width() / factor, image.height() / factor, QImage::Format_RGB32);
    small.fill(kBackground);
    // White only has to differ from kBackground, so that Drawn finds the pixel again. Colours of
    // the original are lost.
    for (const QPoint& p : Drawn(image)) small.setPixel(p.x() / factor, p.y() / factor, 0xffffffff);
    return small;
}

int CountColour(const QImage& picture, QRgb colour) {
    // The conversion makes each pixel one QRgb of four bytes, which the cast of the scan line
    // below relies on. A picture that failed to decode has no lines and counts 0.
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // The top byte of an RGB32 pixel carries no alpha, so it is set to 255 to match colours
        // made by qRgb. The comparison adds 1 or 0.
        for (int x = 0; x < image.width(); ++x) count += (line[x] | 0xff000000u) == colour;
    }
    return count;
}

// Turns on three switches over the defaults. The coast needs none of them: the "coastlines" row
// below expects it from a default LayerSwitches.
LayerSwitches AllLayers() {
    LayerSwitches layers;
    layers.centreMark = true;
    layers.allAirports = true;
    layers.destinations = true;
    return layers;
}

// The number of pages and the first media box of a PDF file, read from its objects.
struct PdfPages {
    int pages = 0;
    QSizeF mediaBox;
};
// Latin-1 turns each byte into one character, so binary streams in the file do not disturb the
// search. Only objects that stand uncompressed in the file can be found.
PdfPages ReadPdfPages(const QByteArray& pdf) {
    PdfPages found;
    // The lookahead keeps out the page tree's own node: "/Type /Pages" has an "s" after "Page" and
    // is not counted.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-z])"));
    found.pages = int(QString::fromLatin1(pdf).count(page));
    // Matches only a box with its origin at 0 0. Without a match mediaBox keeps QSizeF's default
    // of -1 × -1, which fails the size check of the calling test.
    static const QRegularExpression box(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    if (match.hasMatch())
        found.mediaBox = QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble());
    return found;
}

}  // namespace

// Qt Test runs a slot once for each row that the slot of the same name with _data adds, or once if
// there is none. Each export writes into its own temporary folder, so the tests do not depend on
// their order.
class MapOutputTest : public QObject {
    Q_OBJECT

  private slots:
    void fileTypesByExtension_data();
    void fileTypesByExtension();
    void parsesPageAndScale_data();
    void parsesPageAndScale();
    void refusedTypeNamesTheTypesAndWritesNothing();
    void svgShowsTheLayersWhereThePngHasThem_data();
    void svgShowsTheLayersWhereThePngHasThem();
    void pdfIsOnePageOfTheSizeAsked_data();
    void pdfIsOnePageOfTheSizeAsked();
    void pdfTextCanBeSearched();
    void svgPageIsThePaper();
    void jpegIsWrittenForBothExtensions();
    void posterLooksLikeTheSmallMapOnlyLarger();
    void scaledLinesCoverMorePixels();
    void scaledImageHasTheSizeAsked_data();
    void scaledImageHasTheSizeAsked();
};

// Only the last extension decides, in upper or lower case, and dots in folder names do not count.
// Retyping replaces a known extension but appends to an unknown one: "map.png" becomes "map.svg",
// "map.xyz" becomes "map.xyz.svg".
void MapOutputTest::fileTypesByExtension_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");  // -1: refused
    QTest::addColumn<QString>("asSvg");
    // The cast is needed because a value's type must match its column exactly, and the column
    // holds int so that -1 can stand for a refusal.
    QTest::newRow("png") << "map.png" << int(MapFileType::Png) << "map.svg";
    QTest::newRow("upper-case JPEG") << "MAP.JPEG" << int(MapFileType::Jpeg) << "MAP.svg";
    QTest::newRow("jpg") << "a/b.c/map.jpg" << int(MapFileType::Jpeg) << "a/b.c/map.svg";
    QTest::newRow("pdf") << "map.Pdf" << int(MapFileType::Pdf) << "map.svg";
    QTest::newRow("svg stays") << "map.svg" << int(MapFileType::Svg) << "map.svg";
    QTest::newRow("other extension") << "map.xyz" << -1 << "map.xyz.svg";
    QTest::newRow("png inside the name") << "map.png.txt" << -1 << "map.png.txt.svg";
    QTest::newRow("no extension") << "map" << -1 << "map.svg";
    // The blank after "png" makes the type unknown, while retyping drops the blanks and still
    // replaces the extension.
    QTest::newRow("blanks around") << "  map.png " << -1 << "map.svg";
}

void MapOutputTest::fileTypesByExtension() {
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(QString, asSvg);
    const std::optional<MapFileType> found = MapFileTypeOf(file);
    QCOMPARE(found ? int(*found) : -1, type);
    // The problem text must be empty exactly when the type is known, so the two functions cannot
    // disagree about a name.
    QCOMPARE(MapFileTypeProblem(file).isEmpty(), type >= 0);
    QCOMPARE(RetypeMapFileName(file, MapFileType::Svg), asSvg);
}

// Page and scale are parsed separately; a row merely pairs one case of each. The scale's limits
// 0.25 and 16 are themselves allowed, while 0.2 and 16.01 are refused.
void MapOutputTest::parsesPageAndScale_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("pageOk");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("scaleOk");
    QTest::newRow("A4, smallest scale") << "A4" << true << false << "0.25" << true;
    QTest::newRow("a3 landscape, largest scale") << "a3,landscape" << true << true << "16" << true;
    QTest::newRow("Letter portrait") << "Letter, portrait" << true << false << "1.5" << true;
    QTest::newRow("A5, below the range") << "A5" << false << false << "0.2" << false;
    QTest::newRow("sideways, past the range")
        << "A4,sideways" << false << false << "16.01" << false;
    QTest::newRow("three parts, words") << "A4,landscape,x" << false << false << "big" << false;
    QTest::newRow("empty") << "" << false << false << "" << false;
}

void MapOutputTest::parsesPageAndScale() {
    QFETCH(QString, page);
    QFETCH(bool, pageOk);
    QFETCH(bool, landscape);
    QFETCH(QString, scale);
    QFETCH(bool, scaleOk);
    const std::optional<PagePaper> paper = ParseExportPage(page);
    QCOMPARE(paper.has_value(), pageOk);
    // A refused page has no orientation, so the landscape column means nothing in those rows.
    if (paper) QCOMPARE(paper->landscape, landscape);
    QCOMPARE(ParseExportScale(scale).has_value(), scaleOk);
}

void MapOutputTest::refusedTypeNamesTheTypesAndWritesNothing() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    const ProgramRun run = RunProgram({"--export", "map.xyz"}, dir.path());
    QCOMPARE(run.exitCode, 2);
    const QString& errors = run.errors;
    // The message has to name the refused file as well as the extensions that would work.
    for (const char* type : {".png", ".jpg", ".pdf", ".svg", "map.xyz"})
        QVERIFY2(errors.contains(QLatin1String(type)), qPrintable(errors));
    QVERIFY(!QFile::exists(dir.filePath("map.xyz")));

    // Called without the command line, the export refuses it the same way.
    const Exported direct =
        ExportFixture(QStringLiteral("map.gif"), FixtureRequest({80, 40}, {}, std::nullopt));
    QCOMPARE(direct.status, 2);
    // One message, not several, and no bytes read back, since no file was written.
    QCOMPARE(direct.messages.size(), 1);
    QVERIFY(direct.bytes.isEmpty());
}

void MapOutputTest::svgShowsTheLayersWhereThePngHasThem_data() {
    QTest::addColumn<LayerSwitches>("layers");
    QTest::addColumn<std::optional<ExportFlights>>("flights");
    QTest::newRow("coastlines") << LayerSwitches{} << std::optional<ExportFlights>();
    QTest::newRow("centre mark and airports with labels")
        << AllLayers() << std::optional<ExportFlights>();
    // The optional is spelled out because a bare ExportFlights would not match the column's type.
    QTest::newRow("flights with labels and legend")
        << LayerSwitches{} << std::optional<ExportFlights>(ExportFlights{true, {}});
}

void MapOutputTest::svgShowsTheLayersWhereThePngHasThem() {
    QFETCH(LayerSwitches, layers);
    QFETCH(std::optional<ExportFlights>, flights);
    const ExportRequest request = FixtureRequest({800, 400}, layers, flights);
    const Exported png = ExportFixture(QStringLiteral("map.png"), request);
    const Exported svg = ExportFixture(QStringLiteral("map.svg"), request);
    QCOMPARE(png.status, 0);
    QCOMPARE(svg.status, 0);
    QVERIFY(svg.bytes.startsWith("<?xml"));

    // The PNG serves as the reference, and the SVG is rendered at the same pixel size to be laid
    // over it.
    const QImage raster = QImage::fromData(png.bytes).convertToFormat(QImage::Format_RGB32);
    QSvgRenderer renderer(svg.bytes);
    QVERIFY(renderer.isValid());
    // 800 × 400 pixels of a 96-dpi screen.
    QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 800, 400));
    // A pixel is 25.4 / 96 mm, so 800 pixels are 211.667 mm and 400 are 105.833 mm.
    QVERIFY(svg.bytes.contains(R"(width="211.667mm" height="105.833mm")"));
    QImage vector(800, 400, QImage::Format_RGB32);
    // White is not the background colour, so an SVG that left part of the page unpainted would
    // show up as drawn pixels.
    vector.fill(Qt::white);
    {
        // The inner block ends the painter before the image's pixels are read.
        QPainter painter(&vector);
        renderer.render(&painter, QRectF(0, 0, 800, 400));
    }
    // The background fills the page, and each layer lies where the image has it, within two
    // pixels each way (the file's smoothing spreads an edge by a pixel).
    QCOMPARE(vector.pixel(0, 0), kBackground);
    // Guards the next check, which would pass with an empty raster.
    QVERIFY(Drawn(raster).size() > 20);
    QCOMPARE(FarFromDrawn(raster, vector, 2), 0);
    // The first direction finds what the SVG lacks, this one what it has in excess.
    QCOMPARE(FarFromDrawn(vector, raster, 2), 0);
}

// PDF sizes are in points of 1/72 inch: 800 pixels at 96 dpi are 800 × 72 / 96 = 600 points, and
// A3's 420 mm are 420 × 72 / 25.4 = 1190.55. The paper rows give no pixel size, as the paper sets
// it.
void MapOutputTest::pdfIsOnePageOfTheSizeAsked_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QSizeF>("points");
    QTest::newRow("pixels at 96 dpi") << QSize(800, 400) << "" << QSizeF(600, 300);
    QTest::newRow("A3 landscape") << QSize() << "A3,landscape" << QSizeF(1190.55, 841.89);
    QTest::newRow("Letter") << QSize() << "Letter" << QSizeF(612, 792);
}

void MapOutputTest::pdfIsOnePageOfTheSizeAsked() {
    QFETCH(QSize, size);
    QFETCH(QString, page);
    QFETCH(QSizeF, points);
    ExportRequest request = FixtureRequest(size, AllLayers(), ExportFlights{true, {}});
    // The page stays unset for the pixel row, so that the size decides there.
    if (!page.isEmpty()) request.page = ParseExportPage(page);
    const Exported pdf = ExportFixture(QStringLiteral("map.pdf"), request);
    QCOMPARE(pdf.status, 0);
    QVERIFY(pdf.bytes.startsWith("%PDF-"));
    QVERIFY(pdf.bytes.trimmed().endsWith("%%EOF"));
    const PdfPages pages = ReadPdfPages(pdf.bytes);
    QCOMPARE(pages.pages, 1);
    // A point of tolerance lets a box rounded to whole points pass, such as 1191 for 1190.55.
    QVERIFY2(
        std::abs(pages.mediaBox.width() - points.width()) < 1 &&
            std::abs(pages.mediaBox.height() - points.height()) < 1,
        qPrintable(
            QStringLiteral("%1 x %2").arg(pages.mediaBox.width()).arg(pages.mediaBox.height())));
}

// Does the export itself instead of calling ExportFixture, because pdftotext has to open the file
// while its folder still exists.
void MapOutputTest::pdfTextCanBeSearched() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // QSKIP leaves the test here and reports it as skipped, not failed.
    if (pdftotext.isEmpty()) QSKIP("needs pdftotext (poppler-utils)");
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    FakePlatform fake;
    ProgramState state;
    ExportRequest request = FixtureRequest({800, 400}, AllLayers(), ExportFlights{true, {}});
    request.file = dir.filePath(QStringLiteral("map.pdf"));
    QCOMPARE(RunExport(state, dir.path(), request), 0);
    QProcess text;
    // The "-" sends the text to standard output instead of a file beside the PDF.
    text.start(pdftotext, {request.file, QStringLiteral("-")});
    QVERIFY(text.waitForFinished(30000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // An airport's label and a flight's, as text.
    QVERIFY2(words.contains(QStringLiteral("VMH")), qPrintable(words));
    QVERIFY2(words.contains(QStringLiteral("VM101")), qPrintable(words));
}

void MapOutputTest::svgPageIsThePaper() {
    ExportRequest request = FixtureRequest({}, {}, std::nullopt);
    request.page = ParseExportPage(QStringLiteral("A4,landscape"));
    const Exported svg = ExportFixture(QStringLiteral("map.svg"), request);
    QCOMPARE(svg.status, 0);
    QVERIFY(svg.bytes.contains(R"(width="297mm" height="210mm")"));
    // White paper around the map, whose background starts 10 mm in.
    QSvgRenderer renderer(svg.bytes);
    // One pixel per millimetre of A4 landscape, so the positions below read as millimetres. Grey
    // tells unpainted paper from paper painted white.
    QImage page(297, 210, QImage::Format_RGB32);
    page.fill(Qt::gray);
    {
        QPainter painter(&page);
        renderer.render(&painter, QRectF(0, 0, 297, 210));
    }
    QCOMPARE(page.pixel(5, 105), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(148, 5), qRgb(255, 255, 255));
    QCOMPARE(page.pixel(12, 105), kBackground);
    // 12 mm above the lower edge, so the map must fill the paper's height too. A 2:1 picture 277
    // mm wide would be only 138.5 mm high and leave white here if centred.
    QCOMPARE(page.pixel(148, 198), kBackground);
}

void MapOutputTest::jpegIsWrittenForBothExtensions() {
    for (const QString& name : {QStringLiteral("map.jpg"), QStringLiteral("map.JPEG")}) {
        const Exported jpeg = ExportFixture(name, FixtureRequest({800, 400}, {}, std::nullopt));
        QCOMPARE(jpeg.status, 0);
        // The start-of-image marker of a JPEG, then the first byte of the next marker.
        QVERIFY(jpeg.bytes.startsWith("\xFF\xD8\xFF"));
        const QImage image = QImage::fromData(jpeg.bytes, "JPEG");
        QCOMPARE(image.size(), QSize(800, 400));
        // Quality 92 keeps a flat background within a step or two of its colour.
        const QColor corner = image.pixelColor(700, 50);
        // Red and green are 0 in the background and cannot fall below it, so they need only an
        // upper limit; blue can stray both ways.
        QVERIFY(std::abs(corner.blue() - 96) <= 3 && corner.red() <= 3 && corner.green() <= 3);
    }
}

void MapOutputTest::posterLooksLikeTheSmallMapOnlyLarger() {
    // Every layer with its labels, symbols and legend: the poster at four times the size and
    // scale is the small map, each of its pixels a block of four by four.
    ExportRequest request = FixtureRequest({400, 200}, AllLayers(), ExportFlights{true, {}});
    const Exported small = ExportFixture(QStringLiteral("small.png"), request);
    // Size and scale must grow by the same factor, or symbols and labels would not keep their
    // proportion to the map.
    request.size = QSize(1600, 800);
    request.scale = 4;
    const Exported poster = ExportFixture(QStringLiteral("poster.png"), request);
    QCOMPARE(small.status, 0);
    QCOMPARE(poster.status, 0);
    const QImage smallImage = QImage::fromData(small.bytes).convertToFormat(QImage::Format_RGB32);
    const QImage posterImage = QImage::fromData(poster.bytes).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(posterImage.size(), QSize(1600, 800));
    // A block counts as drawn if one of its 16 pixels is, so thin strokes survive the shrinking.
    const QImage shrunk = Shrunk(posterImage, 4);
    // Within the pixel or two by which a circle's or a glyph's rounding differs.
    QCOMPARE(FarFromDrawn(smallImage, shrunk, 2), 0);
    QCOMPARE(FarFromDrawn(shrunk, smallImage, 2), 0);
}

void MapOutputTest::scaledLinesCoverMorePixels() {
    // Lines four times wider over four times the length.
    ExportRequest request = FixtureRequest({1920, 1080}, {}, std::nullopt);
    const Exported fullHd = ExportFixture(QStringLiteral("hd.png"), request);
    request.size = QSize(7680, 4320);
    request.scale = 4;
    const Exported poster = ExportFixture(QStringLiteral("8k.png"), request);
    // Counts only pixels of exactly the coast's colour. A failed export would decode to an empty
    // image and be caught by the lower limit of 100.
    const int hdPixels = CountColour(QImage::fromData(fullHd.bytes), kCoast);
    const int posterPixels = CountColour(QImage::fromData(poster.bytes), kCoast);
    QVERIFY(hdPixels > 100);
    // Ideally 4 × 4 = 16 times as many; 10 leaves room for rounding and overlaps. Lines that grew
    // only in length would give about 4 times as many.
    QVERIFY2(posterPixels >= 10 * hdPixels,
             qPrintable(QStringLiteral("%1 against %2").arg(posterPixels).arg(hdPixels)));
}

// The first two sizes do not divide evenly by their scale, where rounding could lose a pixel: 1000
// / 3 is 333.33, and 333 × 3 is only 999.
void MapOutputTest::scaledImageHasTheSizeAsked_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("scale");
    QTest::newRow("a third") << QSize(1000, 500) << 3.0;
    QTest::newRow("window width over odd size") << QSize(7680, 4320) << 7680.0 / 1523.0;
    QTest::newRow("smallest scale") << QSize(333, 171) << 0.25;
}

void MapOutputTest::scaledImageHasTheSizeAsked() {
    QFETCH(QSize, size);
    QFETCH(double, scale);
    ExportRequest request = FixtureRequest(size, {}, std::nullopt);
    request.scale = scale;
    const Exported png = ExportFixture(QStringLiteral("map.png"), request);
    QCOMPARE(png.status, 0);
    QCOMPARE(QImage::fromData(png.bytes).size(), size);
}

// Painting maps and text needs an application object with GUI support, which this macro creates.
// The moc file is included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(MapOutputTest)
#include "app_mapoutput_test.moc"
