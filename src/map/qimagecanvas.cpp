/*
 * Turns drawing calls in window units into device pixels of one QImage, choosing for each call
 * between writing the bits directly, setting a ready stamp or glyph, and running a QPainter.
 * Direct writers reach the bits through target(), painter work goes through paint(), and both
 * forget uniformValue_, by which fillImage knows that a fill can be skipped. Stamps and glyph
 * caches are made on first use and outlive a clear or a resize. currentGlyphs_ is a shortcut into
 * the glyph caches and has to be dropped whenever the font or the scale changes.
 */
#include "map/qimagecanvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "map/qtcolor.h"

namespace {

// Glyphs and text masks of every font together may hold this much before they are all made
// afresh.
constexpr std::size_t kTextBudget = 64u << 20;
// Larger circles and longer wide lines are rare and cheap enough to leave to the painter.
constexpr int kLargestStampRadius = 32;
constexpr int kLargestLineStampExtent = 64;

// Rounds up so that the last logical pixel is covered in full: 101 pixels at ratio 1.5 give 152,
// not 151.
QSize DeviceSize(QSize logicalSize, double ratio) {
    return QSize(int(std::ceil(std::max(0, logicalSize.width()) * ratio)),
                 int(std::ceil(std::max(0, logicalSize.height()) * ratio)));
}

}  // namespace

// At 96 dpi the fraction 96/1440 becomes 1/15. The added 1 in the reciprocal makes exact multiples
// come out right: 30 twips give pixel 2, where the plain rounded-down reciprocal would give 1. A
// dpi that is not whole, is out of range or is NaN leaves the numerator 0, so exact() is false.
WholeUnitPixels::WholeUnitPixels(double deviceDpi) {
    if (!(deviceDpi >= 1 && deviceDpi < 65536 && deviceDpi == std::floor(deviceDpi))) return;
    const long long divisor = std::gcd((long long)deviceDpi, 1440LL);
    numerator_ = (long long)deviceDpi / divisor;
    denominator_ = 1440 / divisor;
    reciprocal_ = ((std::uint64_t(1) << 40) / std::uint64_t(denominator_)) + 1;
}

QImageCanvas::QImageCanvas(QSize logicalSize, double devicePixelRatio, double logicalDpi) {
    resize(logicalSize, devicePixelRatio, logicalDpi);
}

void QImageCanvas::resize(QSize logicalSize) { resize(logicalSize, ratio_); }

void QImageCanvas::resize(QSize logicalSize, double devicePixelRatio) {
    resize(logicalSize, devicePixelRatio, dpi_);
}

// The other overloads and the constructor end here. A ratio or dpi that is not positive falls back
// to 1 or 96, and a size without area gives a null image, which the drawing methods have to check
// for.
void QImageCanvas::resize(QSize logicalSize, double devicePixelRatio, double logicalDpi) {
    ratio_ = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    dpi_ = logicalDpi > 0 ? logicalDpi : 96.0;
    deviceDpi_ = dpi_ * ratio_;
    wholeUnits_ = WholeUnitPixels(deviceDpi_);
    // Fonts are sized in device pixels, which the ratio may have changed.
    currentGlyphs_ = nullptr;
    logicalSize_ = QSize(std::max(0, logicalSize.width()), std::max(0, logicalSize.height()));
    image_ = QImage(DeviceSize(logicalSize_, ratio_), QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio_);
    image_.fill(pixelValue(backColor_));
    uniformValue_ = pixelValue(backColor_);
}

// Relies on uniformValue_ being reset before anything is drawn; new code that writes pixels by
// another way must reset it too, or a later clear would leave its pixels standing.
void QImageCanvas::fillImage() {
    // A redraw clears and then sets the background: one fill is enough.
    const std::uint32_t value = pixelValue(backColor_);
    if (uniformValue_ == value) return;
    image_.fill(value);
    uniformValue_ = value;
}

std::uint32_t QImageCanvas::pixelValue(Rgb color) {
    return 0xff000000u | std::uint32_t(ColorChannel(color.red)) << 16 |
           std::uint32_t(ColorChannel(color.green)) << 8 | std::uint32_t(ColorChannel(color.blue));
}

// Calling bits() detaches the image from any copy that shares its data, so the address may differ
// from that of an earlier target. The stride counts pixels, not bytes. A null image gives a
// default Target.
lineraster::Target QImageCanvas::target() {
    lineraster::Target target;
    if (image_.isNull()) return target;
    uniformValue_.reset();
    target.bits = reinterpret_cast<std::uint32_t*>(image_.bits());
    target.stride = image_.bytesPerLine() / 4;
    target.width = image_.width();
    target.height = image_.height();
    return target;
}

int QImageCanvas::thinPenSize() const { return std::max(1, int(std::lround(ratio_))); }

// With the image's ratio left at 2 the painter would double every coordinate, so the ratio is set
// to 1 while it works. The inner block ends the painter before the ratio is put back. The pen is
// set before the callback runs, so the callback may still change the brush.
template <class Paint>
void QImageCanvas::paint(Paint&& paint, bool forText) {
    if (image_.isNull()) return;
    uniformValue_.reset();
    // Painter coordinates are device pixels, the same pixels the direct rule uses.
    image_.setDevicePixelRatio(1.0);
    {
        QPainter painter(&image_);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Inverting text must be undone exactly by the second drawing: no smoothing there.
        painter.setRenderHint(QPainter::TextAntialiasing, forText && drawMode_ == DrawMode::Copy);
        if (drawMode_ == DrawMode::Xor) {
            painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        }
        setPen(painter);
        paint(painter);
    }
    image_.setDevicePixelRatio(ratio_);
}

// A width below 1 counts as 1, and the scaled width is rounded: 3 pixels at ratio 1.5 make 5
// device pixels. Shapes start without a brush; circle() sets one itself when it fills.
void QImageCanvas::setPen(QPainter& painter) const {
    QPen pen(ToQColor(foreColor_));
    pen.setWidth(std::max(1, int(std::lround(std::max(1, lineWidth_) * ratio_))));
    pen.setStyle(lineStyle_ == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

void QImageCanvas::clear() {
    fillImage();
    thinPenCount_ = 0;
    currentX_ = 0;
    currentY_ = 0;
}

// Wipes the drawing as well, but unlike clear() leaves the current position and the pen count
// alone.
void QImageCanvas::setBackColor(Rgb color) {
    backColor_ = color;
    fillImage();
}

void QImageCanvas::drawSegment(float x1, float y1, float x2, float y2) {
    const int px1 = devicePixel(x1);
    const int py1 = devicePixel(y1);
    const int px2 = devicePixel(x2);
    const int py2 = devicePixel(y2);
    if (drawsThinLinesDirectly()) {
        if (image_.isNull()) return;
        lineraster::DrawThickLine(target(), px1, py1, px2, py2, thinPenSize(),
                                  pixelValue(foreColor_));
        return;
    }
    if (const LineStamp* stamp = lineStamp(px2 - px1, py2 - py1); stamp && !image_.isNull()) {
        const lineraster::Target pixels = target();
        // A stamp is used only when it lies wholly inside the image; at the edge the painter draws
        // the line and clips it.
        if (stamp->fitsInside(pixels, px1, py1)) {
            stamp->draw(pixels, px1, py1, pixelValue(foreColor_));
            return;
        }
    }
    paint([&](QPainter& painter) { painter.drawLine(QPoint(px1, py1), QPoint(px2, py2)); });
}

void QImageCanvas::line(float x1, float y1, float x2, float y2) {
    drawSegment(x1, y1, x2, y2);
    setCurrentPosition(x2, y2);
}

// Starts from the position in window units, not from the last pixel, so rounding does not add up
// along a chain of lines.
void QImageCanvas::lineTo(float x, float y) {
    drawSegment(currentX_, currentY_, x, y);
    setCurrentPosition(x, y);
}

void QImageCanvas::box(float x1, float y1, float x2, float y2) {
    const int left = std::min(devicePixel(x1), devicePixel(x2));
    const int right = std::max(devicePixel(x1), devicePixel(x2));
    const int top = std::min(devicePixel(y1), devicePixel(y2));
    const int bottom = std::max(devicePixel(y1), devicePixel(y2));
    // One outline, each pixel once, so that inverting it twice restores the image.
    paint([&](QPainter& painter) {
        if (left == right || top == bottom) {
            painter.drawLine(QPoint(left, top), QPoint(right, bottom));
        } else {
            // An outline one pixel wide covers one column and row more than the size given: from
            // 10 to 14 the width is 4 and columns 10 to 14 are set, so both corners are included.
            painter.drawRect(left, top, right - left, bottom - top);
        }
    });
    setCurrentPosition(x2, y2);
}

void QImageCanvas::circle(float centreX, float centreY, float radius) {
    const QPoint centre(devicePixel(centreX), devicePixel(centreY));
    // The radius is rounded to the nearest pixel while positions are rounded down: at 96 dpi, 22
    // units give 1 and 23 give 2.
    const int r = radiusPixels(radius);
    if (const DotStamp* stamp = dotStamp(r)) {
        if (image_.isNull()) return;
        const std::uint32_t outline = pixelValue(foreColor_);
        stamp->draw(target(), centre.x(), centre.y(), outline,
                    fillStyle_ == FillStyle::Solid ? pixelValue(fillColor_) : outline);
        return;
    }
    paint([&](QPainter& painter) {
        if (fillStyle_ == FillStyle::Solid) painter.setBrush(ToQColor(fillColor_));
        painter.drawEllipse(centre, r, r);
    });
}

const DotStamp* QImageCanvas::dotStamp(int radius) {
    if (drawMode_ != DrawMode::Copy || lineStyle_ != LineStyle::Solid ||
        radius > kLargestStampRadius)
        return nullptr;
    const int penWidth = std::max(1, int(std::lround(std::max(1, lineWidth_) * ratio_)));
    // Colour is not part of the key because it is given when the stamp is drawn. A size that
    // yields no stamp is remembered as well, so it is not rendered again at each call.
    const auto key = std::make_tuple(radius, penWidth, fillStyle_ == FillStyle::Solid);
    auto found = stamps_.find(key);
    if (found == stamps_.end())
        found = stamps_.emplace(key, DotStamp::render(radius, penWidth, std::get<2>(key))).first;
    return found->second ? &*found->second : nullptr;
}

const LineStamp* QImageCanvas::lineStamp(int dx, int dy) {
    if (drawMode_ != DrawMode::Copy || lineStyle_ != LineStyle::Solid ||
        std::abs(dx) > kLargestLineStampExtent || std::abs(dy) > kLargestLineStampExtent)
        return nullptr;
    const int penWidth = std::max(1, int(std::lround(std::max(1, lineWidth_) * ratio_)));
    constexpr int kSide = 2 * kLargestLineStampExtent + 1;
    LineStamps& table = lineStamps_[penWidth];
    if (table.slotOf.empty()) table.slotOf.assign(std::size_t(kSide) * kSide, -1);
    // One slot for each signed extent in a square of 129 by 129: dx 3 and dy -2 give 62 × 129 + 67
    // = 8065.
    int& slot = table.slotOf[std::size_t(dy + kLargestLineStampExtent) * kSide +
                             std::size_t(dx + kLargestLineStampExtent)];
    if (slot < 0) {
        slot = int(table.stamps.size());
        table.stamps.push_back(LineStamp::render(dx, dy, penWidth));
    }
    // The next new stamp may move the vector's elements, so the returned pointer is good only
    // until the next call.
    const std::optional<LineStamp>& stamp = table.stamps[std::size_t(slot)];
    return stamp ? &*stamp : nullptr;
}

const std::uint32_t (&QImageCanvas::blendTable(std::uint32_t color))[256] {
    for (BlendTable& table : blendTables_) {
        if (table.filled && table.color == color) return table.products;
    }
    // Tables are replaced in turn, whether or not they were used lately. A reference handed out
    // keeps its colour only until four further new colours have been asked for.
    BlendTable& table = blendTables_[nextBlendTable_];
    nextBlendTable_ = (nextBlendTable_ + 1) % blendTables_.size();
    FillColorTimesCoverage(color, table.products);
    table.color = color;
    table.filled = true;
    return table.products;
}

QFont QImageCanvas::textFont() const {
    QFont font;
    if (!fontName_.isEmpty()) font.setFamily(fontName_);
    // Points become device pixels, as the painter works at ratio 1: 8 points at 96 dpi give 11
    // pixels, at 192 dpi 21.
    font.setPixelSize(std::max(1, int(std::lround(fontPointSize_ * deviceDpi_ / 72.0))));
    font.setBold(fontBold_);
    // Inverting text must be undone exactly by the second drawing: no smoothing there. Else
    // grey smoothing, the same on every screen, which the glyph coverage relies on.
    font.setStyleStrategy(drawMode_ == DrawMode::Xor ? QFont::NoAntialias
                                                     : QFont::NoSubpixelAntialias);
    return font;
}

GlyphCache* QImageCanvas::glyphs() {
    if (drawMode_ != DrawMode::Copy) return nullptr;
    if (currentGlyphs_ && currentGlyphs_->bytes() <= kTextBudget)
        return currentGlyphs_->usable() ? currentGlyphs_ : nullptr;
    std::size_t bytes = 0;
    for (const auto& [key, glyphs] : glyphs_) bytes += glyphs->bytes();
    // Dropping the caches leaves currentGlyphs_ and any pointer returned earlier dangling;
    // currentGlyphs_ is set anew below, and callers must not keep theirs across another call.
    if (bytes > kTextBudget) glyphs_.clear();
    const QFont font = textFont();
    // The smoothing strategy is not in the key, which works because XOR mode has returned before
    // this point.
    const auto key = std::make_tuple(font.family(), font.pixelSize(), font.bold());
    std::unique_ptr<GlyphCache>& glyphs = glyphs_[key];
    if (!glyphs) glyphs = std::make_unique<GlyphCache>(font);
    currentGlyphs_ = glyphs.get();
    return currentGlyphs_->usable() ? currentGlyphs_ : nullptr;
}

void QImageCanvas::print(const QString& text) {
    if (text.isEmpty() || image_.isNull()) return;
    const QPoint topLeft(devicePixel(currentX_), devicePixel(currentY_));
    if (GlyphCache* cache = glyphs()) {
        const std::uint32_t color = pixelValue(foreColor_);
        if (cache->draw(text, target(), topLeft.x(), topLeft.y(), color, blendTable(color))) return;
    }
    paintText(text, topLeft);
}

void QImageCanvas::drawLabelledDots(std::span<const LabelledDot> dots, Rgb color, float radius,
                                    std::int32_t labelOffset) {
    foreColor_ = color;
    fillStyle_ = FillStyle::Solid;
    fillColor_ = color;
    const DotStamp* stamp = image_.isNull() ? nullptr : dotStamp(radiusPixels(radius));
    GlyphCache* cache = image_.isNull() ? nullptr : glyphs();
    const std::uint32_t value = pixelValue(color);
    // The table and the glyph cache are held through the whole loop, so nothing called in it may
    // ask for blendTable() or glyphs() again.
    const std::uint32_t(&products)[256] = blendTable(value);
    lineraster::Target pixels = target();
    for (const LabelledDot& dot : dots) {
        if (stamp) {
            stamp->draw(pixels, wholeUnitPixel(dot.x), wholeUnitPixel(dot.y), value, value);
        } else {
            circle(float(dot.x), float(dot.y), radius);
            // The painter has had the image in between, so the bits are fetched afresh instead of
            // trusting the old address.
            pixels = target();
        }
        const std::int32_t labelX = dot.x + labelOffset;
        const std::int32_t labelY = dot.y + labelOffset;
        // Set before the test for an empty label, so that a dot without text moves the position as
        // well.
        currentX_ = float(labelX);
        currentY_ = float(labelY);
        if (dot.label.isEmpty() || image_.isNull()) continue;
        const QPoint topLeft(wholeUnitPixel(labelX), wholeUnitPixel(labelY));
        if (cache && cache->draw(dot.label, pixels, topLeft.x(), topLeft.y(), value, products))
            continue;
        paintText(dot.label.toString(), topLeft);
        pixels = target();
    }
    fillStyle_ = FillStyle::Transparent;
    fillColor_ = Rgb{0, 0, 0};
}

void QImageCanvas::paintText(const QString& text, QPoint topLeft) {
    const QFont font = textFont();
    paint(
        [&](QPainter& painter) {
            painter.setFont(font);
            // The painter places text by its baseline while callers give the top left corner,
            // hence the ascent added to y.
            painter.drawText(QPoint(topLeft.x(), topLeft.y() + painter.fontMetrics().ascent()),
                             text);
        },
        true);
}

// Measures with the glyph cache where print() would draw from it, else with the font's metrics.
// Device pixels are turned back into window units: 12 pixels are 180 units at 96 dpi and 90 at
// 192.
QSizeF QImageCanvas::textSize(const QString& text) {
    if (GlyphCache* cache = glyphs())
        return QSizeF(pixelsToTwips(cache->advance(text)), pixelsToTwips(cache->lineHeight()));
    const QFontMetrics metrics(textFont());
    return QSizeF(pixelsToTwips(metrics.horizontalAdvance(text)), pixelsToTwips(metrics.height()));
}

// Drops only the shortcut; the glyphs of the font left behind stay in glyphs_, so switching back
// does not render them again.
void QImageCanvas::setFont(const QString& name, int pointSize, bool bold) {
    if (name != fontName_ || pointSize != fontPointSize_ || bold != fontBold_)
        currentGlyphs_ = nullptr;
    fontName_ = name;
    fontPointSize_ = pointSize;
    fontBold_ = bold;
}

float QImageCanvas::width() const { return float(logicalSize_.width() * twipsPerPixel()); }

float QImageCanvas::height() const { return float(logicalSize_.height() * twipsPerPixel()); }

void QImageCanvas::setBusyPointer(bool on) {
    if (busyHandler_) busyHandler_(on);
}

// Takes the bits, colour and pen size once. While the pen lives the canvas must not be resized,
// cleared or given another colour: the pen would not notice, and its later pixels would not reset
// uniformValue_. A lineTo without a moveTo starts at the canvas's current position.
QImageCanvas::ThinPen::ThinPen(QImageCanvas& canvas)
    : canvas_(canvas),
      target_(canvas.target()),
      color_(pixelValue(canvas.foreColor_)),
      penSize_(canvas.thinPenSize()) {
    Q_ASSERT(canvas.drawsThinLinesDirectly());
    ++canvas.thinPenCount_;
    px_ = canvas.devicePixel(canvas.currentX_);
    py_ = canvas.devicePixel(canvas.currentY_);
}

QImageCanvas::ThinPen::~ThinPen() {
    // A pen that was never used leaves the position as it was, including any fraction that whole
    // units could not hold.
    if (moved_) canvas_.setCurrentPosition(float(x_), float(y_));
}
