/*
 * Checks QImageCanvas by drawing on small images and comparing pixels, and the lineraster routines
 * directly. Positions go in as window units and come out as device pixels, so most tests place
 * things at multiples of kTw. Expected pixels are written out, taken from RuleLine, whose Walk is
 * checked by thinLineRule, or painted with QPainter. The canvas keeps colours, line width, style,
 * draw mode and position between calls, so setters have to come before the drawing they are meant
 * for. The random tests use fixed seeds, so a failure comes back on the next run.
 */
#include <QPainter>
#include <QTest>
#include <limits>
#include <random>
#include <set>

#include "map/lineraster.h"
#include "map/qimagecanvas.h"

// The image canvas: window units to pixels, the thin-line rule, XOR, high DPI and text.

namespace {

// 1440 units to the inch divided by 96 pixels to the inch. It holds for a device pixel ratio of 1;
// at ratio 2 a device pixel is 7.5 units.
constexpr float kTw = 15;  // window units per pixel at 96 dpi
const Rgb kBlack{0, 0, 0};
const Rgb kWhite{255, 255, 255};
const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

// qRgb sets the alpha to 255, as QImage::pixel does for an RGB32 image, so the values can be
// compared directly.
QRgb Argb(Rgb c) { return qRgb(c.red, c.green, c.blue); }

using Pixel = std::pair<int, int>;

// Takes exact matches only. A pixel blended between two colours is not counted, so a smoothed edge
// would show up as missing pixels.
std::set<Pixel> PixelsOf(const QImage& image, QRgb color) {
    std::set<Pixel> pixels;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color) pixels.insert({x, y});
        }
    }
    return pixels;
}

std::set<Pixel> RuleLine(int x0, int y0, int x1, int y1) {
    std::set<Pixel> pixels;
    // The limits are far beyond any coordinate used here, so nothing is clipped. The set drops the
    // order and any repeats; thinLineRule checks those.
    lineraster::Walk(x0, y0, x1, y1, -1000000, 1000000, [&](int x, int y) {
        pixels.insert({x, y});
    });
    return pixels;
}

QImage Blank(int w, int h) {
    // Four bytes per pixel, which the tests rely on when they treat the image's memory as 32-bit
    // values with a stride of bytesPerLine() / 4.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xff000000);
    return image;
}

// A picture with structure, so that an inverted outline cannot restore it by chance.
void DrawSomething(QImageCanvas& canvas) {
    canvas.setBackColor(Rgb{10, 40, 90});
    canvas.setForeColor(Rgb{200, 180, 20});
    for (int i = 0; i < 30; ++i) canvas.line(0, i * 3 * kTw, 60 * kTw, (50 - i) * kTw);
}

}  // namespace

class MapCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void twipsToPixels_data();
    void twipsToPixels();
    void wholeUnitPixelsMatchDevicePixel();
    void lineAndBoxPixels();
    void chainOfLinesHasNoGaps();
    void thinLineRule();
    void thinLineRuleAgreesWithToolkitOnPlainLines();
    void clippedLineKeepsItsPixels();
    void xorBoxTwiceRestoresTheImage_data();
    void xorBoxTwiceRestoresTheImage();
    void highDpiLineIsOneScreenPixel();
    void circleOutlineAndFill();
    void printPutsGlyphsBelowRightOfPosition();
    void clearResizeAndPersistence();
    void busyPointerGoesToTheHandler();
};

// The pixel is the position times dpi times ratio over 1440, rounded down: 299 / 15 = 19.93 gives
// 19, and 22 / 7.5 = 2.93 gives 2.
void MapCanvasTest::twipsToPixels_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("dpi");
    QTest::addColumn<float>("twips");
    QTest::addColumn<int>("pixel");

    QTest::newRow("96 dpi: 0") << 1.0 << 96.0 << 0.0f << 0;
    QTest::newRow("96 dpi: 14.99 stays in pixel 0") << 1.0 << 96.0 << 14.99f << 0;
    QTest::newRow("96 dpi: 15 is pixel 1") << 1.0 << 96.0 << 15.0f << 1;
    QTest::newRow("96 dpi: 299") << 1.0 << 96.0 << 299.0f << 19;
    // Rounds towards minus infinity. Cutting off the fraction would put -0.5 into pixel 0 and make
    // that pixel nearly twice as wide as the others.
    QTest::newRow("96 dpi: just left of 0") << 1.0 << 96.0 << -0.5f << -1;
    QTest::newRow("96 dpi: -15") << 1.0 << 96.0 << -15.0f << -1;
    QTest::newRow("96 dpi: -16") << 1.0 << 96.0 << -16.0f << -2;
    QTest::newRow("ratio 2: 7.5 per device pixel") << 2.0 << 96.0 << 7.5f << 1;
    QTest::newRow("ratio 2: 22") << 2.0 << 96.0 << 22.0f << 2;
    QTest::newRow("120 dpi: 12 per pixel") << 1.0 << 120.0 << 24.0f << 2;
    QTest::newRow("ratio 1.5: 10 per device pixel") << 1.5 << 96.0 << 29.0f << 2;
    // 1e30 does not fit an int, and converting it unchecked would be undefined, so the result is
    // held at 1 << 28.
    QTest::newRow("far outside is held in range") << 1.0 << 96.0 << 1e30f << (1 << 28);
}

void MapCanvasTest::twipsToPixels() {
    QFETCH(double, ratio);
    QFETCH(double, dpi);
    QFETCH(float, twips);
    QFETCH(int, pixel);
    QImageCanvas canvas(QSize(40, 30), ratio, dpi);
    QCOMPARE(canvas.devicePixel(twips), pixel);
    // Depends on the dpi alone. The ratio changes how finely the image resolves a logical pixel,
    // not how many window units the pixel has.
    QCOMPARE(canvas.twipsPerPixel(), 1440.0 / dpi);
    // Size in window units of the logical size, image at device resolution.
    QCOMPARE(canvas.width(), float(40 * 1440.0 / dpi));
    QCOMPARE(canvas.height(), float(30 * 1440.0 / dpi));
    // A 40 by 30 canvas has an 80 by 60 image at ratio 2, while width() and height() stay the
    // same.
    QCOMPARE(canvas.image().size(), QSize(int(std::ceil(40 * ratio)), int(std::ceil(30 * ratio))));
    QCOMPARE(canvas.image().devicePixelRatio(), ratio);
    QCOMPARE(canvas.image().format(), QImage::Format_RGB32);
}

void MapCanvasTest::wholeUnitPixelsMatchDevicePixel() {
    // The pen's integer mapping gives devicePixel's value everywhere, near zero, at the end of
    // its fast range, for negative and for huge positions.
    std::mt19937 random(5);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    for (double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        for (double dpi : {96.0, 72.0, 120.0, 144.0, 101.0}) {
            const QImageCanvas canvas(QSize(4, 4), ratio, dpi);
            const WholeUnitPixels whole(dpi * ratio);
            const double deviceDpi = dpi * ratio;
            // The integer mapping applies where dpi times ratio is whole. 101 * 2 = 202 qualifies;
            // 101 * 1.25 = 126.25 does not, and such pairs are passed over.
            QCOMPARE(whole.exact(), deviceDpi == std::floor(deviceDpi));
            if (!whole.exact()) continue;
            std::vector<std::int32_t> values;
            for (std::int32_t t = -3000; t <= 3000; ++t) values.push_back(t);
            // Runs from 81886 to 337544 in steps of 7, the stretch where the position times a dpi
            // between 50 and 200 reaches 1 << 24.
            for (std::int32_t t = (1 << 24) / 200 - 2000; t <= (1 << 24) / 50 + 2000; t += 7) {
                values.push_back(t);
            }
            for (int i = 0; i < 20000; ++i) values.push_back(any(random));
            values.push_back(std::numeric_limits<std::int32_t>::min());
            values.push_back(std::numeric_limits<std::int32_t>::max());
            for (std::int32_t t : values) {
                // Compared by hand so that a failure names the dpi, ratio and position at fault,
                // which a plain QCOMPARE would not show.
                if (whole(t) != canvas.devicePixel(t)) {
                    QFAIL(qPrintable(QStringLiteral("dpi %1 ratio %2 twips %3: %4 != %5")
                                         .arg(dpi)
                                         .arg(ratio)
                                         .arg(t)
                                         .arg(whole(t))
                                         .arg(canvas.devicePixel(t))));
                }
            }
        }
    }
    // 96 * 1.3 is 124.8, not a whole number, so the object must report that it cannot be used.
    QVERIFY(!WholeUnitPixels(96 * 1.3).exact());
}

// Covers thin lines, boxes and wide lines, and where each of the first two leaves the current
// position.
void MapCanvasTest::lineAndBoxPixels() {
    QImageCanvas canvas(QSize(20, 12));
    canvas.setBackColor(kBlack);
    canvas.setForeColor(kRed);
    // Anywhere inside a pixel's 15 units is that pixel.
    canvas.line(2 * kTw + 3, 3 * kTw + 14, 10 * kTw, 3 * kTw);
    std::set<Pixel> expected;
    for (int x = 2; x <= 10; ++x) expected.insert({x, 3});
    QCOMPARE(PixelsOf(canvas.image(), Argb(kRed)), expected);
    // The position after a line is its end point in window units as passed in, which is what
    // lineTo continues from.
    QCOMPARE(canvas.currentX(), 10 * kTw);
    QCOMPARE(canvas.currentY(), 3 * kTw);

    canvas.clear();
    canvas.setForeColor(kBlue);
    // The second corner given is the upper left one. The outline comes out the same as in the
    // usual order, but the position ends at that second corner.
    canvas.box(8 * kTw, 9 * kTw, 2 * kTw, 5 * kTw);  // corners in any order
    expected.clear();
    for (int x = 2; x <= 8; ++x) expected.insert({x, 5}), expected.insert({x, 9});
    for (int y = 5; y <= 9; ++y) expected.insert({2, y}), expected.insert({8, y});
    QCOMPARE(PixelsOf(canvas.image(), Argb(kBlue)), expected);
    QCOMPARE(canvas.currentX(), 2 * kTw);
    QCOMPARE(canvas.currentY(), 5 * kTw);

    // Wider lines go through the painter and are wider.
    canvas.clear();
    canvas.setLineWidth(3);
    canvas.line(5 * kTw, 6 * kTw, 15 * kTw, 6 * kTw);
    // A width of 3 is centred on the line, so row 6 takes in rows 5 and 7; row 9 is well clear of
    // it.
    QCOMPARE(canvas.image().pixel(10, 5), Argb(kBlue));
    QCOMPARE(canvas.image().pixel(10, 6), Argb(kBlue));
    QCOMPARE(canvas.image().pixel(10, 7), Argb(kBlue));
    QCOMPARE(canvas.image().pixel(10, 9), Argb(kBlack));
}

// Draws with lineTo from corner to corner and expects the union of the single lines. A piece that
// left out its first or last pixel would leave a hole at a corner.
void MapCanvasTest::chainOfLinesHasNoGaps() {
    QImageCanvas canvas(QSize(40, 40));
    canvas.setBackColor(kBlack);
    canvas.setForeColor(kWhite);
    const std::vector<Pixel> corners{{3, 3}, {20, 9}, {22, 30}, {5, 37}, {4, 4}};
    canvas.setCurrentPosition(corners[0].first * kTw, corners[0].second * kTw);
    std::set<Pixel> expected;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        canvas.lineTo(corners[i].first * kTw, corners[i].second * kTw);
        const auto piece = RuleLine(corners[i - 1].first, corners[i - 1].second, corners[i].first,
                                    corners[i].second);
        expected.insert(piece.begin(), piece.end());
    }
    QCOMPARE(PixelsOf(canvas.image(), Argb(kWhite)), expected);
    for (const Pixel& corner : corners) QVERIFY(expected.count(corner));
}

// Checks Walk on random lines for length, unbroken steps, closeness to the exact line and
// independence of direction.
void MapCanvasTest::thinLineRule() {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-40, 40);
    for (int n = 0; n < 3000; ++n) {
        const int x0 = coordinate(random), y0 = coordinate(random);
        const int x1 = coordinate(random), y1 = coordinate(random);
        std::vector<Pixel> steps;
        lineraster::Walk(x0, y0, x1, y1, -1000, 1000, [&](int x, int y) {
            steps.push_back({x, y});
        });
        // One pixel per step along the longer axis, both ends included: from 0, 0 to 5, 2 there
        // are 6. A single point gives 1.
        const std::size_t length = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) + 1;
        QCOMPARE(steps.size(), length);
        const std::set<Pixel> pixels(steps.begin(), steps.end());
        // No pixel is visited twice. Under XOR a second visit would undo the first and leave a
        // hole.
        QCOMPARE(pixels.size(), length);
        QVERIFY(pixels.count({x0, y0}));
        QVERIFY(pixels.count({x1, y1}));
        // Neighbouring steps differ by at most one in x and in y, so the line has no gaps.
        for (std::size_t i = 1; i < steps.size(); ++i) {
            QVERIFY(std::abs(steps[i].first - steps[i - 1].first) <= 1);
            QVERIFY(std::abs(steps[i].second - steps[i - 1].second) <= 1);
        }
        // The nearest pixel to the exact line on each step (halves either way).
        const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
        const long long major = xMajor ? x1 - x0 : y1 - y0;
        const long long minor = xMajor ? y1 - y0 : x1 - x0;
        for (const Pixel& p : steps) {
            const long long i = xMajor ? p.first - x0 : p.second - y0;
            const long long off = xMajor ? p.second - y0 : p.first - x0;
            // The half-pixel test in whole numbers, multiplied by twice the longer axis. For 0, 0
            // to 5, 2 the exact height at step 1 is 0.4: height 0 gives 2 * 2 = 4, within 5, while
            // height 1 gives 2 * 3 = 6 and would fail.
            QVERIFY(2 * std::abs(off * major - i * minor) <= std::abs(major));
        }
        // Lines that share an edge may be drawn from either end, and they must cover the same
        // pixels for the edges to coincide.
        QCOMPARE(RuleLine(x1, y1, x0, y0), pixels);  // same pixels either way
    }
}

void MapCanvasTest::thinLineRuleAgreesWithToolkitOnPlainLines() {
    // Where a line has only one sensible set of pixels, the rule sets the toolkit's.
    const std::vector<std::array<int, 4>> lines{{3, 5, 30, 5}, {30, 7, 3, 7},  {6, 2, 6, 28},
                                                {9, 28, 9, 2}, {2, 2, 26, 26}, {28, 3, 4, 27},
                                                {5, 5, 5, 5}};
    // The list holds horizontal and vertical lines in both directions, two exact diagonals and a
    // single point.
    for (const auto& l : lines) {
        QImage painted = Blank(32, 32);
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&painted);
            painter.setPen(QPen(Qt::white, 1));
            painter.drawLine(l[0], l[1], l[2], l[3]);
        }
        QImage ruled = Blank(32, 32);
        // The target works straight on the memory of ruled and counts its stride in pixels, not
        // bytes. The image has to outlive it and must not be reallocated in between.
        lineraster::Target target{reinterpret_cast<std::uint32_t*>(ruled.bits()),
                                  ruled.bytesPerLine() / 4, 32, 32};
        lineraster::DrawLine(target, l[0], l[1], l[2], l[3], 0xffffffff);
        QVERIFY2(painted == ruled,
                 qPrintable(
                     QStringLiteral("line %1,%2 - %3,%4").arg(l[0]).arg(l[1]).arg(l[2]).arg(l[3])));
    }
}

// The small image stands for the part of the big one from 40 to 79 in both directions. Clipping
// must not shift the steps of a line, or its visible part would differ from the same line drawn
// whole.
void MapCanvasTest::clippedLineKeepsItsPixels() {
    // A window onto a larger image: clipped lines set exactly the pixels of the unclipped
    // ones that fall inside, also with a square pen.
    constexpr int kBig = 120, kOff = 40, kSmall = 40;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> coordinate(0, kBig - 1);
    for (int size : {1, 2, 3}) {
        QImage big = Blank(kBig, kBig);
        QImage small = Blank(kSmall, kSmall);
        lineraster::Target bigTarget{reinterpret_cast<std::uint32_t*>(big.bits()),
                                     big.bytesPerLine() / 4, kBig, kBig};
        lineraster::Target smallTarget{reinterpret_cast<std::uint32_t*>(small.bits()),
                                       small.bytesPerLine() / 4, kSmall, kSmall};
        for (int n = 0; n < 400; ++n) {
            const int x0 = coordinate(random), y0 = coordinate(random);
            const int x1 = coordinate(random), y1 = coordinate(random);
            // The unsigned product wraps, and the shift leaves 24 bits for the colour below a full
            // alpha. Colours that vary with n show which line was drawn last at a pixel, not just
            // that one was.
            const std::uint32_t color = 0xff000000u | std::uint32_t(n * 2654435761u >> 8);
            lineraster::DrawThickLine(bigTarget, x0, y0, x1, y1, size, color);
            // The same line moved by the window's offset, so its ends run from -40 to 79 and many
            // lie outside the image of 40.
            lineraster::DrawThickLine(smallTarget, x0 - kOff, y0 - kOff, x1 - kOff, y1 - kOff, size,
                                      color);
        }
        QCOMPARE(small, big.copy(kOff, kOff, kSmall, kSmall));
    }
    // Far outside: nothing set, nothing overflows.
    QImage image = Blank(10, 10);
    lineraster::Target target{reinterpret_cast<std::uint32_t*>(image.bits()),
                              image.bytesPerLine() / 4, 10, 10};
    // Spans the full range but stays between rows -5 and -3, above the image. The 1 << 28 is the
    // value at which devicePixel holds far positions.
    lineraster::DrawLine(target, -(1 << 28), -5, 1 << 28, -3, 0xffffffff);
    lineraster::DrawLine(target, -(1 << 28), -(1 << 28), 1 << 28, 1 << 28, 0xffffffff);
    // The other line passes through 0, 0 at exactly 45 degrees and so sets one pixel in each of
    // the ten rows.
    QCOMPARE(PixelsOf(image, 0xffffffff).size(), std::size_t(10));  // the diagonal
}

void MapCanvasTest::xorBoxTwiceRestoresTheImage_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("width");
    QTest::addColumn<LineStyle>("style");
    QTest::addColumn<QRectF>("box");

    // The extra 7 and 2 units put the right and bottom edges inside a pixel, at 44 and 27, instead
    // of on its border.
    const QRectF box(3 * kTw, 4 * kTw, 41 * kTw + 7, 23 * kTw + 2);
    QTest::newRow("dotted") << 1.0 << 1 << LineStyle::Dot << box;
    QTest::newRow("dotted, high DPI") << 2.0 << 1 << LineStyle::Dot << box;
    QTest::newRow("solid") << 1.0 << 1 << LineStyle::Solid << box;
    QTest::newRow("solid, 2 pixels") << 1.0 << 2 << LineStyle::Solid << box;
    // Top and bottom edge fall on the same row. Drawn one after the other under XOR they would
    // cancel and leave nothing to see.
    QTest::newRow("flat box") << 1.0 << 1 << LineStyle::Dot
                              << QRectF(3 * kTw, 4 * kTw, 20 * kTw, 0);
}

// XOR drawing is undone by repeating it, which holds only if both passes touch the same pixels,
// and each of them an odd number of times.
void MapCanvasTest::xorBoxTwiceRestoresTheImage() {
    QFETCH(double, ratio);
    QFETCH(int, width);
    QFETCH(LineStyle, style);
    QFETCH(QRectF, box);
    QImageCanvas canvas(QSize(60, 50), ratio);
    DrawSomething(canvas);
    const QImage before = canvas.image();

    canvas.setForeColor(Rgb{255, 255, 255});
    canvas.setLineWidth(width);
    canvas.setLineStyle(style);
    canvas.setDrawMode(DrawMode::Xor);
    const auto draw = [&] {
        canvas.box(float(box.left()), float(box.top()), float(box.right()), float(box.bottom()));
    };
    draw();
    const QImage once = canvas.image();
    QVERIFY(once != before);
    // Inverted, not painted: a changed pixel is the old one XOR the colour.
    int changed = 0;
    for (int y = 0; y < once.height(); ++y) {
        for (int x = 0; x < once.width(); ++x) {
            if (once.pixel(x, y) == before.pixel(x, y)) continue;
            ++changed;
            // With white every colour bit flips: the background 0a285a turns into f5d7a5. The mask
            // leaves the alpha byte out of the comparison.
            QCOMPARE(once.pixel(x, y) & 0xffffff, (before.pixel(x, y) ^ 0xffffff) & 0xffffff);
        }
    }
    // Guards against an outline that cancels itself, above all for the flat box, since the final
    // comparison would pass on an empty drawing.
    QVERIFY(changed > 5);
    // Limited to solid outlines, as a dotted one may have a gap at a corner.
    if (style == LineStyle::Solid) {
        // The corners belong to the outline once, not twice.
        const int left = canvas.devicePixel(float(box.left()));
        const int top = canvas.devicePixel(float(box.top()));
        const int right = canvas.devicePixel(float(box.right()));
        const int bottom = canvas.devicePixel(float(box.bottom()));
        QVERIFY(once.pixel(left, top) != before.pixel(left, top));
        QVERIFY(once.pixel(right, bottom) != before.pixel(right, bottom));
    }
    // Nothing is reset in between, so the dot pattern must begin at the same place again; a
    // shifted one would leave marks behind.
    draw();
    QCOMPARE(canvas.image(), before);
}

void MapCanvasTest::highDpiLineIsOneScreenPixel() {
    // A 1-pixel line is one pixel of the screen: 2 device pixels at ratio 2, at device
    // resolution (a line 7.5 units lower lands one device row lower).
    QImageCanvas canvas(QSize(20, 20), 2.0);
    canvas.setBackColor(kBlack);
    canvas.setForeColor(kWhite);
    canvas.line(2 * kTw, 5 * kTw, 12 * kTw, 5 * kTw);
    std::set<Pixel> expected;
    // The line runs from device pixel 30 / 7.5 = 4 to 24 on row 75 / 7.5 = 10. The pen of two
    // device pixels also covers the one before, so x starts at 3 and the rows are 9 and 10.
    for (int x = 3; x <= 24; ++x) expected.insert({x, 9}), expected.insert({x, 10});
    QCOMPARE(PixelsOf(canvas.image(), Argb(kWhite)), expected);

    canvas.clear();
    // 7.5 units are half a logical pixel but a whole device row. The line now covers rows 10 and
    // 11, so row 9 is free.
    canvas.line(2 * kTw, 5 * kTw + 7.5f, 12 * kTw, 5 * kTw + 7.5f);
    QCOMPARE(canvas.image().pixel(10, 9), Argb(kBlack));
    QCOMPARE(canvas.image().pixel(10, 11), Argb(kWhite));
}

void MapCanvasTest::circleOutlineAndFill() {
    QImageCanvas canvas(QSize(30, 30));
    canvas.setBackColor(kBlack);
    canvas.setForeColor(kRed);
    // 60 units at 15 per pixel. The outline crosses the axes 4 pixels from the centre, at 11 and
    // 19.
    canvas.circle(15 * kTw, 15 * kTw, 60);  // radius 4 pixels
    const QImage& image = canvas.image();
    QCOMPARE(image.pixel(19, 15), Argb(kRed));
    QCOMPARE(image.pixel(11, 15), Argb(kRed));
    QCOMPARE(image.pixel(15, 11), Argb(kRed));
    QCOMPARE(image.pixel(15, 19), Argb(kRed));
    // The fill is transparent until it is set, so the inside keeps the background.
    QCOMPARE(image.pixel(15, 15), Argb(kBlack));
    QCOMPARE(image.pixel(21, 15), Argb(kBlack));

    canvas.setFillStyle(FillStyle::Solid);
    canvas.setFillColor(kBlue);
    canvas.circle(15 * kTw, 15 * kTw, 60);
    QCOMPARE(canvas.image().pixel(15, 15), Argb(kBlue));
    // The fill takes its own colour and leaves the outline in the foreground colour.
    QCOMPARE(canvas.image().pixel(19, 15), Argb(kRed));
}

// The current position is the upper left corner of the text, not its baseline: nothing may be lit
// left of x 20 or above y 15.
void MapCanvasTest::printPutsGlyphsBelowRightOfPosition() {
    QImageCanvas canvas(QSize(120, 60));
    canvas.setBackColor(kBlack);
    canvas.setForeColor(kWhite);
    canvas.setFont(QStringLiteral("DejaVu Sans"), 12, true);
    canvas.setCurrentPosition(20 * kTw, 15 * kTw);
    canvas.print(QStringLiteral("HM"));
    const QImage& image = canvas.image();
    int lit = 0, full = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == Argb(kBlack)) continue;
            ++lit;
            // Smoothed glyph edges give pixels between black and white, so lit counts all that
            // changed and full those that are pure white. Bold strokes are thick enough to have
            // some of the latter.
            full += p == Argb(kWhite) ? 1 : 0;
            QVERIFY2(x >= 20 && y >= 15, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            QVERIFY(y < 15 + 20);  // 12 points at 96 dpi are 16 pixels
        }
    }
    QVERIFY(full > 20);
    QVERIFY(lit >= full);
    // The XOR check below relies on this: it prints twice and sets the position once.
    QCOMPARE(canvas.currentX(), 20 * kTw);  // the position stays

    // Inverted text is undone by printing it again.
    const QImage before = canvas.image();
    canvas.setDrawMode(DrawMode::Xor);
    canvas.setCurrentPosition(30 * kTw, 20 * kTw);
    canvas.print(QStringLiteral("Xy"));
    QVERIFY(canvas.image() != before);
    canvas.print(QStringLiteral("Xy"));
    QCOMPARE(canvas.image(), before);
}

void MapCanvasTest::clearResizeAndPersistence() {
    QImageCanvas canvas(QSize(10, 10));
    canvas.setBackColor(kBlue);
    canvas.setForeColor(kRed);
    canvas.line(0, 0, 9 * kTw, 0);
    canvas.setForeColor(kWhite);
    canvas.line(0, 9 * kTw, 9 * kTw, 9 * kTw);  // the first line stays
    QCOMPARE(canvas.image().pixel(5, 0), Argb(kRed));
    QCOMPARE(canvas.image().pixel(5, 9), Argb(kWhite));

    canvas.clear();
    // The whole image of 10 by 10 takes the back colour, and the position returns to the origin.
    QCOMPARE(PixelsOf(canvas.image(), Argb(kBlue)).size(), std::size_t(100));
    QCOMPARE(canvas.currentX(), 0.0f);
    QCOMPARE(canvas.currentY(), 0.0f);

    // The new image measures 60 by 40 device pixels and is filled with the back colour, so what
    // was drawn is gone. The colours set before survive the change.
    canvas.resize(QSize(30, 20), 2.0);
    QCOMPARE(canvas.image().size(), QSize(60, 40));
    QCOMPARE(canvas.width(), 30 * kTw);
    QCOMPARE(PixelsOf(canvas.image(), Argb(kBlue)).size(), std::size_t(60 * 40));
    QCOMPARE(canvas.foreColor(), kWhite);

    canvas.resize(QSize(0, 0));  // no drawable area: drawing is harmless
    canvas.line(0, 0, 100, 100);
    canvas.box(0, 0, 100, 100);
    canvas.print(QStringLiteral("x"));
    QCOMPARE(canvas.width(), 0.0f);
}

void MapCanvasTest::busyPointerGoesToTheHandler() {
    QImageCanvas canvas(QSize(10, 10));
    canvas.setBusyPointer(true);  // no handler: nothing happens
    std::vector<bool> seen;
    canvas.setBusyPointerHandler([&](bool on) { seen.push_back(on); });
    // The call made before the handler was set is not passed on later; from here on each call
    // reaches it with its value, in order.
    canvas.setBusyPointer(true);
    canvas.setBusyPointer(false);
    QCOMPARE(seen, (std::vector<bool>{true, false}));
}

// The GUI main is needed because printing text on an image uses Qt's fonts, which require a GUI
// application object.
QTEST_MAIN(MapCanvasTest)
#include "map_canvas_test.moc"
