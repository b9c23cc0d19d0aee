#include "settings/dialogplacement.h"

#include <cmath>

#include "settings/valuetext.h"

namespace {

std::int32_t centred(std::int32_t mainStart, std::int32_t mainExtent, std::int32_t extent) {
    // Rounds down, also when the dialog is larger than the main window.
    const double offset = std::floor((double(mainExtent) - double(extent)) / 2.0);
    return RoundToInt32(offset + double(mainStart));
}

}  // namespace

DialogPosition DialogPlacement(bool savePositions, const std::optional<QString>& storedValue,
                               const WindowGeometry& mainWindow, std::int32_t dialogWidth,
                               std::int32_t dialogHeight) {
    if (savePositions && storedValue) {
        const IniParts parts = SplitIniValue(*storedValue, 2, QStringLiteral(","));
        return DialogPosition{Int32FromText(parts[1]), Int32FromText(parts[2])};
    }
    return DialogPosition{centred(mainWindow.top, mainWindow.height, dialogHeight),
                          centred(mainWindow.left, mainWindow.width, dialogWidth)};
}

QString DialogPositionText(const DialogPosition& position) {
    return QString::number(position.top) + u',' + QString::number(position.left);
}

DialogPosition LoadDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                                  const SaveOptions& options, const WindowGeometry& mainWindow,
                                  std::int32_t dialogWidth, std::int32_t dialogHeight) {
    std::optional<QString> stored;
    if (options.windows) {
        QString value;
        if (ReadIniValue(iniFile, dialogKey, value)) stored = value;
    }
    return DialogPlacement(options.windows, stored, mainWindow, dialogWidth, dialogHeight);
}

void SaveDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                        const SaveOptions& options, const DialogPosition& position) {
    if (options.windows) WriteIniValue(iniFile, dialogKey, DialogPositionText(position));
}
