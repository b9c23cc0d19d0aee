#pragma once

#include "dialogs/placeddialog.h"

class QCheckBox;
struct SaveOptions;

// The three save choices as the user settings dialog stores them: each written to its Save
// key (MainWindow, Windows, MenuEntryChecked, in this order) and taken into memory at once,
// also when its write failed, so the running program follows what the user chose.
struct SaveChoices {
    bool mainWindow = false;
    bool windows = false;
    bool menuEntryChecked = false;
};
void StoreSaveChoices(const QString& iniFile, const SaveChoices& choices, SaveOptions& options);

// frmUserSett: which window and menu state is saved between runs. OK stores the choices;
// Abort, Esc and the close box change nothing. The dialog's own position is stored by the
// saving choice in force when it closes, so unchecking it and OK stores no position.
class UserSettingsDialog : public PlacedDialog {
    Q_OBJECT

  public:
    // options is the program's SaveOptions, the one host.saveOptions points to.
    UserSettingsDialog(const DialogHost& host, SaveOptions& options, QWidget* parent = nullptr);

  private:
    void store();

    QString iniFile_;
    SaveOptions& options_;
    QCheckBox* chkMnuSave_ = nullptr;
    QCheckBox* chkWinSave_ = nullptr;
    QCheckBox* chkMWinSave_ = nullptr;
};
