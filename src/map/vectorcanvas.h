#pragma once

#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "map/canvas.h"

class QPainter;

// The map canvas on any QPainter device as vector objects: a PDF or SVG file, a printer.
//
// The map takes the box area of the device (device units), and one pixel of the map (15 window
// units) is pixelScale device units: line widths, circle radii and text sizes all grow with it,
// so the map looks as it does on a screen of that many device units per pixel.
//
// Consecutive segments of one line become one path, drawn when the line ends: the pen moves
// elsewhere or the pen, colour or kind of drawing changes. Circles are circles and text is
// text in the canvas font. The device cannot invert what lies beneath, so XOR draws as copy;
// only the window's zoom box inverts, and it is never drawn here.
class VectorCanvas final : public Canvas {
  public:
    // The painter stays the caller's; everything is clipped to area.
    VectorCanvas(QPainter& painter, const QRectF& area, double pixelScale);
    // Draws the line in progress.
    ~VectorCanvas() override;
    VectorCanvas(const VectorCanvas&) = delete;
    VectorCanvas& operator=(const VectorCanvas&) = delete;

    // Draws the line in progress now; the painter is the caller's again until the next call.
    void flush();

    void clear() override;
    void setBackColor(Rgb color) override;
    Rgb foreColor() const override { return foreColor_; }
    void setForeColor(Rgb color) override;
    int lineWidth() const override { return lineWidth_; }
    void setLineWidth(int pixels) override;
    LineStyle lineStyle() const override { return lineStyle_; }
    void setLineStyle(LineStyle style) override;
    DrawMode drawMode() const override { return drawMode_; }
    void setDrawMode(DrawMode mode) override { drawMode_ = mode; }
    void setFillStyle(FillStyle style) override { fillStyle_ = style; }
    void setFillColor(Rgb color) override { fillColor_ = color; }
    float currentX() const override { return currentX_; }
    float currentY() const override { return currentY_; }
    void setCurrentPosition(float x, float y) override;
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
    void setBusyPointer(bool) override {}

  private:
    QPointF device(float x, float y) const;
    void usePen();
    void extendLine(const QPointF& from, const QPointF& to);

    QPainter& painter_;
    QRectF area_;
    double unit_;  // device units per window unit

    Rgb backColor_{255, 255, 255};
    Rgb foreColor_{0, 0, 0};
    int lineWidth_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
    DrawMode drawMode_ = DrawMode::Copy;
    FillStyle fillStyle_ = FillStyle::Transparent;
    Rgb fillColor_{0, 0, 0};
    float currentX_ = 0;
    float currentY_ = 0;
    QFont font_;

    QPainterPath path_;  // the line in progress, in device units
};
