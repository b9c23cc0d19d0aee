/*
 * Fits a stored window box to the screens present now and reduces a widget's state flags to the
 * single state that is stored. PlaceOnDesktop collects the available areas from Qt and passes them
 * to PlaceOnScreens, which works on plain rectangles only.
 */
#include "app/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace {

constexpr int kGrip = 32;

long long shownArea(const QRect& box, const QRect& area) {
    const QRect shown = box.intersected(area);
    return shown.isEmpty() ? 0 : (long long)shown.width() * shown.height();
}

// A box 20 pixels wide must show all 20 of them, one 400 pixels wide only 32; the height is tested
// the same way.
bool showsEnough(const QRect& box, const QRect& area) {
    const QRect shown = box.intersected(area);
    return !shown.isEmpty() && shown.width() >= std::min(kGrip, box.width()) &&
           shown.height() >= std::min(kGrip, box.height());
}

}  // namespace

QRect PlaceOnScreens(const QRect& wanted, const QList<QRect>& availableAreas,
                     const QRect& primaryArea) {
    const QRect* home = nullptr;
    long long homeArea = 0;
    for (const QRect& area : availableAreas) {
        const long long shown = shownArea(wanted, area);
        // Starting from 0 with a strict comparison, an area the box does not touch is never
        // chosen, and of two equal shares the first listed wins.
        if (shown > homeArea && showsEnough(wanted, area)) {
            home = &area;
            homeArea = shown;
        }
    }
    const QRect& screen = home ? *home : primaryArea;
    QRect placed = wanted;
    // Bounding the size first keeps the upper limit of both clamps below from falling under the
    // lower one, which std::clamp requires: 1920 wide on 0..1919 gives 1919 - 1920 + 1 = 0.
    placed.setSize(wanted.size().boundedTo(screen.size()));
    if (!home) {
        placed.moveCenter(screen.center());
    } else if (placed.size() != wanted.size()) {
        // As large as its screen on one side, it fits there in one place only.
        placed.moveLeft(
            std::clamp(placed.left(), screen.left(), screen.right() - placed.width() + 1));
        placed.moveTop(
            std::clamp(placed.top(), screen.top(), screen.bottom() - placed.height() + 1));
    }
    return placed;
}

QRect PlaceOnDesktop(const QRect& wanted) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return wanted;
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
    return PlaceOnScreens(wanted, areas, primary->availableGeometry());
}

WindowState WindowStateAtExit(Qt::WindowStates states) {
    if (states & Qt::WindowMinimized) return WindowState::Minimised;
    if (states & Qt::WindowMaximized) return WindowState::Maximised;
    return WindowState::Normal;
}
