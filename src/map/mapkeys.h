#pragma once

#include <Qt>
#include <optional>

struct MapTiles;
struct MapView;

// The keys of the map window, each one step of the viewport procedures the Zoom menu uses:
// + (also = and the keypad +) zooms in and - zooms out by the menu's 20 percent, Home resets
// the zoom, the arrow keys move the map by a quarter of the view.

enum class MapStepKind { ZoomIn, ZoomOut, ZoomReset, Pan };

struct MapStep {
    MapStepKind kind = MapStepKind::ZoomIn;
    double percent = 0;  // ZoomIn, ZoomOut
    int quartersX = 0;   // Pan: positive east
    int quartersY = 0;   // Pan: positive south
    friend bool operator==(const MapStep&, const MapStep&) = default;
};

// The step of a key, nullopt for any other key or with Ctrl, Alt or Meta held (Shift is
// allowed, since + needs it on many keyboards).
std::optional<MapStep> MapStepForKey(int key, Qt::KeyboardModifiers modifiers);

// Carries the step out and computes the viewport; false when it was refused (a zoom past
// its limits, a move past a pole), so there is nothing to redraw.
bool ApplyMapStep(MapView& view, const MapTiles& tiles, const MapStep& step);
