#pragma once

#include <QFont>
#include <QImage>
#include <QSize>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "map/canvas.h"
#include "map/canvasstamps.h"
#include "map/glyphcache.h"
#include "map/lineraster.h"

class QPainter;

// Pixel coordinates of the canvas are kept within ±kCanvasPixelLimit, far outside any image, so
// the integer arithmetic of the rasteriser stays safe.
inline constexpr int kCanvasPixelLimit = 1 << 28;

// Device pixels of whole window units without floating point, for a device dpi that is a whole
// number: floor(twips × dpi / 1440), the value QImageCanvas::devicePixel gives, held within
// ±kCanvasPixelLimit. The usual positions take a multiply and a shift.
class WholeUnitPixels {
  public:
    WholeUnitPixels() = default;
    explicit WholeUnitPixels(double deviceDpi);
    // False for a device dpi that is not a whole number: then nothing here applies.
    bool exact() const { return numerator_ > 0; }

    int operator()(std::int32_t twips) const {
        const long long scaled = (long long)twips * numerator_;
        if (scaled >= 0 && scaled < kFastLimit) {
            // twips × numerator / denominator + an error below 2^-16 < 1 / denominator.
            return int((std::uint64_t(scaled) * reciprocal_) >> 40);
        }
        const long long q = scaled / denominator_ - (scaled % denominator_ < 0 ? 1 : 0);
        if (q < -kCanvasPixelLimit) return -kCanvasPixelLimit;
        if (q > kCanvasPixelLimit) return kCanvasPixelLimit;
        return int(q);
    }

  private:
    static constexpr long long kFastLimit = 1LL << 24;
    long long numerator_ = 0;       // dpi / gcd(dpi, 1440)
    long long denominator_ = 1;     // 1440 / gcd(dpi, 1440)
    std::uint64_t reciprocal_ = 0;  // floor(2^40 / denominator) + 1
};

// The map canvas on a QImage (RGB32) that keeps what is drawn until the next clear.
//
// Units: window units (twips) of 1/1440 inch at the logical dpi of the screen. The image has
// device resolution (logical size × device pixel ratio) so lines and text stay sharp on a
// high-DPI screen; image().devicePixelRatio() tells the widget how to show it.
//
// Pixel rule, defined once: device pixel = floor(twips × device dpi / 1440), where device dpi
// = logical dpi × device pixel ratio. At 96 dpi and ratio 1 that is floor(twips / 15).
//
// Line widths are pixels of the screen, that is logical pixels: on a ratio-2 screen a line
// 1 pixel wide is 2 device pixels wide, so the map looks the same on every screen.
//
// Solid lines 1 pixel wide in copy mode (the base layers) are drawn by the rule of
// lineraster.h straight into the image bits, with both end points set; at a device ratio r
// above 1 the same line carries a square pen of round(r) device pixels. Wider solid lines in
// copy mode of up to 64 device pixels each way that lie wholly inside the image are set from
// a stamp of the pixels the painter's aliased line of that pen and extent covers, made once
// per pen and extent. Every other line (longer and wide, at the edge, dotted, XOR) and boxes
// go through QPainter, aliased.
//
// Circles with a solid pen in copy mode are set from a stamp of the pixels the painter's
// aliased circle of that size covers, made once per size; others go through QPainter. Text in
// copy mode is blended glyph by glyph from the coverage of each glyph, which the painter draws
// once per font, glyph and sub-pixel phase (grey smoothing, so that one coverage value serves
// every colour; see GlyphCache); XOR text goes through QPainter without smoothing.
class QImageCanvas final : public Canvas {
  public:
    // Pixel coordinates are kept within ±kPixelLimit.
    static constexpr int kPixelLimit = kCanvasPixelLimit;

    // logicalSize in pixels of the screen; the image starts cleared to white.
    explicit QImageCanvas(QSize logicalSize, double devicePixelRatio = 1.0,
                          double logicalDpi = 96.0);

    // A new image of the size, cleared to the background colour; pen state and position stay.
    void resize(QSize logicalSize);
    void resize(QSize logicalSize, double devicePixelRatio);
    // The same on a screen of another scale: device pixel ratio and logical dpi.
    void resize(QSize logicalSize, double devicePixelRatio, double logicalDpi);

    const QImage& image() const { return image_; }
    QSize logicalSize() const { return logicalSize_; }
    double devicePixelRatio() const { return ratio_; }
    double logicalDpi() const { return dpi_; }
    // 1440 / logical dpi: 15 at 96 dpi.
    double twipsPerPixel() const { return 1440.0 / dpi_; }

    // The device pixel that holds a position in window units.
    int devicePixel(double twips) const {
        const double p = std::floor(twips * deviceDpi_ / 1440.0);
        // Far outside any image; keeps the integer arithmetic of the rasteriser safe.
        if (!(p > -kPixelLimit)) return -kPixelLimit;
        if (p > kPixelLimit) return kPixelLimit;
        return int(p);
    }

    // The window installs how the busy pointer is shown on its windows.
    void setBusyPointerHandler(std::function<void(bool)> handler) {
        busyHandler_ = std::move(handler);
    }

    void clear() override;
    void setBackColor(Rgb color) override;
    Rgb foreColor() const override { return foreColor_; }
    void setForeColor(Rgb color) override { foreColor_ = color; }
    int lineWidth() const override { return lineWidth_; }
    void setLineWidth(int pixels) override { lineWidth_ = pixels; }
    LineStyle lineStyle() const override { return lineStyle_; }
    void setLineStyle(LineStyle style) override { lineStyle_ = style; }
    DrawMode drawMode() const override { return drawMode_; }
    void setDrawMode(DrawMode mode) override { drawMode_ = mode; }
    void setFillStyle(FillStyle style) override { fillStyle_ = style; }
    void setFillColor(Rgb color) override { fillColor_ = color; }
    float currentX() const override { return currentX_; }
    float currentY() const override { return currentY_; }
    void setCurrentPosition(float x, float y) override {
        currentX_ = x;
        currentY_ = y;
    }
    void line(float x1, float y1, float x2, float y2) override;
    void lineTo(float x, float y) override;
    void box(float x1, float y1, float x2, float y2) override;
    void circle(float centreX, float centreY, float radius) override;
    // Does not move the current position.
    void print(const QString& text) override;
    void setFont(const QString& name, int pointSize, bool bold) override;
    QSizeF textSize(const QString& text) override;
    float width() const override;
    float height() const override;
    void setBusyPointer(bool on) override;

    // True when lines are drawn by the direct pixel rule: 1 pixel wide, solid, copy mode.
    bool drawsThinLinesDirectly() const {
        return lineWidth_ == 1 && lineStyle_ == LineStyle::Solid && drawMode_ == DrawMode::Copy;
    }

    QImageCanvas* directImage() override { return this; }

    // A dot and the label below right of it, one of many drawn alike, at whole window units
    // as the projection gives them (within ±2^24, where a float holds them exactly).
    struct LabelledDot {
        std::int32_t x;
        std::int32_t y;
        QStringView label;
    };
    // Each dot in turn as circle(x, y, radius) with pen and solid fill in the colour, then its
    // label as print() at (x + labelOffset, y + labelOffset) in the colour: the same pixels and
    // the state those calls leave (the fill transparent and black, as after every dot), with
    // the stamp, the glyphs and the pixels looked up once for all. The airport layers draw
    // thousands; the memory budget of the glyphs is looked at once per call.
    void drawLabelledDots(std::span<const LabelledDot> dots, Rgb color, float radius,
                          std::int32_t labelOffset);
    // How many ThinPens drew since the last clear: tells that a redraw took the direct path.
    int thinPenCount() const { return thinPenCount_; }

    // A pen for long chains of thin lines in the foreground colour, given in whole window
    // units, for callers that draw many points. It sets exactly the pixels that the same
    // setCurrentPosition / lineTo calls on the canvas set, without a virtual call per point:
    // a segment between neighbouring pixels sets only its end pixel when its start pixel is
    // set already, which in copy mode with one colour changes nothing. Only while
    // drawsThinLinesDirectly(); the canvas's current position follows when the pen goes.
    class ThinPen {
      public:
        explicit ThinPen(QImageCanvas& canvas);
        ~ThinPen();
        ThinPen(const ThinPen&) = delete;
        ThinPen& operator=(const ThinPen&) = delete;

        void moveTo(std::int32_t x, std::int32_t y) {
            x_ = x;
            y_ = y;
            moved_ = true;
            px_ = pixel(x);
            py_ = pixel(y);
            pixelSet_ = false;
        }
        void lineTo(std::int32_t x, std::int32_t y) {
            x_ = x;
            y_ = y;
            moved_ = true;
            const int px = pixel(x);
            const int py = pixel(y);
            const int dx = px - px_;
            const int dy = py - py_;
            if (penSize_ == 1 && unsigned(dx + 1) <= 2u && unsigned(dy + 1) <= 2u) {
                // Most legs of a detailed coastline end on the same or the next pixel: then
                // the segment is just its end pixels, and the first one is mostly set already.
                if (!pixelSet_) plot(px_, py_);
                plot(px, py);
            } else {
                lineraster::DrawThickLine(target_, px_, py_, px, py, penSize_, color_);
            }
            px_ = px;
            py_ = py;
            pixelSet_ = true;
        }

      private:
        void plot(int px, int py) {
            if (unsigned(px) < unsigned(target_.width) && unsigned(py) < unsigned(target_.height)) {
                target_.bits[py * target_.stride + px] = color_;
            }
        }
        int pixel(std::int32_t twips) const { return canvas_.wholeUnitPixel(twips); }

        QImageCanvas& canvas_;
        lineraster::Target target_;
        std::uint32_t color_ = 0;
        int penSize_ = 1;
        std::int32_t x_ = 0;
        std::int32_t y_ = 0;
        bool moved_ = false;
        int px_ = 0;
        int py_ = 0;
        bool pixelSet_ = false;
    };

  private:
    template <class Paint>
    void paint(Paint&& paint, bool forText = false);
    void setPen(QPainter& painter) const;
    lineraster::Target target();
    int thinPenSize() const;
    static std::uint32_t pixelValue(Rgb color);
    void drawSegment(float x1, float y1, float x2, float y2);
    void fillImage();
    QFont textFont() const;
    // The glyphs of the current font for copy-mode text; nullptr in XOR mode.
    GlyphCache* glyphs();
    // devicePixel of whole window units, by integer steps where the dpi allows.
    int wholeUnitPixel(std::int32_t twips) const {
        return wholeUnits_.exact() ? wholeUnits_(twips) : devicePixel(twips);
    }
    int radiusPixels(float radius) const {
        return std::max(0, int(std::lround(double(radius) * deviceDpi_ / 1440.0)));
    }
    const DotStamp* dotStamp(int radius);
    // Text by the painter, for what the glyphs cannot draw.
    void paintText(const QString& text, QPoint topLeft);
    const LineStamp* lineStamp(int dx, int dy);
    // color × coverage for every coverage, kept for the last few colours: labels of flights and
    // of their airports take turns.
    const std::uint32_t (&blendTable(std::uint32_t color))[256];
    double pixelsToTwips(double pixels) const { return pixels * 1440.0 / deviceDpi_; }

    QImage image_;
    std::optional<std::uint32_t> uniformValue_;  // what every pixel holds, when known
    QSize logicalSize_;
    double ratio_ = 1.0;
    double dpi_ = 96.0;
    double deviceDpi_ = 96.0;
    WholeUnitPixels wholeUnits_{96.0};

    Rgb backColor_{255, 255, 255};
    Rgb foreColor_{0, 0, 0};
    int lineWidth_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
    DrawMode drawMode_ = DrawMode::Copy;
    FillStyle fillStyle_ = FillStyle::Transparent;
    Rgb fillColor_{0, 0, 0};
    float currentX_ = 0;
    float currentY_ = 0;
    QString fontName_;
    int fontPointSize_ = 8;
    bool fontBold_ = false;

    std::function<void(bool)> busyHandler_;
    int thinPenCount_ = 0;

    // Stamps by radius, pen width and fill; nullopt where the painter must draw.
    std::map<std::tuple<int, int, bool>, std::optional<DotStamp>> stamps_;
    // Line stamps of one pen width by extent, looked up by position: a redraw sets thousands.
    struct LineStamps {
        std::vector<int> slotOf;  // per extent: -1 not made yet, else the index in stamps
        std::vector<std::optional<LineStamp>> stamps;  // nullopt where the painter must draw
    };
    std::map<int, LineStamps> lineStamps_;
    // Glyphs by font family, pixel size and weight; all are dropped past a memory budget.
    std::map<std::tuple<QString, int, bool>, std::unique_ptr<GlyphCache>> glyphs_;
    GlyphCache* currentGlyphs_ = nullptr;
    struct BlendTable {
        bool filled = false;
        std::uint32_t color = 0;
        std::uint32_t products[256] = {};
    };
    std::array<BlendTable, 4> blendTables_;
    std::size_t nextBlendTable_ = 0;
};
