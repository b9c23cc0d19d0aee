#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "map/canvas.h"

// A canvas for tests that records every call with its arguments and the pen state at that
// moment. Getters return what was set last. It can pass every call on to another canvas, so a
// test can both read the calls and look at the pixels they give.
class RecordingCanvas final : public Canvas {
  public:
    struct PenState {
        Rgb foreColor{0, 0, 0};
        int lineWidth = 1;
        LineStyle lineStyle = LineStyle::Solid;
        DrawMode drawMode = DrawMode::Copy;
        FillStyle fillStyle = FillStyle::Transparent;
        Rgb fillColor{0, 0, 0};
        Rgb backColor{255, 255, 255};
        QString fontName;
        int fontSize = 0;
        bool fontBold = false;
        float currentX = 0;  // before the call
        float currentY = 0;
    };

    struct Call {
        QString op;  // the method name: "clear", "setForeColor", "lineTo" …
        std::vector<double> args;
        QString text;  // print and setFont
        PenState pen;  // after a setter, before a drawing call moves the position
    };

    // A drawn segment, from line and lineTo; a box gives its four sides.
    struct Segment {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Rgb color;
        int lineWidth = 1;
        LineStyle lineStyle = LineStyle::Solid;
        DrawMode drawMode = DrawMode::Copy;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    explicit RecordingCanvas(float widthTwips = 15 * 400, float heightTwips = 15 * 300,
                             Canvas* forwardTo = nullptr);

    std::vector<Call> calls;

    // Names of the recorded calls in order, optionally only those in the list.
    QStringList ops(const QStringList& only = {}) const;
    std::vector<Segment> segments() const;
    // Segments drawn in one colour.
    std::vector<Segment> segments(Rgb color) const;
    int count(const QString& op) const;
    void reset() { calls.clear(); }

    void clear() override;
    void setBackColor(Rgb color) override;
    Rgb foreColor() const override { return pen_.foreColor; }
    void setForeColor(Rgb color) override;
    int lineWidth() const override { return pen_.lineWidth; }
    void setLineWidth(int pixels) override;
    LineStyle lineStyle() const override { return pen_.lineStyle; }
    void setLineStyle(LineStyle style) override;
    DrawMode drawMode() const override { return pen_.drawMode; }
    void setDrawMode(DrawMode mode) override;
    void setFillStyle(FillStyle style) override;
    void setFillColor(Rgb color) override;
    float currentX() const override { return pen_.currentX; }
    float currentY() const override { return pen_.currentY; }
    void setCurrentPosition(float x, float y) override;
    void line(float x1, float y1, float x2, float y2) override;
    void lineTo(float x, float y) override;
    void box(float x1, float y1, float x2, float y2) override;
    void circle(float centreX, float centreY, float radius) override;
    void print(const QString& text) override;
    void setFont(const QString& name, int pointSize, bool bold) override;
    // The target's measure when forwarding; else a fixed one that tests can count with: each
    // character font size × 10 wide, the line font size × 20 high. Not recorded.
    QSizeF textSize(const QString& text) override;
    float width() const override { return width_; }
    float height() const override { return height_; }
    void setBusyPointer(bool on) override;

    void setSize(float widthTwips, float heightTwips) {
        width_ = widthTwips;
        height_ = heightTwips;
    }

  private:
    void record(const QString& op, std::vector<double> args, const QString& text = {});

    PenState pen_;
    float width_;
    float height_;
    Canvas* forward_;
};

// A print in the background colour: the halo of a label that is printed over it.
bool IsHalo(const RecordingCanvas::Call& call);

// "(r,g,b)" for test messages.
QString DescribeRgb(Rgb color);
