/*
 * Keeps a list of canvas calls, each with its arguments and a copy of the pen, and derives names,
 * counts and line segments from that list. Setters change the pen first and record afterwards,
 * while drawing calls record first and move the position afterwards, so a recorded drawing call
 * shows where it began. With a target canvas, each call is passed on after it has been recorded.
 */
#include "support/recordingcanvas.h"

// The target is not owned and must outlive this canvas. Width and height come from the arguments
// here, not from the target.
RecordingCanvas::RecordingCanvas(float widthTwips, float heightTwips, Canvas* forwardTo)
    : width_(widthTwips), height_(heightTwips), forward_(forwardTo) {}

void RecordingCanvas::record(const QString& op, std::vector<double> args, const QString& text) {
    // The pen is copied by value, so later setters do not alter calls already recorded.
    calls.push_back(Call{op, std::move(args), text, pen_});
}

QStringList RecordingCanvas::ops(const QStringList& only) const {
    QStringList names;
    for (const Call& call : calls) {
        // An empty filter means no filter: every name is returned.
        if (only.isEmpty() || only.contains(call.op)) names << call.op;
    }
    return names;
}

// Rebuilds the segments from the recorded calls, so reset() empties this list as well. Circles and
// prints add nothing.
std::vector<RecordingCanvas::Segment> RecordingCanvas::segments() const {
    std::vector<Segment> result;
    for (const Call& call : calls) {
        const PenState& p = call.pen;
        auto add = [&](double x1, double y1, double x2, double y2) {
            result.push_back(
                Segment{x1, y1, x2, y2, p.foreColor, p.lineWidth, p.lineStyle, p.drawMode});
        };
        const auto& a = call.args;
        if (call.op == QLatin1String("line")) {
            add(a[0], a[1], a[2], a[3]);
        } else if (call.op == QLatin1String("lineTo")) {
            // The start point comes from the pen copy, which holds the position before the move.
            add(p.currentX, p.currentY, a[0], a[1]);
        } else if (call.op == QLatin1String("box")) {
            // Sides run from the first corner along y1, down x2, back along y2 and up x1. A box
            // 0,0 to 30,20 gives 0,0-30,0, then 30,0-30,20, then 30,20-0,20, then 0,20-0,0.
            add(a[0], a[1], a[2], a[1]);
            add(a[2], a[1], a[2], a[3]);
            add(a[2], a[3], a[0], a[3]);
            add(a[0], a[3], a[0], a[1]);
        }
    }
    return result;
}

std::vector<RecordingCanvas::Segment> RecordingCanvas::segments(Rgb color) const {
    std::vector<Segment> result;
    for (const Segment& segment : segments()) {
        if (segment.color == color) result.push_back(segment);
    }
    return result;
}

int RecordingCanvas::count(const QString& op) const {
    int n = 0;
    for (const Call& call : calls) n += call.op == op ? 1 : 0;
    return n;
}

void RecordingCanvas::clear() {
    // Recorded before the position returns to 0,0, so the call still shows the old position.
    // Colours, font and line settings stay as they were.
    record(QStringLiteral("clear"), {});
    pen_.currentX = 0;
    pen_.currentY = 0;
    if (forward_) forward_->clear();
}

void RecordingCanvas::setBackColor(Rgb color) {
    pen_.backColor = color;
    record(QStringLiteral("setBackColor"),
           {double(color.red), double(color.green), double(color.blue)});
    if (forward_) forward_->setBackColor(color);
}

void RecordingCanvas::setForeColor(Rgb color) {
    pen_.foreColor = color;
    record(QStringLiteral("setForeColor"),
           {double(color.red), double(color.green), double(color.blue)});
    if (forward_) forward_->setForeColor(color);
}

void RecordingCanvas::setLineWidth(int pixels) {
    pen_.lineWidth = pixels;
    record(QStringLiteral("setLineWidth"), {double(pixels)});
    if (forward_) forward_->setLineWidth(pixels);
}

void RecordingCanvas::setLineStyle(LineStyle style) {
    pen_.lineStyle = style;
    record(QStringLiteral("setLineStyle"), {double(int(style))});
    if (forward_) forward_->setLineStyle(style);
}

void RecordingCanvas::setDrawMode(DrawMode mode) {
    pen_.drawMode = mode;
    record(QStringLiteral("setDrawMode"), {double(int(mode))});
    if (forward_) forward_->setDrawMode(mode);
}

void RecordingCanvas::setFillStyle(FillStyle style) {
    pen_.fillStyle = style;
    record(QStringLiteral("setFillStyle"), {double(int(style))});
    if (forward_) forward_->setFillStyle(style);
}

void RecordingCanvas::setFillColor(Rgb color) {
    pen_.fillColor = color;
    record(QStringLiteral("setFillColor"),
           {double(color.red), double(color.green), double(color.blue)});
    if (forward_) forward_->setFillColor(color);
}

// Treated as a setter: the recorded pen already holds the new position, unlike that of line() or
// lineTo().
void RecordingCanvas::setCurrentPosition(float x, float y) {
    pen_.currentX = x;
    pen_.currentY = y;
    record(QStringLiteral("setCurrentPosition"), {x, y});
    if (forward_) forward_->setCurrentPosition(x, y);
}

void RecordingCanvas::line(float x1, float y1, float x2, float y2) {
    record(QStringLiteral("line"), {x1, y1, x2, y2});
    pen_.currentX = x2;
    pen_.currentY = y2;
    if (forward_) forward_->line(x1, y1, x2, y2);
}

void RecordingCanvas::lineTo(float x, float y) {
    // Must come before the move: segments() takes the start from this pen copy, and recording
    // later would make each such segment start at its own end.
    record(QStringLiteral("lineTo"), {x, y});
    pen_.currentX = x;
    pen_.currentY = y;
    if (forward_) forward_->lineTo(x, y);
}

void RecordingCanvas::box(float x1, float y1, float x2, float y2) {
    record(QStringLiteral("box"), {x1, y1, x2, y2});
    // The position ends at the second corner, so a lineTo() after the box starts there.
    pen_.currentX = x2;
    pen_.currentY = y2;
    if (forward_) forward_->box(x1, y1, x2, y2);
}

void RecordingCanvas::circle(float centreX, float centreY, float radius) {
    // The recorded position stays where it was, neither at the centre nor on the rim.
    record(QStringLiteral("circle"), {centreX, centreY, radius});
    if (forward_) forward_->circle(centreX, centreY, radius);
}

void RecordingCanvas::print(const QString& text) {
    // The recorded position does not advance past the text, so two prints in a row without a move
    // show the same position.
    record(QStringLiteral("print"), {}, text);
    if (forward_) forward_->print(text);
}

void RecordingCanvas::setFont(const QString& name, int pointSize, bool bold) {
    pen_.fontName = name;
    pen_.fontSize = pointSize;
    pen_.fontBold = bold;
    // The font name travels in the text field, because args holds numbers only; bold becomes 1 or
    // 0.
    record(QStringLiteral("setFont"), {double(pointSize), bold ? 1.0 : 0.0}, name);
    if (forward_) forward_->setFont(name, pointSize, bold);
}

QSizeF RecordingCanvas::textSize(const QString& text) {
    if (forward_) return forward_->textSize(text);
    // "VM101" at font size 7 measures 5 × 7 × 10 = 350 wide and 7 × 20 = 140 high. Until setFont()
    // is called the size is 0, and so are both measures.
    return QSizeF(double(text.size()) * pen_.fontSize * 10.0, pen_.fontSize * 20.0);
}

void RecordingCanvas::setBusyPointer(bool on) {
    record(QStringLiteral("setBusyPointer"), {on ? 1.0 : 0.0});
    if (forward_) forward_->setBusyPointer(on);
}

QString DescribeRgb(Rgb color) {
    return QStringLiteral("(%1,%2,%3)").arg(color.red).arg(color.green).arg(color.blue);
}

bool IsHalo(const RecordingCanvas::Call& call) {
    // Compares the colours in force at the time of the call. It therefore depends on
    // setBackColor() having been called first; without it the background counts as white.
    return call.op == QLatin1String("print") && call.pen.foreColor == call.pen.backColor;
}
