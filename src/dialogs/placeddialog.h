#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "settings/dialogplacement.h"
#include "settings/settingskeys.h"

struct SaveOptions;

// What every dialog needs from the program to place itself: the settings file, the save
// options (read when the dialog closes, since the user settings dialog changes them) and the
// main window's frame in window units.
struct DialogHost {
    QString iniFile;
    const SaveOptions* saveOptions = nullptr;
    WindowGeometry mainWindow;
};

// A modal dialog that follows the one position rule: placed at its stored top and left, or
// centred over the main window, when it is first shown; its position stored whenever it
// closes (OK, Abort, Esc or the close box all end in done()).
class PlacedDialog : public QDialog {
    Q_OBJECT

  public:
    PlacedDialog(const DialogHost& host, const SettingKey& positionKey, QWidget* parent);

    // The top and left edge in window units, as stored when the dialog closes.
    DialogPosition position() const;
    double twipsPerPixel() const;

  public slots:
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void place();
    // The available areas of all screens in window units, so that a stored position off
    // every screen is not used.
    std::vector<WindowGeometry> screenAreas() const;

    DialogHost host_;
    SettingKey positionKey_;
    bool placed_ = false;
};
