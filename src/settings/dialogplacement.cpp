/*
 * Turns a dialog's stored "top,left" text into an opening position and writes that text back on
 * close. Loading reads the key, parses it strictly and tests the result against the screens; a
 * failure at any of these steps falls through to centring over the main window. Nothing is kept
 * between calls, and the same save option gates both reading and writing.
 */
#include "settings/dialogplacement.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "settings/valuetext.h"

namespace {

// The part of a dialog that must be on a screen: a strip of the title bar this wide and
// high (40 pixels at 96 dpi), or the whole dialog when it is smaller.
constexpr std::int32_t kVisibleStrip = 600;

// Works on one axis, so the caller runs it once for top and once for left. The subtraction is done
// in double because the difference of two 32-bit extents may not fit in 32 bits. With a main
// extent of 1000 and a dialog of 1301, -150.5 becomes -151.
std::int32_t centred(std::int32_t mainStart, std::int32_t mainExtent, std::int32_t extent) {
    // Rounds down, also when the dialog is larger than the main window.
    const double offset = std::floor((double(mainExtent) - double(extent)) / 2.0);
    return RoundToInt32(offset + double(mainStart));
}

std::optional<std::int32_t> wholeNumber(const QString& part) {
    // Needs a digit before or after the point: "5." and ".5" match, "." and an empty part do not.
    static const QRegularExpression number(
        QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    if (!number.match(part).hasMatch()) return std::nullopt;
    return Int32FromText(part);
}

bool onScreen(const DialogPosition& position, std::int32_t width, std::int32_t height,
              const WindowGeometry& screen) {
    // A dialog lower than the strip needs only its own height on the screen; the floor of 1 keeps
    // the requirement positive for a height of zero.
    const double strip = std::min<double>(kVisibleStrip, std::max<std::int32_t>(height, 1));
    const double top = position.top;
    const double screenBottom = double(screen.top) + screen.height;
    if (top < screen.top || top + strip > screenBottom) return false;
    const double left = std::max<double>(position.left, screen.left);
    const double right =
        std::min<double>(double(position.left) + width, double(screen.left) + screen.width);
    // The overlap is negative when dialog and screen lie apart, which fails too. On a screen from
    // 0 to 28800, a dialog 6000 wide passes with its left edge from -5400 to 28200.
    return right - left >= std::min<double>(kVisibleStrip, std::max<std::int32_t>(width, 1));
}

}  // namespace

std::optional<DialogPosition> ParseDialogPosition(const QString& storedValue) {
    // Empty parts are kept, so "1200," still gives two parts and is turned down by the number
    // pattern instead.
    const QStringList parts = storedValue.split(u',');
    if (parts.size() != 2) return std::nullopt;
    const std::optional<std::int32_t> top = wholeNumber(parts[0]);
    const std::optional<std::int32_t> left = wholeNumber(parts[1]);
    if (!top || !left) return std::nullopt;
    return DialogPosition{*top, *left};
}

bool LiesOnAScreen(const DialogPosition& position, std::int32_t dialogWidth,
                   std::int32_t dialogHeight, const std::vector<WindowGeometry>& screens) {
    if (screens.empty()) return true;
    return std::any_of(screens.begin(), screens.end(), [&](const WindowGeometry& screen) {
        return onScreen(position, dialogWidth, dialogHeight, screen);
    });
}

DialogPosition DialogPlacement(bool savePositions, const std::optional<QString>& storedValue,
                               const WindowGeometry& mainWindow, std::int32_t dialogWidth,
                               std::int32_t dialogHeight,
                               const std::vector<WindowGeometry>& screens) {
    if (savePositions && storedValue) {
        const std::optional<DialogPosition> stored = ParseDialogPosition(*storedValue);
        if (stored && LiesOnAScreen(*stored, dialogWidth, dialogHeight, screens)) return *stored;
    }
    // Top comes first, as in the struct; both members have the same type, so a swap would compile
    // unnoticed.
    return DialogPosition{centred(mainWindow.top, mainWindow.height, dialogHeight),
                          centred(mainWindow.left, mainWindow.width, dialogWidth)};
}

QString DialogPositionText(const DialogPosition& position) {
    return QString::number(position.top) + u',' + QString::number(position.left);
}

DialogPosition LoadDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                                  const SaveOptions& options, const WindowGeometry& mainWindow,
                                  std::int32_t dialogWidth, std::int32_t dialogHeight,
                                  const std::vector<WindowGeometry>& screens) {
    std::optional<QString> stored;
    if (options.windows) {
        QString value;
        // A failed read leaves stored empty, which leads to the centred placement.
        if (ReadIniValue(iniFile, dialogKey, value)) stored = value;
    }
    return DialogPlacement(options.windows, stored, mainWindow, dialogWidth, dialogHeight, screens);
}

void SaveDialogPosition(const QString& iniFile, const SettingKey& dialogKey,
                        const SaveOptions& options, const DialogPosition& position) {
    if (options.windows) WriteIniValue(iniFile, dialogKey, DialogPositionText(position));
}
