#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <cmath>
#include <random>

#include "data/maptiles.h"
#include "data/recordset.h"
#include "map/drawworld.h"
#include "map/qimagecanvas.h"
#include "support/pointsample.h"
#include "support/recordingcanvas.h"

// The image canvas draws point tables without a call per point. Its pixels must be those of
// the plain calls: one setCurrentPosition or lineTo per point, each segment by itself.

namespace {

// Coastline-like lines: random walks of small steps with separators, some leaving the view,
// some crossing map longitude 360, many points on one pixel.
PointTable SampleCoast(unsigned seed) {
    // A fixed seed repeats the same points from run to run, though another standard library may
    // turn it into different ones.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> anywhere(0, 1);
    std::normal_distribution<float> step(0, 0.04f);
    PointTable table;
    for (int line = 0; line < 400; ++line) {
        float x = 360 * anywhere(random);
        float y = 180 * anywhere(random);
        const int length = 5 + int(300 * anywhere(random));
        for (int i = 0; i < length; ++i) {
            table.append(x, y);
            // A normal step is about 0.04 degrees, roughly a tenth of a pixel when 350 degrees
            // fill 960 pixels, so many points share a pixel. Each 50th step, starting with the
            // first, is 40 times larger, about 1.6 degrees, and gives segments of visible length.
            x += step(random) * (i % 50 == 0 ? 40 : 1);
            y += step(random);
            // Keeps x between 0 and 360. A walk past the seam jumps to the other side without a
            // separator, and x cannot turn into the -1 that ends a line.
            if (x > 360) x -= 360;
            if (x < 0) x += 360;
            y = std::clamp(y, 0.0f, 180.0f);
        }
        table.append(-1, 0);
    }
    return table;
}

MapView ViewOf(double width, double height, float west, float top, float east, float bottom) {
    MapView view;
    // Window size and requested box go into the view first, and ComputeViewport then works on
    // both. An east value below west means a view that runs across longitude 360.
    ReadMapWindowSize(view, width, height);
    SetRequestedView(view, west, top, east, bottom);
    ComputeViewport(view, BuildMapTiles());
    return view;
}

// Draws the table on a canvas of that shape, in one of three ways.
enum class Way { DrawPolylineLayer, ThinPen, OneCallPerPoint };

// Returns the finished image. All three ways share the canvas shape, view and colours, so a
// difference between two results can only come from the way of drawing.
QImage Draw(const PointTable& table, QSize size, double ratio, double dpi, Way way, float west,
            float top, float east, float bottom) {
    QImageCanvas image(size, ratio, dpi);
    MapView view = ViewOf(image.width(), image.height(), west, top, east, bottom);
    image.setBackColor(Rgb{0, 0, 96});
    // TracePolyline is given no colour, so the ThinPen way depends on this one. The other two pass
    // the same colour to DrawPolylineLayer.
    image.setForeColor(Rgb{0, 192, 0});
    switch (way) {
        case Way::DrawPolylineLayer:
            DrawPolylineLayer(image, view, table, Rgb{0, 192, 0});
            break;
        // The block ends the life of the pen before the image is read below.
        case Way::ThinPen: {
            QImageCanvas::ThinPen pen(image);
            TracePolyline(view, table, pen);
            break;
        }
        case Way::OneCallPerPoint: {
            // Not an image canvas, so every point is one call on the canvas below.
            RecordingCanvas calls(image.width(), image.height(), &image);
            DrawPolylineLayer(calls, view, table, Rgb{0, 192, 0});
            break;
        }
    }
    return image.image();
}

int Differences(const QImage& a, const QImage& b) {
    // Images of different size give -1, which can never pass as the 0 the tests expect.
    if (a.size() != b.size()) return -1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return n;
}

// Counts exact matches only, so a pixel blended with the background is left out.
int CountColor(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color ? 1 : 0;
    }
    return n;
}

struct ViewBox {
    float west, top, east, bottom;
};

}  // namespace

// Lets Qt Test keep a ViewBox as a column value; it must stand at global scope.
Q_DECLARE_METATYPE(ViewBox)

class MapDrawImageTest : public QObject {
    Q_OBJECT

  private slots:
    void fastPathSetsThePixelsOfThePlainCalls_data();
    void fastPathSetsThePixelsOfThePlainCalls();
    void pointsOnAndJustPastTheEdges_data();
    void pointsOnAndJustPastTheEdges();
    void currentPositionFollowsTheLastPoint();
    void otherPenStatesTakeThePlainPath();
    void realCoastSample_data();
    void realCoastSample();
    void defaultDataWhenPresent();
};

void MapDrawImageTest::fastPathSetsThePixelsOfThePlainCalls_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<ViewBox>("view");

    // West is 290 and east is 280, so this view starts at 290, crosses 360 and ends at 280, 350
    // degrees further on.
    const ViewBox world{105 - 175 + 360, 0, 105 - 175 + 360 + 350 - 360, 180};
    const ViewBox close{95, 60, 120, 80};
    QTest::newRow("world, 96 dpi") << QSize(960, 540) << 1.0 << 96.0 << world;
    QTest::newRow("close-up, 96 dpi") << QSize(960, 540) << 1.0 << 96.0 << close;
    // Half the size at ratio 2 gives the same 960 by 540 device pixels as the first row.
    QTest::newRow("world, ratio 2") << QSize(480, 270) << 2.0 << 96.0 << world;
    QTest::newRow("world, 120 dpi") << QSize(800, 450) << 1.0 << 120.0 << world;
    // 96 dpi times 1.3 is 124.8.
    QTest::newRow("world, ratio 1.3 (device dpi not whole)")
        << QSize(700, 400) << 1.3 << 96.0 << world;
    // Also 350 degrees wide, but from 5 to 355 and so without crossing 360.
    QTest::newRow("Greenwich world, tall window")
        << QSize(400, 700) << 1.0 << 96.0 << ViewBox{5, 0, 355, 180};
}

void MapDrawImageTest::fastPathSetsThePixelsOfThePlainCalls() {
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QFETCH(double, dpi);
    QFETCH(ViewBox, view);
    const PointTable table = SampleCoast(3);
    const auto draw = [&](Way way) {
        return Draw(table, size, ratio, dpi, way, view.west, view.top, view.east, view.bottom);
    };
    const QImage plain = draw(Way::OneCallPerPoint);
    // Makes sure the reference image contains lines before anything is compared with it.
    QVERIFY(CountColor(plain, qRgb(0, 192, 0)) > 2000);
    QCOMPARE(Differences(draw(Way::ThinPen), plain), 0);
    QCOMPARE(Differences(draw(Way::DrawPolylineLayer), plain), 0);
}

void MapDrawImageTest::pointsOnAndJustPastTheEdges_data() {
    QTest::addColumn<ViewBox>("view");
    QTest::addColumn<bool>("turnWest");  // the east and west edges one turn west
    const ViewBox world{105 - 175 + 360, 0, 105 - 175 + 360 + 350 - 360, 180};
    QTest::newRow("world, wrapped") << world << false;
    QTest::newRow("world, wrapped, one turn west") << world << true;
    QTest::newRow("close-up") << ViewBox{95, 60, 120, 80} << false;
}

void MapDrawImageTest::pointsOnAndJustPastTheEdges() {
    // Points exactly on each edge of the view, a float step inside and outside, in lines of
    // odd lengths: the direct path must take each point as the plain calls take it.
    QFETCH(ViewBox, view);
    QFETCH(bool, turnWest);
    const QSize size(640, 360);
    QImageCanvas probe(size);
    const MapView fitted =
        ViewOf(probe.width(), probe.height(), view.west, view.top, view.east, view.bottom);
    const auto near = [](float edge) {
        return std::vector<float>{std::nextafter(edge, -1e9f), edge, std::nextafter(edge, 1e9f)};
    };
    const float turn = turnWest ? 360 : 0;
    std::vector<float> xs = near(fitted.MapFromLon - turn);
    for (const float x : near(fitted.MapToLon - turn)) xs.push_back(x);
    std::vector<float> ys = near(fitted.MapFromLat);
    for (const float y : near(fitted.MapToLat)) ys.push_back(y);
    ys.push_back((fitted.MapFromLat + fitted.MapToLat) / 2);
    // Each probe point is the end of a line of its own, from the middle of the view to a row
    // of its own, so that a probe taken wrongly changes pixels; the lines come in chains of
    // odd lengths.
    PointTable table;
    const float midX = (fitted.MapFromLon + fitted.MapToLon) / 2;
    const float rows = float(xs.size() * ys.size());
    int line = 0;
    for (const float x : xs) {
        for (const float y : ys) {
            const float own = fitted.MapFromLat +
                              (fitted.MapToLat - fitted.MapFromLat) * (float(line) + 0.5f) / rows;
            table.append(midX, own);
            table.append(x, y);
            if (++line % 3 == 0) table.append(-1, 0);
        }
    }
    const auto draw = [&](Way way) {
        return Draw(table, size, 1.0, 96.0, way, view.west, view.top, view.east, view.bottom);
    };
    const QImage plain = draw(Way::OneCallPerPoint);
    QVERIFY(CountColor(plain, qRgb(0, 192, 0)) > 100);
    QCOMPARE(Differences(draw(Way::DrawPolylineLayer), plain), 0);
}

void MapDrawImageTest::currentPositionFollowsTheLastPoint() {
    PointTable table;
    table.append(10, 10);
    table.append(11, 11);
    table.append(-1, 0);
    // A lone point after a separator draws nothing but still has to move the pen, so the canvas
    // must end here and not at (11, 11).
    table.append(12, 12.5f);
    QImageCanvas canvas(QSize(400, 300));
    MapView view = ViewOf(canvas.width(), canvas.height(), 0, 0, 40, 30);
    DrawPolylineLayer(canvas, view, table, Rgb{1, 2, 3});
    // Projects the last point on a copy to get the expected position, converted to float because
    // the canvas reports floats.
    MapView again = view;
    ProjectPoint(again, 12, 12.5f);
    QCOMPARE(canvas.currentX(), float(again.ProjX));
    QCOMPARE(canvas.currentY(), float(again.ProjY));
}

void MapDrawImageTest::otherPenStatesTakeThePlainPath() {
    // A dotted layer (not one the map draws, but a caller may) still draws its segments.
    const PointTable table = SampleCoast(5);
    QImageCanvas canvas(QSize(480, 270));
    MapView view = ViewOf(canvas.width(), canvas.height(), 290, 0, 280, 180);
    canvas.setBackColor(Rgb{0, 0, 0});
    canvas.setLineStyle(LineStyle::Dot);
    DrawPolylineLayer(canvas, view, table, Rgb{255, 255, 255});
    // Checks only that enough white pixels appear, not which ones, since there is no reference
    // image here.
    QVERIFY(CountColor(canvas.image(), qRgb(255, 255, 255)) > 1000);
}

void MapDrawImageTest::realCoastSample_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<ViewBox>("view");
    QTest::addColumn<int>("pixels");  // at least this many drawn

    // The sample runs from map longitude 94 to 118 near map latitude 81, most of it between
    // 95 and 98 (the coast of Costa Rica and Panama).
    const ViewBox coast{93, 76, 119, 86};
    const ViewBox closeUp{95, 80, 99, 82};
    const ViewBox world{105 - 175 + 360, 0, 105 - 175 + 360 + 350 - 360, 180};
    // The last number is the least count of line pixels for that view. It is low for the world,
    // where the three degrees holding most of the sample cover only about 16 of 1920 pixels.
    QTest::newRow("along the coast, 96 dpi") << QSize(1920, 1080) << 1.0 << 96.0 << coast << 500;
    QTest::newRow("close-up, 96 dpi") << QSize(1920, 1080) << 1.0 << 96.0 << closeUp << 2000;
    QTest::newRow("close-up, ratio 2") << QSize(960, 540) << 2.0 << 96.0 << closeUp << 2000;
    QTest::newRow("along the coast, 120 dpi") << QSize(1600, 900) << 1.0 << 120.0 << coast << 500;
    QTest::newRow("close-up, ratio 1.25 (device dpi not whole)")
        << QSize(1500, 850) << 1.25 << 96.0 << closeUp << 2000;
    QTest::newRow("world") << QSize(1920, 1080) << 1.0 << 96.0 << world << 10;
}

// A cut of a real detail tile, committed with the tests, so the comparison always runs.
void MapDrawImageTest::realCoastSample() {
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QFETCH(double, dpi);
    QFETCH(ViewBox, view);
    QFETCH(int, pixels);
    const PointTable table = ReadPointSample(QStringLiteral("coast_wdb2EI_sample.txt"));
    // Stops a missing or shortened sample file here, before any image is drawn from it.
    QCOMPARE(table.size(), std::size_t(2955));
    const auto draw = [&](Way way) {
        return Draw(table, size, ratio, dpi, way, view.west, view.top, view.east, view.bottom);
    };
    const QImage plain = draw(Way::OneCallPerPoint);
    // Prints the actual count on failure, which shows whether the lines are missing or merely few.
    QVERIFY2(CountColor(plain, qRgb(0, 192, 0)) >= pixels,
             qPrintable(QString::number(CountColor(plain, qRgb(0, 192, 0)))));
    QCOMPARE(Differences(draw(Way::ThinPen), plain), 0);
    QCOMPARE(Differences(draw(Way::DrawPolylineLayer), plain), 0);
}

void MapDrawImageTest::defaultDataWhenPresent() {
    // The real world coastline, when the program data have been built.
    const QByteArray folder = qgetenv("SKYLOOM_PROGRAM_DIR");
    // A variable that is unset and one that is set but empty both lead to the built-in default
    // folder.
    const QString coast = QDir(folder.isEmpty() ? QStringLiteral(SKYLOOM_DEFAULT_PROGRAM_DIR)
                                                : QString::fromLocal8Bit(folder))
                              .filePath(QStringLiteral("app_map/coast.mdb"));
    // Reports the test as skipped and leaves the function, so a machine without the data does not
    // count as a failure.
    if (!QFileInfo::exists(coast)) QSKIP("no program data; set SKYLOOM_PROGRAM_DIR");
    auto database = Database::open(coast);
    MapLayerSource source(*database);
    const PointTable* table = source.table(QStringLiteral("wcl"));
    // The null check has to come first because the table is dereferenced next. The size check
    // keeps an almost empty table from passing as a comparison.
    QVERIFY(table && table->size() > 1000);
    const auto draw = [&](Way way) {
        return Draw(*table, QSize(1920, 1080), 1.0, 96.0, way, 105 - 175 + 360, 0, 280, 180);
    };
    QCOMPARE(Differences(draw(Way::DrawPolylineLayer), draw(Way::OneCallPerPoint)), 0);
}

// The moc output follows here because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(MapDrawImageTest)
#include "map_drawimage_test.moc"
