/*
 * Turns the main window's stored settings into values the window can apply, and turns its state
 * back into INI entries at exit. Reading also fills SaveOptions, and those flags later decide
 * which groups of keys are written. The functions work on plain values in twips and touch no
 * widget, so the caller converts to and from pixels.
 */
#include "app/mainsettings.h"

#include <algorithm>
#include <cmath>

#include "settings/settings.h"
#include "settings/valuetext.h"

namespace {

QString pairText(int first, int second) {
    return QString::number(first) + u',' + QString::number(second);
}

// Reads a "first,second" key with the given default; on failure the fallback pair stays.
void readPair(const QString& iniFile, const SettingKey& key, int& first, int& second) {
    // first and second serve twice: they form the default handed to the read, and they stay
    // untouched when it returns false. The split parts are counted from 1, so "1200,900" gives
    // 1200 for first and 900 for second.
    QString value = QStringLiteral("0,0");
    if (!ReadIniValue(iniFile, key, value, pairText(first, second))) return;
    const IniParts parts = SplitIniValue(value, 2, QStringLiteral(","));
    first = Int32FromText(parts[1]);
    second = Int32FromText(parts[2]);
}

}  // namespace

WindowBox InitialWindowBox(int screenLeft, int screenTop, int screenWidth, int screenHeight,
                           double twipsPerPixel) {
    constexpr int kClientWidth = 10410;
    constexpr int kClientHeight = 7320;
    constexpr int kMenuBarHeight = 330;
    WindowBox box;
    box.width = kClientWidth;
    box.height = kClientHeight + kMenuBarHeight;
    const int screenLeftTwips = int(std::lround(screenLeft * twipsPerPixel));
    const int screenTopTwips = int(std::lround(screenTop * twipsPerPixel));
    // Half of the spare room goes to the left. A 1024 × 768 screen at 15 twips per pixel is 15360
    // × 11520, the box is 10410 × 7650, so left is 2475 and top 1935. On a smaller screen max
    // gives 0 and the box starts at the screen's own corner.
    box.left = screenLeftTwips +
               std::max(0, int(std::lround(screenWidth * twipsPerPixel)) - box.width) / 2;
    box.top = screenTopTwips +
              std::max(0, int(std::lround(screenHeight * twipsPerPixel)) - box.height) / 2;
    return box;
}

// The array index links a check mark to its key, so MenuKeys and the MenuCheck enum must keep the
// same order.
MenuChecks DefaultMenuChecks() {
    MenuChecks checks{};
    for (std::size_t i = 0; i < checks.size(); ++i)
        checks[i] = keys::MenuEntryChecked::MenuKeys[i].defaultValue == u"1";
    return checks;
}

MainWindowSettings ReadMainWindowSettings(const QString& iniFile,
                                          const std::optional<WindowBox>& current,
                                          SaveOptions& saveOptions) {
    MainWindowSettings settings;

    QString splash = QStringLiteral("0");
    ReadIniValueWithDefault(iniFile, keys::SplashWindow::SecondsToShow, splash);

    saveOptions.mainWindow = ReadIniFlag(iniFile, keys::MainWindow::Save, false);

    QString stateText = QStringLiteral("0");
    if (ReadIniValueWithDefault(iniFile, keys::MainWindow::State, stateText)) {
        const std::int32_t state = Int32FromText(stateText);
        // Other numbers leave the state at Normal, so the cast cannot produce a value outside the
        // enum.
        if (state == 1 || state == 2) settings.state = static_cast<WindowState>(state);
    }

    if (current) {
        settings.box = *current;
        // The two pairs are ordered differently: Position is top before left, Size is width before
        // height. WriteMainWindowSettings uses the same order.
        readPair(iniFile, keys::MainWindow::Position, settings.box.top, settings.box.left);
        readPair(iniFile, keys::MainWindow::Size, settings.box.width, settings.box.height);
        // A window smaller than this has no room for its map: a damaged or hand-edited size.
        if (settings.box.width < kMinWindowWidth) settings.box.width = current->width;
        // Each dimension is judged alone: a stored 5000,5000 keeps its height but takes the
        // current width.
        if (settings.box.height < kMinWindowHeight) settings.box.height = current->height;
    }

    saveOptions.windows = ReadIniFlag(iniFile, keys::Windows::Save, false);
    saveOptions.menuEntryChecked = ReadIniFlag(iniFile, keys::MenuEntryChecked::Save, false);

    // With the flag off, the checks keep the defaults that MainWindowSettings starts with.
    if (saveOptions.menuEntryChecked) {
        for (std::size_t i = 0; i < settings.checks.size(); ++i)
            settings.checks[i] = ReadIniFlag(iniFile, keys::MenuEntryChecked::MenuKeys[i], false);
    }
    return settings;
}

void WriteMainWindowSettings(const QString& iniFile, const SaveOptions& saveOptions,
                             WindowState state, const WindowBox& box, const MenuChecks& checks) {
    // One replacement of the file for all keys: a quit that is cut short keeps either the
    // old settings or the new ones, never a mixture.
    std::vector<IniEntry> entries;
    if (saveOptions.mainWindow) {
        entries.emplace_back(keys::MainWindow::State, QString::number(static_cast<int>(state)));
        // The box of a maximised or minimised window is not its normal one, so no entry is made
        // for it.
        if (state == WindowState::Normal) {
            entries.emplace_back(keys::MainWindow::Position, pairText(box.top, box.left));
            entries.emplace_back(keys::MainWindow::Size, pairText(box.width, box.height));
        }
    }
    if (saveOptions.menuEntryChecked) {
        for (std::size_t i = 0; i < checks.size(); ++i)
            entries.emplace_back(keys::MenuEntryChecked::MenuKeys[i], FlagText(checks[i]));
    }
    WriteIniValues(iniFile, entries);
}
