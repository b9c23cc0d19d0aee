/*
 * Puts a modal dialog in its place on the first show and stores that place when it closes. Stored
 * positions are in twips, 1440 to the inch, so pixels are converted on the way out and back on the
 * way in. Without save options in the host, the dialog neither loads nor stores a position.
 */
#include "dialogs/placeddialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <cmath>

#include "settings/settings.h"

PlacedDialog::PlacedDialog(const DialogHost& host, const SettingKey& positionKey, QWidget* parent)
    : QDialog(parent), host_(host), positionKey_(positionKey) {
    setModal(true);
    // Dialogs carry no help button; their captions are the whole title bar.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

// At 96 dpi this gives 15 twips per pixel, so a left edge at pixel 100 is stored as 1500 and comes
// back as 100.
double PlacedDialog::twipsPerPixel() const { return 1440.0 / logicalDpiX(); }

DialogPosition PlacedDialog::position() const {
    const double twips = twipsPerPixel();
    const QPoint topLeft = pos();
    return DialogPosition{std::int32_t(std::lround(topLeft.y() * twips)),
                          std::int32_t(std::lround(topLeft.x() * twips))};
}

void PlacedDialog::showEvent(QShowEvent* event) {
    // The size is known only once the layout has run, so the dialog is placed on its
    // first show rather than when it is built.
    if (!placed_) {
        // Later shows of the same object skip this, so the dialog stays where the user moved it.
        placed_ = true;
        place();
    }
    QDialog::showEvent(event);
}

std::vector<WindowGeometry> PlacedDialog::screenAreas() const {
    const double twips = twipsPerPixel();
    const auto units = [twips](int pixels) { return std::int32_t(std::lround(pixels * twips)); };
    std::vector<WindowGeometry> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = screen->availableGeometry();
        areas.push_back(WindowGeometry{units(area.left()), units(area.top()), units(area.width()),
                                       units(area.height())});
    }
    return areas;
}

void PlacedDialog::place() {
    if (!host_.saveOptions) return;
    const double twips = twipsPerPixel();
    const QSize frame = frameGeometry().size();
    const DialogPosition where =
        LoadDialogPosition(host_.iniFile, positionKey_, *host_.saveOptions, host_.mainWindow,
                           std::int32_t(std::lround(frame.width() * twips)),
                           std::int32_t(std::lround(frame.height() * twips)), screenAreas());
    move(int(std::lround(where.left / twips)), int(std::lround(where.top / twips)));
}

// The position is read before the base class hides the dialog. The options are read through the
// pointer here, so a change made while the dialog was open already counts.
void PlacedDialog::done(int result) {
    if (host_.saveOptions) {
        SaveDialogPosition(host_.iniFile, positionKey_, *host_.saveOptions, position());
    }
    QDialog::done(result);
}
