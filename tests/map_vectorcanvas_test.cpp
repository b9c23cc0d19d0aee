/*
 * Draws small scenes through the Canvas interface and checks the SVG text that results, so what is
 * tested is the written elements, not pixels. Each scene is a function that SvgOf runs on a
 * VectorCanvas, which paints through a QPainter into an SVG generator over a memory buffer. The
 * tests then count or search for elements in the returned text with regular expressions. Scenes
 * give positions in window units, 15 to a pixel, while the SVG holds device units, so the expected
 * numbers are converted ones.
 */
#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QtTest>
#include <functional>

#include "map/vectorcanvas.h"

namespace {

using Drawing = std::function<void(Canvas&)>;

const Rgb kRed{255, 0, 0};
const Rgb kBlue{0, 0, 255};

// The SVG text of a drawing on a canvas of 200 × 100 device units, pixelScale units a pixel.
QString SvgOf(const Drawing& draw, double pixelScale = 1.0) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(200, 100));
    // The view box equals the size, so one SVG unit is one device unit and the tests can compare
    // coordinates directly.
    generator.setViewBox(QRect(0, 0, 200, 100));
    {
        // The inner scope matters: the canvas is destroyed first, then the painter, whose end
        // makes the generator finish the document. Reading bytes before that would give incomplete
        // text.
        QPainter painter(&generator);
        VectorCanvas canvas(painter, QRectF(0, 0, 200, 100), pixelScale);
        draw(canvas);
    }
    return QString::fromUtf8(bytes);
}

int Count(const QString& text, const QString& pattern) {
    // The cast makes the result an int like the test columns, because QCOMPARE wants both sides of
    // one type.
    return int(text.count(QRegularExpression(pattern)));
}

}  // namespace

// Lets a test column carry a Drawing. It has to stand outside the anonymous namespace and before
// the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(Drawing)

class VectorCanvasTest : public QObject {
    Q_OBJECT

  private slots:
    void segmentsOfOneLineAreOnePath_data();
    void segmentsOfOneLineAreOnePath();
    void dotsAndTextKeepTheirKind();
    void sizesGrowWithThePixelScale();
};

void VectorCanvasTest::segmentsOfOneLineAreOnePath_data() {
    QTest::addColumn<Drawing>("draw");
    QTest::addColumn<int>("paths");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("dots");
    // Window units: 15 to a pixel.
    QTest::newRow("a polyline from the current position") << Drawing([](Canvas& c) {
        // In pixels this runs 0,0 to 10,0 to 20,10 to 30,10: one start point and three segments.
        c.setCurrentPosition(0, 0);
        c.lineTo(150, 0);
        c.lineTo(300, 150);
        c.lineTo(450, 150);
    }) << 1 << 3 << 0;
    QTest::newRow("segments that continue each other") << Drawing([](Canvas& c) {
        c.line(0, 0, 150, 0);
        c.line(150, 0, 300, 300);
    }) << 1 << 2 << 0;
    QTest::newRow("the pen lifted between two lines") << Drawing([](Canvas& c) {
        c.setCurrentPosition(0, 0);
        c.lineTo(150, 0);
        // The move goes to pixel 40,40, away from the end of the first line at 10,0, so the next
        // segment needs a path of its own.
        c.setCurrentPosition(600, 600);
        c.lineTo(750, 600);
    }) << 2 << 2 << 0;
    QTest::newRow("a colour change ends the path") << Drawing([](Canvas& c) {
        c.setForeColor(kRed);
        c.line(0, 0, 150, 0);
        // The second segment carries on where the first ended, so the colour alone forces the
        // split: an SVG path has a single stroke colour.
        c.setForeColor(kBlue);
        c.lineTo(300, 0);
    }) << 2 << 2 << 0;
    QTest::newRow("a wider pen ends the path") << Drawing([](Canvas& c) {
        c.line(0, 0, 150, 0);
        c.setLineWidth(3);
        c.lineTo(300, 0);
    }) << 2 << 2 << 0;
    QTest::newRow("points on the same spot add nothing") << Drawing([](Canvas& c) {
        c.setCurrentPosition(0, 0);
        c.lineTo(150, 0);
        // This call has no length, so three lineTo calls give two segments, and the path must
        // still continue to 300,0 afterwards.
        c.lineTo(150, 0);
        c.lineTo(300, 0);
    }) << 1 << 2 << 0;
    // Start and end coincide at pixel 2,2. A path without length could vanish, so a circle is
    // expected instead.
    QTest::newRow("a line of one spot stays a dot")
        << Drawing([](Canvas& c) { c.line(30, 30, 30, 30); }) << 0 << 0 << 1;
}

void VectorCanvasTest::segmentsOfOneLineAreOnePath() {
    QFETCH(Drawing, draw);
    QFETCH(int, paths);
    QFETCH(int, segments);
    QFETCH(int, dots);
    const QString svg = SvgOf(draw);
    QCOMPARE(Count(svg, QStringLiteral("<circle")), dots);
    QCOMPARE(Count(svg, QStringLiteral("<path")), paths);
    // Matches the L command only in front of a coordinate, so path data like "M0,0 L10,0 L20,10"
    // counts as two segments.
    QCOMPARE(Count(svg, QStringLiteral(" L[-0-9.]")), segments);
}

void VectorCanvasTest::dotsAndTextKeepTheirKind() {
    const QString svg = SvgOf([](Canvas& c) {
        c.setFillStyle(FillStyle::Solid);
        c.setFillColor(kRed);
        c.circle(300, 300, 45);
        c.setFont(QStringLiteral("DejaVu Sans"), 8, false);
        c.setCurrentPosition(450, 300);
        c.print(QStringLiteral("VMH"));
    });
    // 300 / 15 = 20 for the centre and 45 / 15 = 3 for the radius. On failure the whole SVG is
    // printed.
    QVERIFY2(svg.contains(QRegularExpression(R"(<circle cx="20" cy="20" r="3")")), qPrintable(svg));
    QVERIFY(svg.contains(QRegularExpression(R"(<text [^>]*font-family="DejaVu Sans")")));
    QVERIFY(svg.contains(QRegularExpression(R"(>\s*VMH</text>)")));
    // With no path at all, neither the circle nor the letters can have been turned into outlines.
    QCOMPARE(Count(svg, QStringLiteral("<path")), 0);
}

void VectorCanvasTest::sizesGrowWithThePixelScale() {
    QSizeF textAtOne;
    QSizeF textAtFour;
    // Builds a drawing that also reports measurements. The inner lambda writes through the
    // references, so the variables passed in must outlive the SvgOf call.
    const auto draw = [](QSizeF& text, float& width) {
        return [&](Canvas& c) {
            c.setFont(QStringLiteral("DejaVu Sans"), 8, false);
            text = c.textSize(QStringLiteral("VM 101"));
            width = c.width();
            c.setLineWidth(2);
            c.line(0, 150, 300, 150);
            // At scale 4 the centre lands at 160,160, below the 100 units of the canvas, yet the
            // check on the radius still expects the circle in the text.
            c.circle(600, 600, 30);
        };
    };
    float widthAtOne = 0;
    float widthAtFour = 0;
    const QString one = SvgOf(draw(textAtOne, widthAtOne), 1.0);
    const QString four = SvgOf(draw(textAtFour, widthAtFour), 4.0);
    // The same device holds a map a quarter as wide, whose text takes the same window units.
    QCOMPARE(widthAtOne, 3000.0f);
    // 200 device units at 4 a pixel are 50 pixels, and 50 * 15 = 750 window units.
    QCOMPARE(widthAtFour, 750.0f);
    // Font metrics don't scale exactly with the size, so a tenth of difference is allowed.
    QVERIFY(std::abs(textAtFour.width() - textAtOne.width()) < 0.1 * textAtOne.width());
    // Line width counts in pixels, not window units: 2 becomes 2 * 4 = 8 at scale 4.
    QVERIFY(one.contains(QStringLiteral("stroke-width=\"2\"")));
    QVERIFY(four.contains(QStringLiteral("stroke-width=\"8\"")));
    // The radius of 30 window units is 2 pixels, so 2 and 8 device units.
    QVERIFY(one.contains(QStringLiteral("r=\"2\"")));
    QVERIFY(four.contains(QStringLiteral("r=\"8\"")));
}

// Fonts and text measuring need a GUI application object, which this macro creates.
QTEST_MAIN(VectorCanvasTest)
#include "map_vectorcanvas_test.moc"
