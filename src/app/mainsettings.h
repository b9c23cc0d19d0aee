#pragma once

#include <QString>
#include <array>
#include <optional>

struct SaveOptions;

// The settings the main window reads when it loads and writes when it unloads, kept apart
// from the widget so that the image export reads them exactly as the window does.

enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

// Top, left, width and height of the main window in window units (twips).
struct WindowBox {
    int top = 0;
    int left = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowBox&, const WindowBox&) = default;
};

// The smallest stored size applied (400 × 300 pixels at 96 dpi); below it the window keeps
// the width or height it has.
inline constexpr int kMinWindowWidth = 6000;
inline constexpr int kMinWindowHeight = 4500;

// The window's box before any settings are applied: the design client area of 10410 × 7320
// window units plus the menu bar, centred on the screen area (given in pixels).
WindowBox InitialWindowBox(int screenLeft, int screenTop, int screenWidth, int screenHeight,
                           double twipsPerPixel);

// The check marks of section MenuEntryChecked, in the catalogue's order.
enum MenuCheck {
    kCheckViewCentreOfMap = 0,
    kCheckViewRiver,
    kCheckViewIntBoundary,
    kCheckViewAllAirport,
    kCheckViewDestination,
    kCheckShowAirport,
    kCheckShowFlightnumber,
    kCheckShowLegnumber,
    kCheckShowAircraftSymbol,
    kCheckViewHideLabels,
    kCheckShowLegend,
    kCheckViewSharedLegsApart,
    kCheckViewGreatCircleRoutes,
    kMenuCheckCount
};
using MenuChecks = std::array<bool, kMenuCheckCount>;

// The check marks used when they are not read from the file.
MenuChecks DefaultMenuChecks();

struct MainWindowSettings {
    WindowState state = WindowState::Normal;
    WindowBox box;  // the stored box, or the current one when a read failed; none without one
    MenuChecks checks = DefaultMenuChecks();
};

// Load steps 2 to 8: puts SecondsToShow into the file, reads MainWindow Save/State/Position/
// Size, the two other save flags and, when saving them is on, the menu check marks. Sets
// saveOptions. current is the window's box: the default of Position and Size, and the size
// kept for a stored width or height below the minimum. Without a window (nullopt) Position
// and Size are neither read nor written. Missing keys are written with their defaults; a
// failed write shows its message and the load goes on.
MainWindowSettings ReadMainWindowSettings(const QString& iniFile,
                                          const std::optional<WindowBox>& current,
                                          SaveOptions& saveOptions);

// Unload steps 1 and 2: the window's state (and its box in the normal state) when saving
// the main window is on; the check marks when saving them is on. All in one replacement of
// the file, with one write-error message naming the keys that could not be stored.
void WriteMainWindowSettings(const QString& iniFile, const SaveOptions& saveOptions,
                             WindowState state, const WindowBox& box, const MenuChecks& checks);
