#include "map/vectorcanvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

#include "map/qtcolor.h"

namespace {

constexpr double kTwipsPerPixel = 15.0;

}  // namespace

VectorCanvas::VectorCanvas(QPainter& painter, const QRectF& area, double pixelScale)
    : painter_(painter), area_(area), unit_(pixelScale / kTwipsPerPixel) {
    painter_.save();
    painter_.setClipRect(area_);
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    usePen();
}

VectorCanvas::~VectorCanvas() {
    flush();
    painter_.restore();
}

QPointF VectorCanvas::device(float x, float y) const {
    // A hundredth of a device unit is finer than any screen or printer shows, and keeps the
    // numbers of an SVG file short.
    const auto round = [](double value) { return std::round(value * 100) / 100; };
    return QPointF(round(area_.left() + double(x) * unit_), round(area_.top() + double(y) * unit_));
}

void VectorCanvas::usePen() {
    QPen pen(ToQColor(foreColor_));
    pen.setWidthF(std::max(1, lineWidth_) * kTwipsPerPixel * unit_);
    pen.setStyle(lineStyle_ == LineStyle::Dot ? Qt::DotLine : Qt::SolidLine);
    // Round ends join the pieces of a line cut by the view's edge as the screen shows them.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(pen);
}

void VectorCanvas::flush() {
    // A path holds at least its start once a segment has been drawn, even one of no length.
    if (path_.elementCount() == 0) return;
    if (painter_.brush().style() != Qt::NoBrush) painter_.setBrush(Qt::NoBrush);
    if (path_.boundingRect().isNull()) {
        // A segment of no length is a dot on the screen; a path or point of no extent would
        // vanish from a vector file.
        const double radius = painter_.pen().widthF() / 2;
        painter_.save();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(painter_.pen().color());
        painter_.drawEllipse(path_.currentPosition(), radius, radius);
        painter_.restore();
    } else {
        painter_.drawPath(path_);
    }
    path_ = QPainterPath();  // clear() would keep a start at (0, 0)
}

void VectorCanvas::extendLine(const QPointF& from, const QPointF& to) {
    if (path_.elementCount() == 0 || path_.currentPosition() != from) {
        flush();
        path_.moveTo(from);
    } else if (to == from && path_.elementCount() > 1) {
        // Points of a detailed line often fall on the same spot; they add nothing.
        return;
    }
    path_.lineTo(to);
}

void VectorCanvas::clear() {
    path_ = QPainterPath();  // clear() would keep a start at (0, 0)
    painter_.fillRect(area_, ToQColor(backColor_));
    currentX_ = 0;
    currentY_ = 0;
}

void VectorCanvas::setBackColor(Rgb color) {
    flush();
    backColor_ = color;
    painter_.fillRect(area_, ToQColor(backColor_));
}

void VectorCanvas::setForeColor(Rgb color) {
    if (color == foreColor_) return;
    flush();
    foreColor_ = color;
    usePen();
}

void VectorCanvas::setLineWidth(int pixels) {
    if (pixels == lineWidth_) return;
    flush();
    lineWidth_ = pixels;
    usePen();
}

void VectorCanvas::setLineStyle(LineStyle style) {
    if (style == lineStyle_) return;
    flush();
    lineStyle_ = style;
    usePen();
}

void VectorCanvas::setCurrentPosition(float x, float y) {
    currentX_ = x;
    currentY_ = y;
}

void VectorCanvas::line(float x1, float y1, float x2, float y2) {
    extendLine(device(x1, y1), device(x2, y2));
    setCurrentPosition(x2, y2);
}

void VectorCanvas::lineTo(float x, float y) {
    extendLine(device(currentX_, currentY_), device(x, y));
    setCurrentPosition(x, y);
}

void VectorCanvas::box(float x1, float y1, float x2, float y2) {
    flush();
    if (painter_.brush().style() != Qt::NoBrush) painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(QRectF(device(x1, y1), device(x2, y2)).normalized());
    setCurrentPosition(x2, y2);
}

void VectorCanvas::circle(float centreX, float centreY, float radius) {
    flush();
    // The brush is changed only when it differs: an SVG file starts a new group at each change.
    const QBrush brush =
        fillStyle_ == FillStyle::Solid ? QBrush(ToQColor(fillColor_)) : QBrush(Qt::NoBrush);
    if (painter_.brush() != brush) painter_.setBrush(brush);
    const double r = double(radius) * unit_;
    painter_.drawEllipse(device(centreX, centreY), r, r);
}

void VectorCanvas::print(const QString& text) {
    if (text.isEmpty()) return;
    flush();
    if (painter_.font() != font_) painter_.setFont(font_);
    const QFontMetricsF metrics(font_, painter_.device());
    painter_.drawText(device(currentX_, currentY_) + QPointF(0, metrics.ascent()), text);
}

void VectorCanvas::setFont(const QString& name, int pointSize, bool bold) {
    QFont font;
    if (!name.isEmpty()) font.setFamily(name);
    // Points of a screen of 96 dots per inch, as the map window sizes its text.
    font.setPixelSize(
        std::max(1, int(std::lround(pointSize * 96.0 / 72.0 * kTwipsPerPixel * unit_))));
    font.setBold(bold);
    font_ = font;
}

QSizeF VectorCanvas::textSize(const QString& text) {
    const QFontMetricsF metrics(font_, painter_.device());
    return QSizeF(metrics.horizontalAdvance(text) / unit_, metrics.height() / unit_);
}

float VectorCanvas::width() const { return float(area_.width() / unit_); }

float VectorCanvas::height() const { return float(area_.height() / unit_); }
