/*
 * Queues the labels and aircraft symbols of a redraw and later draws those that find free space.
 * addText and addLegMarks only append entries; nothing reaches the canvas before drawAll, which
 * sorts the entries by importance and passes them one by one to a Placement. There a mark first
 * claims its box and is painted only when the claim succeeds, so the sorted order decides which of
 * two overlapping marks survives. The queue is not emptied by drawAll, so its entries stay for a
 * further call.
 */
#include "map/labelqueue.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "map/canvas.h"
#include "map/mapview.h"

namespace {

// How far a label moved off its own place stands from the point ahead of the symbol, as the
// label offsets of the flight layer do.
constexpr float kLabelGap = 40;

// Only ever grows the box, so the box must start from a point that belongs to it; one starting at
// zero would stretch to the window's origin.
void Extend(LabelBox& box, WindowPoint p) {
    box.left = std::min(box.left, float(p.x));
    box.top = std::min(box.top, float(p.y));
    box.right = std::max(box.right, float(p.x));
    box.bottom = std::max(box.bottom, float(p.y));
}

// The text printed four times a halo's width off to each corner in the background colour,
// then in its own colour.
void Print(Canvas& canvas, const QString& text, float x, float y, Rgb color, Rgb background) {
    canvas.setForeColor(background);
    for (const auto& [dx, dy] :
         {std::pair{-kLabelHalo, -kLabelHalo}, std::pair{kLabelHalo, -kLabelHalo},
          std::pair{-kLabelHalo, kLabelHalo}, std::pair{kLabelHalo, kLabelHalo}}) {
        canvas.setCurrentPosition(x + dx, y + dy);
        canvas.print(text);
    }
    canvas.setForeColor(color);
    canvas.setCurrentPosition(x, y);
    canvas.print(text);
}

// The space a text at (left, top) takes, its halo included.
LabelBox TextBox(float left, float top, float width, float height) {
    // With a halo of 15, a text of 300 by 120 at (100, 200) takes the box from (85, 185) to (415,
    // 335).
    return LabelBox{left - kLabelHalo, top - kLabelHalo, left + width + kLabelHalo,
                    top + height + kLabelHalo};
}

}  // namespace

LabelBox AircraftSymbolBox(const LegMarks& marks) {
    LabelBox box{float(marks.tail.x), float(marks.tail.y), float(marks.tail.x),
                 float(marks.tail.y)};
    for (const WindowPoint p :
         {marks.nose, marks.wingFrom, marks.wingTo, marks.tailFrom, marks.tailTo})
        Extend(box, p);
    return LabelBox{box.left - kSymbolMargin, box.top - kSymbolMargin, box.right + kSymbolMargin,
                    box.bottom + kSymbolMargin};
}

LabelBox ViewBox(const MapView& view) {
    // Clamped because the view may reach past the window: at scale 100 and offset -500, x = 2
    // gives -300, which becomes 0.
    const auto windowX = [&](double x) {
        return float(
            std::clamp(double(view.MapScale) * x + view.MapOffX, 0.0, double(view.MapWidth)));
    };
    const auto windowY = [&](double y) {
        return float(
            std::clamp(double(view.MapScale) * y + view.MapOffY, 0.0, double(view.MapHeight)));
    };
    return LabelBox{windowX(view.MapFromLon), windowY(view.MapFromLat), windowX(view.MapToLon),
                    windowY(view.MapToLat)};
}

void DrawAircraftSymbol(Canvas& canvas, const LegMarks& marks, Rgb color) {
    const Rgb saved = canvas.foreColor();
    const int width = canvas.lineWidth();
    canvas.setForeColor(color);
    canvas.setLineWidth(3);
    canvas.line(float(marks.tail.x), float(marks.tail.y), float(marks.nose.x), float(marks.nose.y));
    canvas.setLineWidth(2);
    canvas.line(float(marks.wingFrom.x), float(marks.wingFrom.y), float(marks.wingTo.x),
                float(marks.wingTo.y));
    canvas.line(float(marks.tailFrom.x), float(marks.tailFrom.y), float(marks.tailTo.x),
                float(marks.tailTo.y));
    canvas.setLineWidth(width);
    canvas.setForeColor(saved);
}

void LabelQueue::addText(LabelRank rank, double weight, const QString& text, float x, float y,
                         Rgb color) {
    entries_.push_back(Entry{rank, weight, kNoLeg, &text, x, y, color});
}

void LabelQueue::addLegMarks(LegMarksEntry entry) {
    // legs_.size() is read before the push below, so it is the index the leg is about to get. The
    // length too must be read before the entry is moved from.
    entries_.push_back(Entry{LabelRank::Flight, entry.length, legs_.size(), nullptr, 0, 0, {}});
    legs_.push_back(std::move(entry));
}

namespace {

struct Placement {
    Canvas& canvas;
    LabelBoxes boxes;
    LabelBox view;
    Rgb background;

    bool place(const LabelBox& box, bool mustFitView) {
        // Tested before the box is claimed, so a mark rejected for leaving the view takes no space
        // from later ones.
        if (mustFitView && !box.inside(view)) return false;
        return boxes.place(box);
    }

    // An airport label has one position only and skips the view test; if its box is refused, it is
    // not drawn.
    void text(const QString& text, float x, float y, Rgb color) {
        const QSizeF size = canvas.textSize(text);
        if (boxes.place(TextBox(x, y, float(size.width()), float(size.height()))))
            Print(canvas, text, x, y, color, background);
    }

    void legMarks(const LabelQueue::LegMarksEntry& leg) {
        const LegMarks& marks = leg.marks;
        // The symbol claims its box first, so the leg's own label has to avoid it. A symbol that
        // finds no place does not stop the label from being tried.
        if (leg.symbol && marks.hasLength && place(AircraftSymbolBox(marks), leg.mustFitView))
            DrawAircraftSymbol(canvas, marks, leg.symbolColor);
        if (leg.label.isEmpty()) return;
        const QSizeF size = canvas.textSize(leg.label);
        const float w = float(size.width());
        const float h = float(size.height());
        const float x = float(marks.ahead.x);
        const float y = float(marks.ahead.y);
        // Top left corners to try, in order of preference: the label's own place, then right
        // below, right above, left below and left above the point ahead. Width and height are
        // subtracted where the text must end before the point: for a text of 300 by 200 and a
        // point at (1000, 1000), the last corner is (1000 - 40 - 300, 1000 - 40 - 200) = (660,
        // 760).
        const std::array<std::pair<float, float>, 5> corners{{
            {float(marks.label.x), float(marks.label.y)},
            {x + kLabelGap, y + kLabelGap},
            {x + kLabelGap, y - kLabelGap - h},
            {x - kLabelGap - w, y + kLabelGap},
            {x - kLabelGap - w, y - kLabelGap - h},
        }};
        // The first corner accepted ends the search, so a label is printed at most once; when all
        // are refused it is left out.
        for (const auto& [left, top] : corners) {
            if (place(TextBox(left, top, w, h), leg.mustFitView)) {
                Print(canvas, leg.label, left, top, leg.labelColor, background);
                return;
            }
        }
    }
};

}  // namespace

void LabelQueue::drawAll(Canvas& canvas, const MapView& view, Rgb background) {
    std::vector<std::size_t> order(entries_.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Stable, so entries equal in rank and weight keep the order they were added in. Flight 900,
    // Destination 12 and Flight 1500 come out as indices 1, 2, 0. A weight must not be NaN, which
    // would break the strict ordering the sort relies on.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const Entry& x = entries_[a];
        const Entry& y = entries_[b];
        if (x.rank != y.rank) return x.rank < y.rank;
        return x.weight > y.weight;
    });
    Placement placement{canvas, LabelBoxes(float(view.MapWidth), float(view.MapHeight)),
                        ViewBox(view), background};
    const Rgb saved = canvas.foreColor();
    for (const std::size_t i : order) {
        const Entry& entry = entries_[i];
        if (entry.legIndex == kNoLeg) {
            placement.text(*entry.text, entry.x, entry.y, entry.color);
        } else {
            placement.legMarks(legs_[entry.legIndex]);
        }
    }
    // Print leaves the canvas in the colour of the last label, so the caller's colour is put back
    // here.
    canvas.setForeColor(saved);
}
