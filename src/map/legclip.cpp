#include "map/legclip.h"

#include <cmath>

#include "map/mapview.h"

namespace {

// Every round moves one end onto an edge, so an end is done after at most two; the cap only
// guards against rounding that would keep putting an end back just outside.
constexpr int kMaxClipRounds = 16;

int Sign(std::int32_t value) { return (value > 0) - (value < 0); }

std::int32_t Floor(double value) { return std::int32_t(std::floor(value)); }

// Moves the end (x, y) of the segment to the edge named by its first outside bit.
void MoveToEdge(const MapView& view, int code, double otherX, double otherY, float& x, float& y) {
    const double x0 = x;
    const double y0 = y;
    double edge = 0;
    if (code & 1) {
        edge = view.MapToLat;
    } else if (code & 2) {
        edge = view.MapFromLat;
    }
    if (code & 3) {
        x = float(x0 + (otherX - x0) * (edge - y0) / (otherY - y0));
        y = float(edge);
        return;
    }
    edge = (code & 8) ? view.MapToLon : view.MapFromLon;
    y = float(y0 + (otherY - y0) * (edge - x0) / (otherX - x0));
    x = float(edge);
}

// The label's offset from the point one fuselage ahead of the nose, by the leg's direction on
// the window (y grows downwards).
WindowPoint LabelOffset(int sx, int sy) {
    if (sx == 0) return {40, 0};
    if (sy == 0) return {0, 40};
    if (sx > 0) return sy < 0 ? WindowPoint{40, 40} : WindowPoint{40, -240};
    return sy < 0 ? WindowPoint{40, -200} : WindowPoint{40, 20};
}

}  // namespace

bool ClipLegToView(const MapView& view, MapLeg& leg) {
    for (int round = 0; round < kMaxClipRounds; ++round) {
        const int c1 = ClipOutCode(view, leg.x1, leg.y1);
        const int c2 = ClipOutCode(view, leg.x2, leg.y2);
        if (c1 == 0 && c2 == 0) return true;
        if (c1 & c2) return false;
        if (c1 > 0) {
            MoveToEdge(view, c1, leg.x2, leg.y2, leg.x1, leg.y1);
        } else {
            MoveToEdge(view, c2, leg.x1, leg.y1, leg.x2, leg.y2);
        }
    }
    return false;
}

AircraftSymbolSize AircraftSymbolSizeOf(bool hiResMode) {
    if (hiResMode) return {160, 110, 100, 50};
    return {120, 82, 75, 37};
}

LegMarks LegMarksOf(WindowPoint p1, WindowPoint p2, const AircraftSymbolSize& size) {
    LegMarks marks;
    const std::int32_t dx = p2.x - p1.x;
    const std::int32_t dy = p2.y - p1.y;
    if (dx == 0 && dy == 0) {
        marks.ahead = p1;
        marks.label = {p1.x + 50, p1.y - 240};
        return marks;
    }
    marks.hasLength = true;
    const int sx = Sign(dx);
    const int sy = Sign(dy);
    const double len = std::sqrt(double(dx) * dx + double(dy) * dy);
    double cosA = 1;
    double sinA = 0;
    if (dx == 0) {
        cosA = 0;
        sinA = 1;
    } else if (dy != 0) {
        const double a = std::atan(std::abs(double(dy)) / std::abs(double(dx)));
        cosA = std::cos(a);
        sinA = std::sin(a);
    }
    const WindowPoint c{Floor(p1.x + sx * len / 4 * cosA), Floor(p1.y + sy * len / 4 * sinA)};
    const auto along = [&](WindowPoint from, double length) {
        return WindowPoint{from.x + sx * Floor(length * cosA), from.y + sy * Floor(length * sinA)};
    };
    const double sideX = sy * sinA;
    const double sideY = -sx * cosA;
    const auto across = [&](WindowPoint at, double half, int side) {
        return WindowPoint{Floor(at.x + side * half * sideX), Floor(at.y + side * half * sideY)};
    };
    marks.tail = c;
    marks.nose = along(c, size.fuselage);
    const WindowPoint wingRoot = along(c, size.wings);
    marks.wingFrom = across(wingRoot, size.halfSpan, -1);
    marks.wingTo = across(wingRoot, size.halfSpan, 1);
    marks.tailFrom = across(c, size.halfTail, -1);
    marks.tailTo = across(c, size.halfTail, 1);
    marks.ahead = along(marks.nose, size.fuselage);
    const WindowPoint offset = LabelOffset(sx, sy);
    marks.label = {marks.ahead.x + offset.x, marks.ahead.y + offset.y};
    return marks;
}
