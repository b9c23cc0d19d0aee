/*
 * Maps key presses to MapStep values and carries them out on the view. MapStepForKey only decides
 * and does not touch the view; ApplyMapStep hands the step to the matching zoom or pan function
 * and passes on whether it was accepted.
 */
#include "map/mapkeys.h"

#include "map/mapview.h"

namespace {

// The Zoom menu's "Zoom in" and "Zoom out".
constexpr double kKeyZoomPercent = 20;

MapStep pan(int quartersX, int quartersY) {
    return MapStep{MapStepKind::Pan, 0, quartersX, quartersY};
}

}  // namespace

std::optional<MapStep> MapStepForKey(int key, Qt::KeyboardModifiers modifiers) {
    // The keypad modifier is not in this mask, so keypad keys pass just as shifted ones do.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    switch (key) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            return MapStep{MapStepKind::ZoomIn, kKeyZoomPercent};
        case Qt::Key_Minus:
            return MapStep{MapStepKind::ZoomOut, kKeyZoomPercent};
        case Qt::Key_Home:
            return MapStep{MapStepKind::ZoomReset};
        case Qt::Key_Left:
            return pan(-1, 0);
        case Qt::Key_Right:
            return pan(1, 0);
        case Qt::Key_Up:
            return pan(0, -1);
        case Qt::Key_Down:
            return pan(0, 1);
        default:
            return std::nullopt;
    }
}

bool ApplyMapStep(MapView& view, const MapTiles& tiles, const MapStep& step) {
    switch (step.kind) {
        case MapStepKind::ZoomIn:
            return ZoomIn(view, tiles, step.percent);
        case MapStepKind::ZoomOut:
            return ZoomOut(view, tiles, step.percent);
        case MapStepKind::ZoomReset:
            ZoomReset(view, tiles);
            return true;
        case MapStepKind::Pan:
            // The step depends on the current span: with 40 degrees of longitude in view, the
            // right arrow moves the centre 10 degrees east.
            return PanView(view, tiles, step.quartersX, step.quartersY);
    }
    return false;
}
