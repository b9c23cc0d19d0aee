#pragma once

#include <QSizeF>
#include <QString>

#include "data/referencetables.h"

// The drawing surface of the map: a persistent image drawn with a pen. Coordinates are
// window units (1/1440 inch, 15 per pixel at 96 dpi), origin top left, y downwards; line
// widths are pixels.

class QImageCanvas;

enum class LineStyle { Solid, Dot };
enum class DrawMode { Copy, Xor };
enum class FillStyle { Solid, Transparent };

class Canvas {
  public:
    virtual ~Canvas() = default;

    // Erases the whole image to the background colour; current position (0, 0).
    virtual void clear() = 0;
    // Fills the whole image with the colour and keeps it for later clears.
    virtual void setBackColor(Rgb color) = 0;

    virtual Rgb foreColor() const = 0;
    virtual void setForeColor(Rgb color) = 0;
    virtual int lineWidth() const = 0;
    virtual void setLineWidth(int pixels) = 0;
    virtual LineStyle lineStyle() const = 0;
    virtual void setLineStyle(LineStyle style) = 0;
    virtual DrawMode drawMode() const = 0;
    virtual void setDrawMode(DrawMode mode) = 0;
    virtual void setFillStyle(FillStyle style) = 0;
    virtual void setFillColor(Rgb color) = 0;

    virtual float currentX() const = 0;
    virtual float currentY() const = 0;
    virtual void setCurrentPosition(float x, float y) = 0;

    // One segment from (x1, y1) to (x2, y2); the current position moves to the end point.
    virtual void line(float x1, float y1, float x2, float y2) = 0;
    // One segment from the current position.
    virtual void lineTo(float x, float y) = 0;
    // The outline of the box with corners (x1, y1) and (x2, y2); current position (x2, y2).
    virtual void box(float x1, float y1, float x2, float y2) = 0;
    // Outline in the foreground colour, interior in the fill colour when the fill is solid.
    virtual void circle(float centreX, float centreY, float radius) = 0;
    // Glyphs only, top left at the current position, foreground colour, current font.
    virtual void print(const QString& text) = 0;
    virtual void setFont(const QString& name, int pointSize, bool bold) = 0;
    // The box a print of the text would take: its advance and the font's line height, in
    // window units.
    virtual QSizeF textSize(const QString& text) = 0;

    virtual float width() const = 0;
    virtual float height() const = 0;

    // The busy pointer on the map window and the main window during a redraw.
    virtual void setBusyPointer(bool on) = 0;

    // The image canvas into whose pixels long chains of thin lines may be drawn directly, or
    // nullptr: then every point is one call. A canvas that passes its calls on to an image
    // canvas may pass this on too; the redraw asks for it, it never guesses from the type.
    virtual QImageCanvas* directImage() { return nullptr; }
};
