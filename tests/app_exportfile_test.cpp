/*
 * Covers the edges of the export: which requests are refused and with what message, what is left
 * on disk when writing fails, and how the image is encoded. ExportRequestProblem judges a request
 * without any files; RunExport and the command line are then shown to stop on such a refusal.
 * WriteFileWhole returns an empty string on success and the reason otherwise, and EncodeMapPng
 * writes a palette when the colours fit into one.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>
#include <limits>

#include "app/imagefile.h"
#include "app/mapexport.h"
#include "app/programstate.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"
#include "support/smallfilesystem.h"

// Lets an ExportRequest travel in a QVariant, which the data columns of Qt Test need. It has to
// stand outside the unnamed namespace and before the first use as a column type.
Q_DECLARE_METATYPE(ExportRequest)

namespace {

// NaN compares false with every number, so a check of the form "below the minimum or above the
// maximum" would let it pass.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

ExportRequest RequestOf(QSize size, std::optional<std::array<float, 4>> view,
                        const QString& file = QStringLiteral("map.png")) {
    ExportRequest request;
    request.file = file;
    request.size = size;
    request.view = view;
    return request;
}

QStringList FilesIn(const QString& folder) {
    // Hidden files are listed too, so that a temporary file with a leading dot would be noticed.
    QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    return files;
}

// An image with the given number of colours, each on a run of pixels.
QImage ImageWithColours(int colours, QImage::Format format) {
    QImage image(64, 40, format);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // n steps through the colours pixel by pixel and starts again. Red takes n up to 255,
            // green adds 100 for each further 256: n = 256 becomes (0, 100, 200), different from n
            // = 0 with (0, 0, 200). The 2560 pixels are enough for all 257 colours of the largest
            // case.
            const int n = (y * image.width() + x) % colours;
            image.setPixel(x, y, qRgba(n % 256, n / 256 * 100, 200, 255));
        }
    }
    return image;
}

}  // namespace

class ExportFileTest : public QObject {
    Q_OBJECT

  private slots:
    void refusesWhatItCannotDraw_data();
    void refusesWhatItCannotDraw();
    void refusedViewEndsBeforeAnythingIsRead();
    void commandLineRefusesTooSmallAView();
    void fullDiskKeepsTheOldImage();
    void writeErrorNamesTheSystemsReason();
    void fewColoursAreEncodedIndexedPixelForPixel_data();
    void fewColoursAreEncodedIndexedPixelForPixel();
    void exportedMapIsIndexed();
};

void ExportFileTest::refusesWhatItCannotDraw_data() {
    QTest::addColumn<ExportRequest>("request");
    QTest::addColumn<QString>("problem");  // the message's beginning; empty: accepted
    using View = std::array<float, 4>;
    const QString outside = QStringLiteral("The view is outside the map");
    const QString small = QStringLiteral("The view is smaller than the map can show");
    const QString size = QStringLiteral("The image size");

    QTest::newRow("largest image, world view") << RequestOf({16384, 16384}, std::nullopt) << "";
    QTest::newRow("too wide") << RequestOf({16385, 10}, std::nullopt) << size;
    QTest::newRow("no height") << RequestOf({10, 0}, std::nullopt) << size;
    QTest::newRow("negative width") << RequestOf({-5, 10}, View{10, 20, 30, 40}) << size;
    QTest::newRow("NaN top") << RequestOf({800, 400}, View{10, kNaN, 30, 40}) << outside;
    QTest::newRow("NaN east") << RequestOf({800, 400}, View{10, 20, kNaN, 40}) << outside;
    QTest::newRow("infinite west")
        << RequestOf({800, 400}, View{-kInfinity, 20, 30, 40}) << outside;
    QTest::newRow("infinite bottom")
        << RequestOf({800, 400}, View{10, 20, 30, kInfinity}) << outside;
    // The view that took the window offsets past 32 bits.
    QTest::newRow("a thousandth of a degree")
        << RequestOf({1920, 1080}, View{170.001f, 40.001f, 170.0015f, 40.0013f}) << small;
    QTest::newRow("small across the seam")
        << RequestOf({800, 400}, View{359.9f, 10, 0.2f, 10.2f}) << small;
    // This row and the next two lie exactly on a limit. Reaching 0.5 degrees of width or 0.25 of
    // height is enough; the other side may be as small as 0.01. The deciding bounds are fractions
    // that a float holds exactly, so rounding cannot push them under.
    QTest::newRow("half a degree wide, flat")
        << RequestOf({800, 400}, View{10, 20, 10.5f, 20.01f}) << "";
    QTest::newRow("a quarter degree high, narrow")
        << RequestOf({800, 400}, View{10, 20, 10.01f, 20.25f}) << "";
    // East minus west is negative here, 0.25 - 359.75 = -359.5; only with 360 added does the width
    // come out as 0.5.
    QTest::newRow("half a degree across the seam")
        << RequestOf({800, 400}, View{359.75f, 10, 0.25f, 10.1f}) << "";

    const auto scaled = [](ExportRequest request, double scale, const char* page = nullptr) {
        request.scale = scale;
        if (page) request.page = ParseExportPage(QLatin1String(page));
        return request;
    };
    const QString scale = QStringLiteral("The scale");
    QTest::newRow("another type") << RequestOf({800, 400}, std::nullopt, "map.tif")
                                  << "The map cannot be written to 'map.tif'";
    QTest::newRow("scale below the range")
        << scaled(RequestOf({800, 400}, std::nullopt), 0.2) << scale;
    QTest::newRow("scale NaN") << scaled(RequestOf({800, 400}, std::nullopt), double(kNaN))
                               << scale;
    QTest::newRow("largest scale") << scaled(RequestOf({800, 400}, std::nullopt), 16) << "";
    // A0 is 3179 × 4494 pixels at 96 dpi.
    QTest::newRow("A0 image at scale 4")
        << scaled(RequestOf({800, 400}, std::nullopt), 4, "A0") << size;
    // The longer side decides: 4494 × 3.6 is about 16178 and fits into 16384, while 4494 × 4 =
    // 17976 in the row above does not.
    QTest::newRow("A0 image at scale 3.6")
        << scaled(RequestOf({800, 400}, std::nullopt), 3.6, "A0") << "";
    // A PDF is not bound by the pixel limit: 4494 × 16 = 71904 would be far beyond it.
    QTest::newRow("A0 PDF at scale 16")
        << scaled(RequestOf({800, 400}, std::nullopt, "map.pdf"), 16, "A0") << "";
}

void ExportFileTest::refusesWhatItCannotDraw() {
    QFETCH(ExportRequest, request);
    QFETCH(QString, problem);
    const QString found = ExportRequestProblem(request);
    if (problem.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found));
    } else {
        QVERIFY2(found.startsWith(problem), qPrintable(found));
    }
}

void ExportFileTest::refusedViewEndsBeforeAnythingIsRead() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    FakePlatform fake;
    ProgramState state;
    ExportRequest request =
        RequestOf({1920, 1080}, std::array<float, 4>{170.001f, 40.001f, 170.0015f, 40.0013f});
    request.file = dir.filePath(QStringLiteral("map.png"));
    // RunExport checks the request first and returns 1 without leaving a database open. On the
    // command line the same view ends with exit code 2.
    QCOMPARE(RunExport(state, dir.path(), request), 1);
    QCOMPARE(fake.messages.size(), std::size_t(1));
    QCOMPARE(fake.messages[0].icon, MessageIcon::Error);
    QVERIFY(fake.messages[0].text.contains(QStringLiteral("0.5 degrees of longitude")));
    QVERIFY(!state.databases.databasesOpen);
    QCOMPARE(FilesIn(dir.path()), QStringList{});  // neither an image nor settings
}

void ExportFileTest::commandLineRefusesTooSmallAView() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    QProcess program;
    program.setWorkingDirectory(dir.path());
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/skyloom"),
                  {"--export", "map.png", "--view", "170.001,40.001,170.0015,40.0013"});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 2);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains("The view is smaller than the map can show"), qPrintable(errors));
    QVERIFY(!QFile::exists(dir.filePath("map.png")));
}

void ExportFileTest::fullDiskKeepsTheOldImage() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    QTemporaryDir target;
    // Declared after target, so it is destroyed before the folder under it is removed.
    SmallFileSystem disk(target.path(), 256);
    if (!disk.mounted()) QSKIP("needs root to mount a small file system");

    const QString old = target.filePath(QStringLiteral("old.png"));
    // The old image must be written while there is still room; fill then takes the rest, so that
    // the exports below run out of space.
    const QByteArray oldBytes = EncodeMapPng(ImageWithColours(3, QImage::Format_RGB32));
    QVERIFY(WriteFileWhole(old, oldBytes).isEmpty());
    disk.fill();

    // One name replaces an existing file, the other creates a new one. The program folder lies
    // outside the full disk, so it is the image alone that cannot be written.
    for (const QString& name : {QStringLiteral("old.png"), QStringLiteral("new.png")}) {
        FakePlatform fake;
        ProgramState state;
        ExportRequest request;
        request.file = target.filePath(name);
        request.size = QSize(800, 400);
        const int rc = RunExport(state, dir.path(), request);
        QCOMPARE(rc, 1);
        QCOMPARE(fake.messages.size(), std::size_t(1));
        QCOMPARE(fake.messages[0].text, "The map file '" + request.file +
                                            "' could not be written: No space left on device");
    }
    // A write that fails must leave the old file byte for byte and no partial or temporary file
    // beside it.
    QCOMPARE(fixture::ReadFile(old), oldBytes);
    QCOMPARE(FilesIn(target.path()), (QStringList{"filler", "old.png"}));
}

void ExportFileTest::writeErrorNamesTheSystemsReason() {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such folder/map.png"));
    QCOMPARE(WriteFileWhole(missing, "png"), QStringLiteral("No such file or directory"));
    QCOMPARE(WriteFileWhole(dir.path(), "png"), QStringLiteral("Filename refers to a directory"));

    // A complete write replaces the old file and leaves nothing else behind.
    const QString file = dir.filePath(QStringLiteral("map.png"));
    QVERIFY(WriteFileWhole(file, "old").isEmpty());
    QVERIFY(WriteFileWhole(file, "new image").isEmpty());
    QCOMPARE(fixture::ReadFile(file), QByteArray("new image"));
    QCOMPARE(FilesIn(dir.path()), QStringList{"map.png"});
}

void ExportFileTest::fewColoursAreEncodedIndexedPixelForPixel_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<bool>("indexed");
    QTest::newRow("one colour") << ImageWithColours(1, QImage::Format_RGB32) << true;
    // A palette with 8-bit indexes has 256 entries, so 256 colours are the last case that fits and
    // 257 the first that does not.
    QTest::newRow("256 colours") << ImageWithColours(256, QImage::Format_RGB32) << true;
    QTest::newRow("257 colours") << ImageWithColours(257, QImage::Format_RGB32) << false;
    QImage translucent = ImageWithColours(5, QImage::Format_ARGB32);
    // Alpha is part of a colour: both pixels share red, green and blue but need palette entries of
    // their own, and even the fully transparent one must keep its RGB values.
    translucent.setPixel(3, 3, qRgba(10, 20, 30, 128));
    translucent.setPixel(4, 3, qRgba(10, 20, 30, 0));
    QTest::newRow("with alpha") << translucent << true;
    // RGB32 leaves the top byte undefined; it is no colour of its own.
    QImage loose = ImageWithColours(2, QImage::Format_RGB32);
    // Two pixels of the same colour 0x102030 that differ in the undefined byte.
    reinterpret_cast<QRgb*>(loose.scanLine(0))[0] = 0x00102030;
    reinterpret_cast<QRgb*>(loose.scanLine(0))[1] = 0xff102030;
    QTest::newRow("RGB32 without its top byte") << loose << true;
}

void ExportFileTest::fewColoursAreEncodedIndexedPixelForPixel() {
    QFETCH(QImage, image);
    QFETCH(bool, indexed);
    // ToExactIndexed8 gives a null image when the colours do not fit, instead of approximating
    // them.
    QCOMPARE(ToExactIndexed8(image).isNull(), !indexed);
    const QImage decoded = QImage::fromData(EncodeMapPng(image), "png");
    QVERIFY(!decoded.isNull());
    QCOMPARE(decoded.format() == QImage::Format_Indexed8, indexed);
    const QImage::Format common =
        image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    const QImage expected = image.convertToFormat(common);
    const QImage actual = decoded.convertToFormat(common);
    QCOMPARE(actual.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // For RGB32 the top byte is set to 0xff: 0x00102030 is expected back as 0xff102030.
            const QRgb want = common == QImage::Format_RGB32 ? expected.pixel(x, y) | 0xff000000u
                                                             : expected.pixel(x, y);
            QCOMPARE(actual.pixel(x, y), want);
        }
    }
}

void ExportFileTest::exportedMapIsIndexed() {
    QTemporaryDir dir;
    fixture::WriteProgramFolder(dir.path());
    FakePlatform fake;
    ProgramState state;
    ExportRequest request;
    request.file = dir.filePath(QStringLiteral("map.png"));
    request.size = QSize(800, 400);
    QCOMPARE(RunExport(state, dir.path(), request), 0);
    const QImage image(request.file);
    // Qt loads a PNG with a palette as Format_Indexed8, so the format of the loaded image shows
    // how the file was written.
    QCOMPARE(image.format(), QImage::Format_Indexed8);
    QCOMPARE(image.size(), QSize(800, 400));
}

QTEST_MAIN(ExportFileTest)
#include "app_exportfile_test.moc"
