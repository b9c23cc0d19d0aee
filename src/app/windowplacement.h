#pragma once

#include <QList>
#include <QRect>
#include <Qt>

#include "app/mainsettings.h"

// Where the main window goes when its stored box is applied, and which state it leaves in the
// settings file; kept apart from the widget so the rules are tested without a desktop.

// The stored box (pixels) fitted to the desktop: its size no larger than the available area
// of the screen it mostly lies on (and then moved inside that area), and centred on the
// primary screen instead when it would lie off every screen (less than a grip of 32 × 32
// pixels, or its whole size when smaller, showing on any of them). A box of a size that fits
// and shows on a screen keeps its place.
QRect PlaceOnScreens(const QRect& wanted, const QList<QRect>& availableAreas,
                     const QRect& primaryArea);

// PlaceOnScreens with the screens of the running desktop; the box unchanged without screens.
QRect PlaceOnDesktop(const QRect& wanted);

// The state written at exit: minimised before maximised, as a window minimised from the
// maximised state is minimised; it is restored as a normal window.
WindowState WindowStateAtExit(Qt::WindowStates states);
