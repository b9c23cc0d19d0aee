#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "settings/settings.h"

// Where a dialog opens: at its stored top and left when saving dialog positions is on and
// the position is stored, else centred over the main window. All values are window units.

struct WindowGeometry {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct DialogPosition {
    std::int32_t top = 0;
    std::int32_t left = 0;
    friend bool operator==(const DialogPosition&, const DialogPosition&) = default;
};

// A stored position is exactly two numbers, top "," left, each with an optional sign and
// decimals and blanks around it ("1200, -45"); halves round to even. Anything else (one
// part, three parts, "-45x", "1 200", empty) is no position: a file edited by hand must not
// put a dialog somewhere nobody can see it.
std::optional<DialogPosition> ParseDialogPosition(const QString& storedValue);

// Whether a dialog of that size at that position can be seen and moved on one of the screens
// (their available areas): its top edge lies on the screen and at least a strip of its title
// bar is inside it. Without any screen there is nothing to check against: true.
bool LiesOnAScreen(const DialogPosition& position, std::int32_t dialogWidth,
                   std::int32_t dialogHeight, const std::vector<WindowGeometry>& screens);

// storedValue is the dialog's key as read (nullopt when missing or not read). A stored value
// that is not a position, or a position off every screen, gives the centred placement.
DialogPosition DialogPlacement(bool savePositions, const std::optional<QString>& storedValue,
                               const WindowGeometry& mainWindow, std::int32_t dialogWidth,
                               std::int32_t dialogHeight,
                               const std::vector<WindowGeometry>& screens = {});

// top "," left, the text stored when the dialog closes.
QString DialogPositionText(const DialogPosition& position);

// The load step: reads the dialog's key (one of keys::Windows) only when options.windows is
// on, and places the dialog.
DialogPosition LoadDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                                  const SaveOptions& options, const WindowGeometry& mainWindow,
                                  std::int32_t dialogWidth, std::int32_t dialogHeight,
                                  const std::vector<WindowGeometry>& screens = {});

// The unload step: writes the position only when options.windows is on at that moment.
// A failed write shows the write-error message; the dialog closes anyway.
void SaveDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                        const SaveOptions& options, const DialogPosition& position);
