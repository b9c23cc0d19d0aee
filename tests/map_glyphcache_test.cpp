#include <QFontMetrics>
#include <QPainter>
#include <QTest>
#include <cstring>
#include <random>

#include "map/qimagecanvas.h"

// The image canvas draws label text glyph by glyph from coverage made once per font, glyph and
// sub-pixel phase, placed by kerned advances made once per character pair. Whatever path a
// text takes (pairs, or its own mask where pairs cannot tell its glyphs), it must come out as
// the painter draws it, and measure as the font measures it.

namespace {

const QString kFace = QStringLiteral("DejaVu Sans");
const Rgb kLabel{255, 236, 160};

QFont DeviceFont(int points, bool bold, double ratio) {
    QFont font(kFace);
    font.setPixelSize(int(std::lround(points * 96.0 * ratio / 72.0)));
    font.setBold(bold);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

void FillNoise(QImage& image, unsigned seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
    }
}

struct Difference {
    int pixels = 0;
    int largestStep = 0;
    int changedByPainter = 0;
};

Difference Compare(const QImage& before, const QImage& canvas, const QImage& painter) {
    Difference d;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb p = canvas.pixel(x, y);
            const QRgb q = painter.pixel(x, y);
            if (q != before.pixel(x, y)) ++d.changedByPainter;
            if (p == q) continue;
            ++d.pixels;
            d.largestStep =
                std::max({d.largestStep, std::abs(qRed(p) - qRed(q)),
                          std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return d;
}

struct Sample {
    QString text;
    bool whole;  // drawn from its own mask: pairs cannot tell its glyphs
};

const std::vector<Sample>& Samples() {
    static const std::vector<Sample> samples{
        {QStringLiteral("KJFK"), false},
        {QStringLiteral("AVATAR To LTA Wa Yo"), false},  // kerned pairs
        {QStringLiteral("KJFK - John F Kennedy Intl (New York) jgqy"), false},
        {QStringLiteral("Zürich Ångström Łódź"), false},
        {QStringLiteral("Αθήνα Москва"), false},
        {QStringLiteral("VM 6036/12 +4"), false},
        {QStringLiteral("  two  spaces  "), false},
        {QStringLiteral("Office of Griffith, fl"), true},  // ligatures
        {QStringLiteral("دبي Dubai"), true},               // right to left
    };
    return samples;
}

}  // namespace

class MapGlyphCacheTest : public QObject {
    Q_OBJECT

  private slots:
    void textAsThePainterDrawsIt_data();
    void textAsThePainterDrawsIt();
    void textSizeAsTheFontMeasures_data();
    void textSizeAsTheFontMeasures();
    void glyphsKeptAcrossFontsStayRight();
    void labelsRedrawnAsInTheLastFrame();
    void coloursTakingTurnsKeepTheirOwn();
};

void MapGlyphCacheTest::textAsThePainterDrawsIt_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QPoint>("at");  // device pixels
    QTest::newRow("7 points") << 7 << false << 1.0 << QPoint(6, 4);
    QTest::newRow("8 points bold") << 8 << true << 1.0 << QPoint(3, 9);
    QTest::newRow("12 points, device ratio 2") << 12 << false << 2.0 << QPoint(11, 2);
    QTest::newRow("cut by the left and top edges") << 8 << false << 1.0 << QPoint(-13, -5);
    QTest::newRow("cut by the right edge") << 8 << false << 1.0 << QPoint(300, 10);
}

void MapGlyphCacheTest::textAsThePainterDrawsIt() {
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(double, ratio);
    QFETCH(QPoint, at);
    for (const auto& [text, whole] : Samples()) {
        QImageCanvas canvas(QSize(360, 40), ratio);
        QImage& pixels = const_cast<QImage&>(canvas.image());
        FillNoise(pixels, 5);
        QImage before = canvas.image().copy();
        before.setDevicePixelRatio(1.0);
        canvas.setFont(kFace, points, bold);
        canvas.setForeColor(kLabel);
        const double twipsPerDevicePixel = 15.0 / ratio;
        canvas.setCurrentPosition(float(at.x() * twipsPerDevicePixel),
                                  float(at.y() * twipsPerDevicePixel));
        // Twice: the second print of a text takes what the first made.
        for (int run = 0; run < 2; ++run) {
            std::memcpy(pixels.bits(), before.constBits(), std::size_t(before.sizeInBytes()));
            canvas.print(text);
            QImage image = canvas.image().copy();
            image.setDevicePixelRatio(1.0);

            QImage painter = before.copy();
            {
                QPainter p(&painter);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(DeviceFont(points, bold, ratio));
                p.setPen(QColor(kLabel.red, kLabel.green, kLabel.blue));
                p.drawText(QPoint(at.x(), at.y() + p.fontMetrics().ascent()), text);
            }
            const Difference d = Compare(before, image, painter);
            const QString where = QStringLiteral("%1 (print %2): %3 pixels differ, by up to %4")
                                      .arg(text)
                                      .arg(run + 1)
                                      .arg(d.pixels)
                                      .arg(d.largestStep);
            QVERIFY2(d.changedByPainter > 10, qPrintable(where));
            // Glyph by glyph, as the painter blends them, is the painter's image; a whole
            // text's mask may round a pixel where glyphs touch a step or two apart.
            if (!whole) QVERIFY2(d.pixels == 0, qPrintable(where));
            QVERIFY2(d.largestStep <= 2, qPrintable(where));
            QVERIFY2(d.pixels * 20 < d.changedByPainter, qPrintable(where));
        }
    }
}

void MapGlyphCacheTest::textSizeAsTheFontMeasures_data() {
    QTest::addColumn<int>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<double>("ratio");
    QTest::newRow("7 points") << 7 << false << 1.0;
    QTest::newRow("8 points bold, device ratio 2") << 8 << true << 2.0;
}

void MapGlyphCacheTest::textSizeAsTheFontMeasures() {
    QFETCH(int, points);
    QFETCH(bool, bold);
    QFETCH(double, ratio);
    QImageCanvas canvas(QSize(100, 100), ratio);
    canvas.setFont(kFace, points, bold);
    const QFontMetrics metrics(DeviceFont(points, bold, ratio));
    for (const auto& [text, whole] : Samples()) {
        const QSizeF size = canvas.textSize(text);
        QCOMPARE(size.width(), metrics.horizontalAdvance(text) * 15.0 / ratio);
        QCOMPARE(size.height(), metrics.height() * 15.0 / ratio);
    }
}

void MapGlyphCacheTest::glyphsKeptAcrossFontsStayRight() {
    // Fonts taking turns, texts sharing glyphs and pairs, a text met again in other storage:
    // a canvas that made all of it before draws what a fresh one draws.
    QImageCanvas kept(QSize(400, 80));
    const auto draw = [](QImageCanvas& canvas, int round) {
        canvas.clear();
        canvas.setBackColor(Rgb{14, 30, 52});
        canvas.setForeColor(kLabel);
        for (std::size_t i = 0; i < Samples().size(); ++i) {
            const bool small = (i + std::size_t(round)) % 2 == 0;
            canvas.setFont(kFace, small ? 7 : 8, !small);
            canvas.setCurrentPosition(float((i % 3) * 1800), float((i / 3) * 300));
            canvas.print(Samples()[i].text + QString());
        }
    };
    for (int round = 0; round < 3; ++round) {
        draw(kept, round);
        QImageCanvas fresh(QSize(400, 80));
        draw(fresh, round);
        QCOMPARE(kept.image(), fresh.image());
    }
}

void MapGlyphCacheTest::labelsRedrawnAsInTheLastFrame() {
    // What a canvas keeps from frame to frame must not show: over changing pixels, with a place
    // that gets another text and a text over borrowed characters that change, it draws what a
    // fresh canvas draws.
    QChar borrowed[] = {u'K', u'M', u'I', u'A'};
    std::vector<QString> texts{QString::fromRawData(borrowed, 4)};
    for (const Sample& sample : Samples()) texts.push_back(sample.text + QString());
    const auto draw = [&](QImageCanvas& canvas, int frame) {
        canvas.clear();
        FillNoise(const_cast<QImage&>(canvas.image()), unsigned(frame));
        canvas.setForeColor(kLabel);
        for (std::size_t i = 0; i < texts.size(); ++i) {
            canvas.setFont(kFace, i % 2 ? 7 : 8, i % 2 == 0);
            const int column = int(i % 3), row = int(i / 3);
            canvas.setCurrentPosition(float(column * 1800 - 30), float(row * 300 - 20));
            canvas.print(texts[i]);
        }
    };
    QImageCanvas kept(QSize(400, 80));
    for (int frame = 0; frame < 5; ++frame) {
        if (frame == 3) {
            texts[2] = QStringLiteral("TNCM") + QString();
            borrowed[0] = QChar(u'X');
        }
        draw(kept, frame);
        QImageCanvas fresh(QSize(400, 80));
        draw(fresh, frame);
        QVERIFY2(kept.image() == fresh.image(), qPrintable(QStringLiteral("frame %1").arg(frame)));
    }
}

void MapGlyphCacheTest::coloursTakingTurnsKeepTheirOwn() {
    // Each colour's share of the glyphs is kept apart: texts sharing glyphs in colours that
    // come back, a new one late, must each come out as the painter draws them in their colour.
    const std::vector<Rgb> colours{kLabel, Rgb{108, 128, 150}, Rgb{255, 0, 0}, kLabel,
                                   Rgb{0, 255, 64}, Rgb{108, 128, 150}, Rgb{1, 2, 3}};
    const std::vector<QString> texts{QStringLiteral("KJFK"), QStringLiteral("VM 6036/12 +4"),
                                     QStringLiteral("Zürich Ångström")};
    QImageCanvas canvas(QSize(200, 20));
    QImage& pixels = const_cast<QImage&>(canvas.image());
    FillNoise(pixels, 9);
    const QImage before = canvas.image().copy();
    canvas.setFont(kFace, 8, false);
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const QString& text = texts[(i + std::size_t(round)) % texts.size()];
            std::memcpy(pixels.bits(), before.constBits(), std::size_t(before.sizeInBytes()));
            canvas.setForeColor(colours[i]);
            canvas.setCurrentPosition(45, 30);
            canvas.print(text);
            QImage painter = before.copy();
            {
                QPainter p(&painter);
                p.setRenderHint(QPainter::TextAntialiasing, true);
                p.setFont(DeviceFont(8, false, 1.0));
                p.setPen(QColor(colours[i].red, colours[i].green, colours[i].blue));
                p.drawText(QPoint(3, 2 + p.fontMetrics().ascent()), text);
            }
            QImage image = canvas.image().copy();
            image.setDevicePixelRatio(1.0);
            const Difference d = Compare(before, image, painter);
            const QString where =
                QStringLiteral("%1 in colour %2, round %3").arg(text).arg(i).arg(round + 1);
            QVERIFY2(d.changedByPainter > 10, qPrintable(where));
            QVERIFY2(d.pixels == 0, qPrintable(where));
        }
    }
}

QTEST_MAIN(MapGlyphCacheTest)
#include "map_glyphcache_test.moc"
