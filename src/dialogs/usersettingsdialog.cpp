/*
 * Offers three check boxes for what the program saves, and on OK writes them to the settings file
 * and into the options in memory. The boxes start from those options, and nothing changes until OK
 * is pressed. The caller's options are held by reference, so they must outlive the dialog.
 */
#include "dialogs/usersettingsdialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/namedcontrols.h"
#include "settings/settings.h"

void StoreSaveChoices(const QString& iniFile, const SaveChoices& choices, SaveOptions& options) {
    // Key and entry are references, so assigning through a row changes the caller's options, even
    // though the rows themselves are const.
    const struct {
        bool checked;
        const SettingKey& key;
        bool& entry;
    } rows[] = {
        {choices.mainWindow, keys::MainWindow::Save, options.mainWindow},
        {choices.windows, keys::Windows::Save, options.windows},
        {choices.menuEntryChecked, keys::MenuEntryChecked::Save, options.menuEntryChecked},
    };
    for (const auto& row : rows) {
        WriteIniValue(iniFile, row.key, FlagText(row.checked));
        row.entry = row.checked;
    }
}

UserSettingsDialog::UserSettingsDialog(const DialogHost& host, SaveOptions& options,
                                       QWidget* parent)
    : PlacedDialog(host, keys::Windows::UserSettings, parent),
      iniFile_(host.iniFile),
      options_(options) {
    setObjectName(QStringLiteral("frmUserSett"));
    setWindowTitle(QStringLiteral("User settings"));

    chkMnuSave_ = NamedCheckBox(this, QStringLiteral("chkMnuSave"),
                                QStringLiteral("Save menuentries (if checked or not checked)"));
    chkWinSave_ = NamedCheckBox(this, QStringLiteral("chkWinSave"),
                                QStringLiteral("Save position of each window"));
    chkMWinSave_ = NamedCheckBox(this, QStringLiteral("chkMWinSave"),
                                 QStringLiteral("Save position and size of the main window"));
    chkMWinSave_->setChecked(options_.mainWindow);
    chkWinSave_->setChecked(options_.windows);
    chkMnuSave_->setChecked(options_.menuEntryChecked);

    QPushButton* cmdOK = NamedButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    QPushButton* cmdESC = NamedButton(this, QStringLiteral("cmdESC"), QStringLiteral("Abort"));
    cmdOK->setDefault(true);
    // Storing comes before accept(), because accept() ends in done(), which consults the host's
    // save options when it stores the position.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        store();
        accept();
    });
    // Abort skips store(), so changed boxes are dropped, but the dialog's position still goes
    // through done().
    connect(cmdESC, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->setSpacing(10);
    layout->addWidget(chkMnuSave_);
    layout->addWidget(chkWinSave_);
    layout->addWidget(chkMWinSave_);
    layout->addSpacing(8);
    layout->addLayout(ButtonRow({cmdOK, cmdESC}));
}

// The values are matched by position: main window, windows, menu entries. That is the reverse of
// the order on screen, so a new check box must be added with care for both.
void UserSettingsDialog::store() {
    StoreSaveChoices(
        iniFile_,
        SaveChoices{chkMWinSave_->isChecked(), chkWinSave_->isChecked(), chkMnuSave_->isChecked()},
        options_);
}
