#pragma once

#include <QString>
#include <cstdint>
#include <optional>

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

// storedValue is the dialog's key as read (nullopt when missing or not read). A stored
// "1200" gives top 1200, left 0.
DialogPosition DialogPlacement(bool savePositions, const std::optional<QString>& storedValue,
                               const WindowGeometry& mainWindow, std::int32_t dialogWidth,
                               std::int32_t dialogHeight);

// top "," left, the text stored when the dialog closes.
QString DialogPositionText(const DialogPosition& position);

// The load step: reads the dialog's key (one of keys::Windows) only when options.windows is
// on, and places the dialog.
DialogPosition LoadDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                                  const SaveOptions& options, const WindowGeometry& mainWindow,
                                  std::int32_t dialogWidth, std::int32_t dialogHeight);

// The unload step: writes the position only when options.windows is on at that moment.
// A failed write shows the write-error message; the dialog closes anyway.
void SaveDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                        const SaveOptions& options, const DialogPosition& position);
