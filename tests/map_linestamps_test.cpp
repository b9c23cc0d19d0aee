#include <QPainter>
#include <QTest>
#include <random>

#include "map/canvasstamps.h"
#include "map/qimagecanvas.h"

// Short wide lines (the strokes of the aircraft symbols) are set from stamps of the painter's
// pixels: they must be the painter's pixels exactly, in every direction, anywhere in the image
// and across its edges, and leave the pixels around them alone.

namespace {

constexpr int kSide = 60;

void FillNoise(QImage& image, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
    }
}

// What the painter sets for the same line, aliased, in device pixels.
void PainterLine(QImage& image, QPoint from, QPoint to, int penWidth, QColor color) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(color);
    pen.setWidth(penWidth);
    painter.setPen(pen);
    painter.drawLine(from, to);
}

int DifferingPixels(const QImage& a, const QImage& b) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

QImage& Pixels(QImageCanvas& canvas) { return const_cast<QImage&>(canvas.image()); }

}  // namespace

class MapLineStampsTest : public QObject {
    Q_OBJECT

  private slots:
    void wideLinesAreThePaintersPixels_data();
    void wideLinesAreThePaintersPixels();
    void longerWideLinesStillMatch();
};

void MapLineStampsTest::wideLinesAreThePaintersPixels_data() {
    QTest::addColumn<int>("width");     // pixels of the canvas
    QTest::addColumn<double>("ratio");  // device pixels per pixel
    QTest::addColumn<QPoint>("start");  // device pixel
    QTest::addColumn<bool>("inside");   // every line lies wholly inside the image
    QTest::newRow("2 px in the middle") << 2 << 1.0 << QPoint(30, 30) << true;
    QTest::newRow("3 px in the middle") << 3 << 1.0 << QPoint(30, 30) << true;
    QTest::newRow("3 px at the top left corner") << 3 << 1.0 << QPoint(1, 0) << false;
    QTest::newRow("2 px at the bottom right corner") << 2 << 1.0 << QPoint(59, 58) << false;
    QTest::newRow("3 px starting outside") << 3 << 1.0 << QPoint(-4, 30) << false;
    QTest::newRow("2 px at ratio 2: a pen of 4") << 2 << 2.0 << QPoint(60, 60) << true;
}

void MapLineStampsTest::wideLinesAreThePaintersPixels() {
    QFETCH(int, width);
    QFETCH(double, ratio);
    QFETCH(QPoint, start);
    QFETCH(bool, inside);
    const int device = int(kSide * ratio);
    const double twipsPerDevicePixel = 15.0 / ratio;
    QImageCanvas canvas(QSize(kSide, kSide), ratio);
    canvas.setLineWidth(width);
    canvas.setForeColor(Rgb{255, 128, 0});
    const int penWidth = int(std::lround(width * ratio));
    int compared = 0;
    int stamped = 0;
    for (int dy = -13; dy <= 13; ++dy) {
        for (int dx = -13; dx <= 13; ++dx) {
            QImage expected(device, device, QImage::Format_RGB32);
            FillNoise(expected, unsigned(dx * 31 + dy));
            Pixels(canvas) = expected.copy();
            Pixels(canvas).setDevicePixelRatio(ratio);
            const QPoint end = start + QPoint(dx, dy);
            // Window units in the middle of each device pixel.
            canvas.line(float((start.x() + 0.5) * twipsPerDevicePixel),
                        float((start.y() + 0.5) * twipsPerDevicePixel),
                        float((end.x() + 0.5) * twipsPerDevicePixel),
                        float((end.y() + 0.5) * twipsPerDevicePixel));
            PainterLine(expected, start, end, penWidth, QColor(255, 128, 0));
            expected.setDevicePixelRatio(ratio);
            if (DifferingPixels(canvas.image(), expected) != 0)
                QFAIL(qPrintable(QStringLiteral("line (%1, %2) differs").arg(dx).arg(dy)));
            // The stamp alone, where it fits: the canvas may also have left it to the painter.
            const std::optional<LineStamp> stamp = LineStamp::render(dx, dy, penWidth);
            QVERIFY(stamp);
            QImage alone(device, device, QImage::Format_RGB32);
            FillNoise(alone, unsigned(dx * 31 + dy));
            const lineraster::Target target{reinterpret_cast<std::uint32_t*>(alone.bits()),
                                            alone.bytesPerLine() / 4, device, device};
            if (stamp->fitsInside(target, start.x(), start.y())) {
                stamp->draw(target, start.x(), start.y(), qRgb(255, 128, 0));
                QCOMPARE(DifferingPixels(alone, expected), 0);
                ++stamped;
            }
            ++compared;
        }
    }
    QCOMPARE(compared, 27 * 27);
    if (inside) QCOMPARE(stamped, compared);
}

void MapLineStampsTest::longerWideLinesStillMatch() {
    // Past the largest stamp the painter draws the line itself: the same pixels either way.
    QImageCanvas canvas(QSize(200, 120));
    canvas.setLineWidth(3);
    canvas.setForeColor(Rgb{0, 200, 100});
    for (const QPoint& end : {QPoint(63, 5), QPoint(64, 64), QPoint(65, 20), QPoint(150, 110)}) {
        QImage expected(200, 120, QImage::Format_RGB32);
        FillNoise(expected, unsigned(end.x()));
        Pixels(canvas) = expected.copy();
        canvas.line(float(10 * 15 + 7), float(5 * 15 + 7), float((10 + end.x()) * 15 + 7),
                    float((5 + end.y()) * 15 + 7));
        PainterLine(expected, QPoint(10, 5), QPoint(10, 5) + end, 3, QColor(0, 200, 100));
        QCOMPARE(DifferingPixels(canvas.image(), expected), 0);
    }
}

QTEST_MAIN(MapLineStampsTest)
#include "map_linestamps_test.moc"
