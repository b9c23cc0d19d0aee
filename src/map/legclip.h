#pragma once

#include <cstdint>

struct MapView;

// The geometry of one flight leg on the map: its part inside the view, and where its aircraft
// symbol and label go on the window.

// A leg in map degrees.
struct MapLeg {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
};

// Cuts the leg to the effective view, Cohen–Sutherland with ClipOutCode: an end outside is
// moved onto the edge named by the first of its bits in the order 1, 2, 8, 4, the other
// coordinate interpolated along the segment as it stands. False when no part lies in the view
// (the leg is then unchanged or partly moved).
bool ClipLegToView(const MapView& view, MapLeg& leg);

// Sizes of the aircraft symbol in window units, by resolution mode.
struct AircraftSymbolSize {
    float fuselage;  // L1
    float wings;     // L2: distance of the wings from the tail
    float halfSpan;  // W
    float halfTail;  // T
};
AircraftSymbolSize AircraftSymbolSizeOf(bool hiResMode);

struct WindowPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};

// The marks of a visible leg from p1 to p2 (window units): the symbol's fuselage from the tail
// (a quarter of the leg from p1) to the nose, its wings and its tail plane across the leg, and
// the label's top left. A leg without length has no symbol; its label sits 50 right and 240 up
// of the point. ahead is the point one fuselage ahead of the nose that the label's offset
// starts from (the point itself for a leg without length).
struct LegMarks {
    bool hasLength = false;
    WindowPoint tail, nose;
    WindowPoint wingFrom, wingTo;
    WindowPoint tailFrom, tailTo;
    WindowPoint ahead;
    WindowPoint label;
};
LegMarks LegMarksOf(WindowPoint p1, WindowPoint p2, const AircraftSymbolSize& size);
