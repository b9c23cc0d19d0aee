/*
 * Draws the same dots, labels and airport maps in two ways, through QImageCanvas and by a plain
 * QPainter, a written-out blend rule or single canvas calls, and compares the two images pixel by
 * pixel. Both sides start from the same noise or flat background, and a deep copy keeps the state
 * before drawing where the number of touched pixels matters. Dots, blocks and the direct airport
 * layers must agree exactly; labels and maps set against the painter's text get a small tolerance.
 * Checks that enough pixels changed go with several comparisons, since two blank images would
 * agree as well.
 */
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QTest>
#include <random>
#include <tuple>

#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/canvasstamps.h"
#include "map/drawworld.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

// The image canvas sets airport dots from stamps and blends labels from glyph coverage made
// once. Dots must be the painter's pixels exactly; labels the painter's glyphs in their colour,
// blended by one rule (which may round a partly covered pixel one or two steps away from the
// painter's own, where it blends each glyph by itself).

namespace {

// The canvas and the painter must resolve the same family, or the glyph comparisons would measure
// two fonts against each other.
const QString kFace = QStringLiteral("DejaVu Sans");

// Opaque random pixels, the same for the same seed. On a flat ground a wrong blend could go
// unnoticed where ground and result happen to agree; on noise nearly every pixel gives the rule
// another input.
void FillNoise(QImage& image, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
    }
}

// Write access to the canvas's own image, for laying noise under a drawing or letting the painter
// draw into it. Snapshots of that image are taken with copy(), so later writes here do not reach
// them.
QImage& Pixels(QImageCanvas& canvas) { return const_cast<QImage&>(canvas.image()); }

// The font at ratio 1, sized in pixels at 96 dpi: 7 points give 9.33, so 9 pixels; 8 give 10.67,
// so 11; 12 give 16. Without subpixel antialiasing a glyph has one coverage per pixel instead of
// one per colour channel, which the single coverage value of the blend rule relies on.
QFont PainterFont(int points, bool bold) {
    QFont font(kFace);
    font.setPixelSize(int(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

// What the painter draws for a print at a device pixel: glyphs with their top left there.
void PainterText(QImage& image, QPoint topLeft, const QString& text, const QFont& font, Rgb c) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    painter.setPen(QColor(c.red, c.green, c.blue));
    // drawText takes the baseline, so the ascent is added to bring the top of the text line to
    // topLeft.
    painter.drawText(QPoint(topLeft.x(), topLeft.y() + painter.fontMetrics().ascent()), text);
}

// The plain ellipse in device pixels, with the default pen one pixel wide. Without a fill the
// painter keeps its default of no brush, and the pixels inside the outline stay as they were.
void PainterDot(QImage& image, QPoint centre, int radius, Rgb outline, std::optional<Rgb> fill) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(outline.red, outline.green, outline.blue));
    if (fill) painter.setBrush(QColor(fill->red, fill->green, fill->blue));
    painter.drawEllipse(centre, radius, radius);
}

// Keeps how many pixels differ apart from how far they differ: a tolerance for rounding has to
// limit both, as a few pixels far off and many slightly off are different failures.
struct Difference {
    int pixels = 0;
    int largestStep = 0;  // of one colour channel
};

// Walks the area of a, so b must be at least as large. A pixel counts once however many channels
// differ, while the step is the largest difference of any one channel: (10, 20, 30) against (11,
// 20, 27) adds one pixel and a step of 3.
Difference Compare(const QImage& a, const QImage& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (p == q) continue;
            ++d.pixels;
            d.largestStep =
                std::max({d.largestStep, std::abs(qRed(p) - qRed(q)),
                          std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return d;
}

int ChangedPixels(const QImage& before, const QImage& after) {
    return Compare(before, after).pixels;
}

// The blend rule written out per channel: colour × a + pixel × (255 − a), each product
// rounded to a byte as (t + t / 256 + 128) / 256.
std::uint32_t Blend(std::uint32_t pixel, std::uint32_t color, int a) {
    // For a channel of 200 over 100 at coverage 128: 25600 + 100 + 128 over 256 gives 100, and 100
    // × 127 = 12700, with 49 and 128 added, gives 50, so the result is 150. Coverage 0 returns the
    // pixel and 255 the colour, both unchanged.
    const auto mul = [](int x, int factor) {
        const int t = x * factor;
        return (t + (t >> 8) + 0x80) >> 8;
    };
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int c = int(color >> shift) & 0xff;
        const int p = int(pixel >> shift) & 0xff;
        // The two rounded shares add up to at most 255, so no sum carries into the next channel,
        // and two opaque alphas give 255 again.
        result += std::uint32_t(mul(c, a) + mul(p, 255 - a)) << shift;
    }
    return result;
}

// A canvas that draws circles and text the plain way, by the painter (or call by call through
// the image canvas below it), and everything else through the image canvas. It offers no
// direct image, so the map is drawn call by call.
class PainterCanvas final : public Canvas {
  public:
    // ByPainter compares the image canvas with QPainter; ByImage keeps the canvas's own circle and
    // print but has them called one at a time, which is what its batch drawing is compared with.
    enum class Shapes { ByPainter, ByImage };
    // Holds a reference only: the image canvas must outlive this one, and the result is read from
    // it.
    explicit PainterCanvas(QImageCanvas& image, Shapes shapes = Shapes::ByPainter)
        : image_(image), shapes_(shapes) {}
    void clear() override { image_.clear(); }
    void setBackColor(Rgb c) override { image_.setBackColor(c); }
    Rgb foreColor() const override { return image_.foreColor(); }
    void setForeColor(Rgb c) override { image_.setForeColor(c); }
    int lineWidth() const override { return image_.lineWidth(); }
    void setLineWidth(int w) override { image_.setLineWidth(w); }
    LineStyle lineStyle() const override { return image_.lineStyle(); }
    void setLineStyle(LineStyle s) override { image_.setLineStyle(s); }
    DrawMode drawMode() const override { return image_.drawMode(); }
    void setDrawMode(DrawMode m) override { image_.setDrawMode(m); }
    // The fill is remembered here as well as passed on, because circle() hands it to the painter
    // itself. The same goes for the fill colour and the font's size and weight.
    void setFillStyle(FillStyle s) override {
        fillStyle_ = s;
        image_.setFillStyle(s);
    }
    void setFillColor(Rgb c) override {
        fillColor_ = c;
        image_.setFillColor(c);
    }
    float currentX() const override { return image_.currentX(); }
    float currentY() const override { return image_.currentY(); }
    void setCurrentPosition(float x, float y) override { image_.setCurrentPosition(x, y); }
    void line(float a, float b, float c, float d) override { image_.line(a, b, c, d); }
    void lineTo(float x, float y) override { image_.lineTo(x, y); }
    void box(float a, float b, float c, float d) override { image_.box(a, b, c, d); }
    // The painter's branch turns the radius into pixels at 15 window units each, so it fits
    // canvases of ratio 1 only: a radius of 30 becomes 2 pixels. It also leaves the line width out
    // and draws a pen of one pixel.
    void circle(float x, float y, float radius) override {
        if (shapes_ == Shapes::ByImage) return image_.circle(x, y, radius);
        PainterDot(Pixels(image_), QPoint(image_.devicePixel(x), image_.devicePixel(y)),
                   int(std::lround(radius / 15.0)), image_.foreColor(),
                   fillStyle_ == FillStyle::Solid ? std::optional(fillColor_) : std::nullopt);
    }
    // The painter's branch starts at the current position and does not move it. The font is built
    // anew from the remembered size and weight, in kFace whatever name setFont was given.
    void print(const QString& text) override {
        if (shapes_ == Shapes::ByImage) return image_.print(text);
        PainterText(
            Pixels(image_),
            QPoint(image_.devicePixel(image_.currentX()), image_.devicePixel(image_.currentY())),
            text, PainterFont(points_, bold_), image_.foreColor());
    }
    void setFont(const QString& name, int points, bool bold) override {
        points_ = points;
        bold_ = bold;
        image_.setFont(name, points, bold);
    }
    QSizeF textSize(const QString& text) override { return image_.textSize(text); }
    float width() const override { return image_.width(); }
    float height() const override { return image_.height(); }
    // The pointer has no part in the image, so the request is dropped.
    void setBusyPointer(bool) override {}

  private:
    QImageCanvas& image_;
    Shapes shapes_;
    FillStyle fillStyle_ = FillStyle::Transparent;
    Rgb fillColor_;
    int points_ = 8;
    bool bold_ = false;
};

// Airports spread over the world (or the box west, top, east, bottom in map degrees), labels
// of varying length.
std::vector<AirportRecord> SpreadAirports(int count, unsigned seed,
                                          std::array<float, 4> box = {0, 10, 360, 170}) {
    // A fixed seed gives a repeatable set, so a failing comparison can be run again on the same
    // airports.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> lon(box[0], box[2]);
    std::uniform_real_distribution<float> lat(box[1], box[3]);
    std::vector<AirportRecord> records;
    for (int i = 0; i < count; ++i) {
        // Three digits in base 36 after the A keep the codes apart and of equal length: 0 gives
        // A000, 35 gives A00Z and 36 gives A010. The varying label lengths come from the field and
        // town names.
        const QString code = QStringLiteral("A%1").arg(i, 3, 36, QLatin1Char('0')).toUpper();
        records.push_back(*MakeAirportRecord({}, code, QStringLiteral("Field %1").arg(i),
                                             QStringLiteral("Town %1").arg(i % 7), lon(random),
                                             lat(random)));
    }
    return records;
}

// The scene keeps pointers to both sources, so they must outlive it. Only the last two layer
// switches are on, and the two airport colours differ, so a mix-up of the layers shows in the
// pixels. The tests fill their empty images with this same background; change it here and there
// together, or every background pixel would count as drawn.
MapScene AirportScene(AirportSource& all, AirportSource& destinations) {
    MapScene scene;
    scene.colors[kColorMapBg].rgb = Rgb{14, 30, 52};
    scene.colors[kColorApAll].rgb = Rgb{108, 128, 150};
    scene.colors[kColorApDest].rgb = Rgb{255, 236, 160};
    scene.fonts[kFontLoRes] = FontEntry{"LORES", kFace, 7, {}};
    scene.fonts[kFontHiRes] = FontEntry{"HIRES", kFace, 8, {}};
    scene.layers = LayerSwitches{false, false, false, true, true};
    scene.airports = AirportSources{&all, &destinations};
    return scene;
}

// The window size and the requested bounds go in before ComputeViewport, which works out the view
// from them. The bounds are in map degrees.
MapView ViewOf(const QImageCanvas& canvas, float west, float top, float east, float bottom) {
    MapView view;
    ReadMapWindowSize(view, canvas.width(), canvas.height());
    SetRequestedView(view, west, top, east, bottom);
    ComputeViewport(view, BuildMapTiles());
    return view;
}

// The map of the airports by the image canvas and by the painter.
std::pair<QImage, QImage> BothWays(AirportSource& all, AirportSource& destinations, QSize size,
                                   const std::array<float, 4>& bounds) {
    QImageCanvas fast(size);
    MapView view = ViewOf(fast, bounds[0], bounds[1], bounds[2], bounds[3]);
    const MapScene scene = AirportScene(all, destinations);
    DrawWorld(fast, view, scene);
    QImageCanvas plainImage(size);
    PainterCanvas plain(plainImage);
    // The plain drawing gets its own copy of the view, so the two draws do not share one object.
    // Sources and scene are the same for both.
    MapView again = view;
    DrawWorld(plain, again, scene);
    return {fast.image(), plainImage.image()};
}

}  // namespace

// Goes from single dots and labels through the blending of blocks to whole maps, so the first
// failure points at the smallest piece that is off. Each test builds its own canvases and sources
// and needs no other test to run before it. A slot ending in _data supplies the rows of its
// namesake, and its column names and types must match the QFETCH lines there.
class MapStampsTest : public QObject {
    Q_OBJECT

  private slots:
    void dotsSetThePaintersPixels_data();
    void dotsSetThePaintersPixels();
    void labelsBlendTheirCoverage_data();
    void labelsBlendTheirCoverage();
    void blocksBlendByTheRule_data();
    void blocksBlendByTheRule();
    void masksKeptFromRedrawToRedrawStayRight();
    void textSizeIsTheFontsMeasure();
    void airportMapsByStampAndByPainter_data();
    void airportMapsByStampAndByPainter();
    void airportLayersStraightIntoTheImageAsCallByCall_data();
    void airportLayersStraightIntoTheImageAsCallByCall();
};

// The rows vary what shapes a dot: the device scale, the pen's width and the fill. A ratio of 2
// with a line width of 1 also draws with a pen of two device pixels, but with radii twice as
// large.
void MapStampsTest::dotsSetThePaintersPixels_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("filled");
    QTest::newRow("screen pixels, filled") << 1.0 << 1 << true;
    QTest::newRow("screen pixels, outline only") << 1.0 << 1 << false;
    QTest::newRow("device ratio 2, filled") << 2.0 << 1 << true;
    QTest::newRow("pen 2 pixels, filled") << 1.0 << 2 << true;
}

void MapStampsTest::dotsSetThePaintersPixels() {
    QFETCH(double, ratio);
    QFETCH(int, lineWidth);
    QFETCH(bool, filled);
    std::mt19937 random(7);
    // At ratio 1 these come to radii of 0, 1, 1, 2, 4 and 13 device pixels, and at ratio 2 to 0,
    // 2, 3, 4, 8 and 27. They include the single point and two radii that round to the same dot.
    for (const float radius : {0.0f, 14.0f, 20.0f, 30.0f, 60.0f, 200.0f}) {
        QImageCanvas canvas(QSize(120, 80), ratio);
        // The noise goes in before the copy, so both sides start from equal pixels. The dots then
        // pile up in the same order on both, which makes overlaps part of the comparison.
        FillNoise(Pixels(canvas), 3);
        QImage painter = canvas.image().copy();
        painter.setDevicePixelRatio(1.0);  // the painter works in device pixels, as the canvas
        canvas.setLineWidth(lineWidth);
        canvas.setForeColor(Rgb{255, 236, 160});
        canvas.setFillColor(Rgb{20, 200, 90});
        canvas.setFillStyle(filled ? FillStyle::Solid : FillStyle::Transparent);
        QPainter onPainter(&painter);
        onPainter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(QColor(255, 236, 160));
        pen.setWidth(int(std::lround(lineWidth * ratio)));
        onPainter.setPen(pen);
        if (filled) onPainter.setBrush(QColor(20, 200, 90));
        // Anywhere, the image's edges and beyond them included.
        for (int i = 0; i < 60; ++i) {
            // The image is 1800 by 1200 window units; x runs from -200 to 1999 and y from -200 to
            // 1399, so centres fall up to about 13 pixels outside on each side.
            const float x = float(int(random() % 2200) - 200);
            const float y = float(int(random() % 1600) - 200);
            canvas.circle(x, y, radius);
            // The canvas's rounding of a radius, done once after scaling: 20 units at ratio 2 are
            // 2.67 device pixels, so 3, where doubling the rounded 1 would give 2.
            const int r = int(std::lround(radius * 96 * ratio / 1440));
            onPainter.drawEllipse(QPoint(canvas.devicePixel(x), canvas.devicePixel(y)), r, r);
        }
        // Painting is ended before the image is read for the comparison.
        onPainter.end();
        QVERIFY2(Compare(canvas.image(), painter).pixels == 0,
                 qPrintable(QStringLiteral("radius %1").arg(radius)));
    }
}

// The last two rows start outside the image or run out of it: from (-17, -6) the first glyphs are
// cut, and from (250, 52) only 50 columns and 8 rows of the 300 by 60 image are left.
void MapStampsTest::labelsBlendTheirCoverage_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QPoint>("at");  // device pixels
    QTest::newRow("7 points") << 7 << false << QPoint(10, 10);
    QTest::newRow("8 points bold") << 8 << true << QPoint(3, 20);
    QTest::newRow("12 points") << 12 << false << QPoint(40, 5);
    QTest::newRow("cut by the left and top edges") << 8 << false << QPoint(-17, -6);
    QTest::newRow("cut by the right and bottom edges") << 8 << false << QPoint(250, 52);
}

// Makes two separate comparisons: the mask's drawing against the written-out rule, which must be
// exact, and the canvas's print against the painter, which may differ slightly. The first tells
// whether the blending is right, the second whether the coverage and the position are.
void MapStampsTest::labelsBlendTheirCoverage() {
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(QPoint, at);
    const QString text = QStringLiteral("KJFK - John F Kennedy Intl (New York) jgqy");
    const Rgb color{255, 236, 160};
    QImageCanvas canvas(QSize(300, 60));
    FillNoise(Pixels(canvas), 11);
    const QImage before = canvas.image().copy();
    canvas.setFont(kFace, points, bold);
    canvas.setForeColor(color);
    // One device pixel is 15 window units at ratio 1, so the print starts exactly at the pixel the
    // painter gets below.
    canvas.setCurrentPosition(float(at.x() * 15), float(at.y() * 15));
    canvas.print(text);
    QVERIFY(ChangedPixels(before, canvas.image()) > 100);

    // Exactly the rule, on a text's coverage: the blend, four pixels at a time, against the
    // rule written out pixel by pixel.
    TextMaskCache masks(PainterFont(points, bold));
    const TextMask* mask = masks.mask(text);
    QVERIFY(mask);
    QImage blended = before.copy();
    // The target counts its row stride in pixels, hence the bytes per line divided by four. It
    // points into blended, which must stay alive and unshared while it is drawn on.
    lineraster::Target target{reinterpret_cast<std::uint32_t*>(blended.bits()),
                              blended.bytesPerLine() / 4, blended.width(), blended.height()};
    // The same colour as above, packed with full alpha, so that the blended pixels stay opaque.
    const std::uint32_t argb = 0xff000000u | (255u << 16) | (236u << 8) | 160u;
    std::uint32_t products[256];
    FillColorTimesCoverage(argb, products);
    mask->draw(target, at.x(), at.y(), argb, products);
    QImage expected = before.copy();
    // A run is a horizontal stretch of the mask: x and y count from the text's top left, and
    // offset is where its coverage starts in the shared array.
    for (const TextMask::Run& run : mask->runs) {
        for (int i = 0; i < run.length; ++i) {
            const int x = at.x() + run.x + i;
            const int y = at.y() + run.y;
            // Cells outside the image are skipped here, so the mask's own clipping has to drop the
            // same ones without shifting the rest of the run.
            if (x < 0 || y < 0 || x >= expected.width() || y >= expected.height()) continue;
            expected.setPixel(x, y,
                              Blend(expected.pixel(x, y), argb, mask->coverage[run.offset + i]));
        }
    }
    QCOMPARE(Compare(blended, expected).pixels, 0);

    // The painter's glyphs: the same pixels touched, a few rounded apart.
    QImage painter = before.copy();
    PainterText(painter, at, text, PainterFont(points, bold), color);
    const Difference d = Compare(canvas.image(), painter);
    QVERIFY2(d.largestStep <= 2, qPrintable(QString::number(d.largestStep)));
    // Fewer than one in twenty of the pixels the painter touched may differ: with 1000 touched, 49
    // pass and 50 fail.
    QVERIFY2(d.pixels * 20 < ChangedPixels(before, painter), qPrintable(QString::number(d.pixels)));
}

void MapStampsTest::blocksBlendByTheRule_data() {
    QTest::addColumn<int>("kernel");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("atEdge");  // the block's last row and column on the image's last
    QTest::addColumn<bool>("tinted");  // the colour's share of the cells handed in
    // The four texts run for each entry, twelve rows in all. Only the AVX2 kernel is also tried
    // with the colour's share worked out beforehand. The kernel travels as an int and is turned
    // back into the enum in the test.
    const std::vector<std::tuple<const char*, BlendKernel, bool>> kernels{
        {"portable", BlendKernel::Portable, false},
        {"AVX2", BlendKernel::Avx2, false},
        {"AVX2 tinted", BlendKernel::Avx2, true}};
    for (const auto& [name, kernel, tinted] : kernels) {
        const int k = int(kernel);
        QTest::addRow("%s, one narrow glyph", name)
            << k << QStringLiteral("l") << 7 << false << tinted;
        QTest::addRow("%s, a glyph of two steps", name)
            << k << QStringLiteral("W") << 12 << false << tinted;
        QTest::addRow("%s, a long text", name)
            << k << QStringLiteral("Kennedy Intl jgqy") << 8 << false << tinted;
        QTest::addRow("%s, on the bottom right edge", name)
            << k << QStringLiteral("MW") << 12 << true << tinted;
    }
}

void MapStampsTest::blocksBlendByTheRule() {
    // The block of a mask, zero outside its runs, blended a whole row at a time, must set
    // exactly the pixels of the rule applied to the runs: nothing beside them, nothing lost.
    QFETCH(int, kernel);
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(bool, atEdge);
    QFETCH(bool, tinted);
    // Asking for AVX2 on a processor without it would run instructions it does not have, so those
    // rows are skipped there and the portable ones still run.
    if (BlendKernel(kernel) == BlendKernel::Avx2 && FastestBlendKernel() != BlendKernel::Avx2)
        QSKIP("this processor has no AVX2");
    TextMaskCache masks(PainterFont(points, false));
    const TextMask* mask = masks.mask(text);
    QVERIFY(mask && !mask->runs.empty());
    const CoverageBlock& block = mask->block;
    // A step is eight pixels wide. The wider texts must take more than one, or the rows meant to
    // cross from one step to the next would not do so.
    if (text.size() > 1 || points > 10) QVERIFY(block.steps > 1);
    QImage before(200, 40, QImage::Format_RGB32);
    // Where the coverage is zero the rule gives the pixel back, so a kernel that blends whole rows
    // must leave the noise around the glyphs as it was.
    FillNoise(before, 3);
    // At the edge, the block's end is put on the image's: with left 0 and two steps, x is 200 - 16
    // = 184 and the block covers columns 184 to 199.
    const QPoint at = atEdge ? QPoint(before.width() - block.left - block.steps * 8,
                                      before.height() - block.top - block.rows)
                             : QPoint(9, 7);
    QImage blended = before.copy();
    const lineraster::Target target{reinterpret_cast<std::uint32_t*>(blended.bits()),
                                    blended.bytesPerLine() / 4, blended.width(), blended.height()};
    QVERIFY(block.fitsInside(target, at.x(), at.y()));
    // One pixel further right must be refused at the edge, which shows that the block really
    // reaches the last column. Away from the edge this line demands nothing.
    QVERIFY(!block.fitsInside(target, at.x() + 1, at.y()) || !atEdge);
    const std::uint32_t argb = 0xffffeca0u;
    std::uint32_t products[256];
    FillColorTimesCoverage(argb, products);
    // Made for every row but handed over only for the tinted ones; the others pass null and leave
    // the kernel to use the products. The vector must live until DrawBlocks returns, since the
    // placed block holds a bare pointer into it.
    const std::vector<std::uint32_t> shares = TintBlock(block, products);
    const BlockAt placed{&block, at.x(), at.y(), tinted ? shares.data() : nullptr};
    DrawBlocks(target, &placed, 1, argb, products, BlendKernel(kernel));
    QImage expected = before.copy();
    // No bounds are checked here: fitsInside has already held for the block, and the runs lie
    // within it.
    for (const TextMask::Run& run : mask->runs) {
        for (int i = 0; i < run.length; ++i) {
            const QPoint p = at + QPoint(run.x + i, run.y);
            expected.setPixel(p, Blend(expected.pixel(p), argb, mask->coverage[run.offset + i]));
        }
    }
    // The limit is low because a single narrow l at 7 points touches few pixels.
    QVERIFY(ChangedPixels(before, expected) > 5);
    QCOMPARE(Compare(blended, expected).pixels, 0);
}

void MapStampsTest::masksKeptFromRedrawToRedrawStayRight() {
    // Each redraw prints texts mostly in the last one's order; new ones, others left out,
    // another order and texts made afresh (same words, other storage) must still come out as
    // on a canvas that never saw them.
    const std::vector<std::vector<QString>> redraws{
        {"AAA", "BBB", "CCC", "DDD"},
        {"AAA", "CCC", "BBB", "EEE", "DDD"},
        {"DDD", "CCC", "BBB", "AAA"},
        {"AAA", "BBB", "CCC", "DDD", "AAA", "AAA"},
    };
    // This canvas lives through all the redraws and carries along whatever it keeps of earlier
    // texts. The fresh one made in each round has nothing to carry, so a stale or mixed-up mask
    // shows as a difference between them.
    QImageCanvas kept(QSize(200, 40));
    for (const auto& texts : redraws) {
        kept.clear();
        QImageCanvas fresh(QSize(200, 40));
        for (QImageCanvas* canvas : {&kept, &fresh}) {
            canvas->setBackColor(Rgb{14, 30, 52});
            canvas->setFont(kFace, 7, false);
            canvas->setForeColor(Rgb{255, 236, 160});
            for (std::size_t i = 0; i < texts.size(); ++i) {
                // Texts stand 30 pixels apart and 10 pixels down, so each has its own place and a
                // mask used for the wrong text shows there. In the last round AAA comes at three
                // places.
                canvas->setCurrentPosition(float(i * 450), 150);
                const QString text = texts[i] + QString();  // its own storage each time
                canvas->textSize(text);
                canvas->print(text);
            }
        }
        QCOMPARE(Compare(kept.image(), fresh.image()).pixels, 0);
    }
}

void MapStampsTest::textSizeIsTheFontsMeasure() {
    for (const double ratio : {1.0, 2.0}) {
        QImageCanvas canvas(QSize(100, 100), ratio);
        canvas.setFont(kFace, 8, true);
        const QString text = QStringLiteral("VMH - Velmora Central");
        QFont device = PainterFont(8, true);
        // The size is rounded after scaling: 8 points at ratio 2 are 21.33 pixels, so 21, and not
        // twice the 11 of ratio 1. The metrics are taken after this line because QFontMetrics does
        // not follow later changes of the font.
        device.setPixelSize(int(std::lround(8 * 96.0 * ratio / 72.0)));
        const QFontMetrics deviceMetrics(device);
        const QSizeF size = canvas.textSize(text);
        // Device pixels back to window units: an advance of 100 pixels is 1500 units at ratio 1
        // and 750 at ratio 2.
        QCOMPARE(size.width(), deviceMetrics.horizontalAdvance(text) * 15.0 / ratio);
        QCOMPARE(size.height(), deviceMetrics.height() * 15.0 / ratio);
    }
}

void MapStampsTest::airportMapsByStampAndByPainter_data() {
    QTest::addColumn<bool>("realData");
    QTest::addColumn<bool>("hiRes");
    QTest::newRow("spread airports, world view") << false << false;
    QTest::newRow("spread airports, close-up") << false << true;
    QTest::newRow("default data, world view") << true << false;
    QTest::newRow("default data, Caribbean close-up") << true << true;
}

void MapStampsTest::airportMapsByStampAndByPainter() {
    QFETCH(bool, realData);
    QFETCH(bool, hiRes);
    // Declared in this order so that they are destroyed in reverse: the sources before the
    // recordsets they were made from, and those before their databases.
    std::unique_ptr<Database> allaprt, vmadata;
    std::unique_ptr<Recordset> allRecords, destRecords;
    std::unique_ptr<AirportSource> all, destinations;
    if (realData) {
        // The environment variable names the program folder; when it is unset or empty, the folder
        // built into the test is used. Without both data files these rows are skipped and do not
        // fail.
        const QByteArray folder = qgetenv("SKYLOOM_PROGRAM_DIR");
        const QDir program(folder.isEmpty() ? QStringLiteral(SKYLOOM_DEFAULT_PROGRAM_DIR)
                                            : QString::fromLocal8Bit(folder));
        const QString allPath = program.filePath(QStringLiteral("app_data/allaprt.mdb"));
        const QString vmaPath = program.filePath(QStringLiteral("app_data/vmadata.mdb"));
        if (!QFileInfo::exists(allPath) || !QFileInfo::exists(vmaPath))
            QSKIP("no program data; set SKYLOOM_PROGRAM_DIR");
        allaprt = Database::open(allPath);
        vmadata = Database::open(vmaPath);
        allRecords = allaprt->openRecordset(QStringLiteral("allaprt"));
        destRecords = vmadata->openRecordset(QStringLiteral("dest"));
        all = std::make_unique<AirportSource>(*allRecords);
        destinations = std::make_unique<AirportSource>(*destRecords);
    } else {
        std::vector<AirportRecord> records = SpreadAirports(hiRes ? 3000 : 1500, 5);
        std::vector<AirportRecord> dest;
        // Every tenth airport is also a destination, so dots and labels of both layers meet at the
        // same places. The copies are taken before the records are moved into their table.
        for (std::size_t i = 0; i < records.size(); i += 10) dest.push_back(records[i]);
        all = std::make_unique<AirportSource>(AirportTable(std::move(records)));
        destinations = std::make_unique<AirportSource>(AirportTable(std::move(dest)));
    }
    // West 290 to east 280 asks for 350 degrees across the seam at map longitude 360.
    const std::array<float, 4> world{290, 0, 280, 180};
    const std::array<float, 4> closeUp{LonToMapX(-85), 72, LonToMapX(-70), 80};
    const auto [fast, plain] =
        BothWays(*all, *destinations, QSize(960, 540), hiRes ? closeUp : world);
    QImage empty(fast.size(), QImage::Format_RGB32);
    empty.fill(qRgb(14, 30, 52));
    const int drawn = ChangedPixels(empty, plain);
    // Counted on the painter's image, so the share below is measured against the reference and an
    // empty map cannot pass.
    QVERIFY(drawn > 1000);
    const Difference d = Compare(fast, plain);
    // Overlapping labels may carry a rounding into the next, but never far.
    QVERIFY2(d.largestStep <= 3, qPrintable(QString::number(d.largestStep)));
    QVERIFY2(d.pixels * 20 < drawn,
             qPrintable(QStringLiteral("%1 of %2").arg(d.pixels).arg(drawn)));
}

void MapStampsTest::airportLayersStraightIntoTheImageAsCallByCall_data() {
    QTest::addColumn<bool>("hiRes");
    QTest::addColumn<double>("ratio");
    QTest::newRow("world view") << false << 1.0;
    QTest::newRow("close-up, device ratio 2") << true << 2.0;
    // At ratio 1.1 the dpi is 96 × 1.1 = 105.6, so window units do not fall on whole device
    // pixels, and the batch must round each position as the single calls do.
    QTest::newRow("world view, a dpi of no whole number") << false << 1.1;
}

void MapStampsTest::airportLayersStraightIntoTheImageAsCallByCall() {
    // The image canvas's batch of dots and labels sets the pixels and leaves the state of the
    // calls airport by airport, over batches and with labels cut by the edges.
    QFETCH(bool, hiRes);
    QFETCH(double, ratio);
    const std::array<float, 4> bounds =
        hiRes ? std::array<float, 4>{LonToMapX(-85), 72, LonToMapX(-70), 80}
              : std::array<float, 4>{290, 0, 280, 180};
    // Some beyond the view's edges, for labels cut by them.
    std::vector<AirportRecord> records =
        hiRes ? SpreadAirports(1500, 8, {bounds[0] - 1, bounds[1] - 1, bounds[2] + 1, bounds[3] + 1})
              : SpreadAirports(1500, 8);
    // Every seventh record is copied out before the whole list is moved away.
    std::vector<AirportRecord> dest;
    for (std::size_t i = 0; i < records.size(); i += 7) dest.push_back(records[i]);
    AirportSource all{AirportTable(std::move(records))};
    AirportSource destinations{AirportTable(std::move(dest))};
    const MapScene scene = AirportScene(all, destinations);

    QImageCanvas direct(QSize(640, 360), ratio);
    MapView view = ViewOf(direct, bounds[0], bounds[1], bounds[2], bounds[3]);
    // Makes sure the bounds lead to the mode the row names; otherwise the close-up row would not
    // test what it says.
    QCOMPARE(view.HiResMode, hiRes);
    QImageCanvas byCallsImage(QSize(640, 360), ratio);
    // Same image canvas code underneath, but reached through a wrapper that offers no direct
    // image, so DrawWorld has to call circle and print for each airport.
    PainterCanvas byCalls(byCallsImage, PainterCanvas::Shapes::ByImage);
    // Copied before either drawing, so both start from the same view.
    MapView again = view;
    DrawWorld(direct, view, scene);
    DrawWorld(byCalls, again, scene);
    // The batch bypasses the single calls, so it has to leave the position and colour they would
    // have left; whatever is drawn next depends on them.
    QCOMPARE(direct.currentX(), byCalls.currentX());
    QCOMPARE(direct.currentY(), byCalls.currentY());
    QCOMPARE(direct.foreColor(), byCalls.foreColor());
    // A circle after the layers shows the fill they left.
    direct.circle(3000, 2000, 90);
    byCalls.circle(3000, 2000, 90);
    QImage empty(direct.image().size(), QImage::Format_RGB32);
    empty.fill(qRgb(14, 30, 52));
    QVERIFY(ChangedPixels(empty, direct.image()) > 2000);
    // No tolerance here: both sides blend by the same rule, so even overlapping labels must agree
    // to the last bit.
    QCOMPARE(Compare(direct.image(), byCallsImage.image()).pixels, 0);
}

// Fonts and text drawing need a running GUI application, which this macro sets up before the tests
// and QTEST_APPLESS_MAIN would not.
QTEST_MAIN(MapStampsTest)
#include "map_stamps_test.moc"
