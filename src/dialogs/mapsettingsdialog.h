#pragma once

#include "dialogs/mapsettings.h"
#include "dialogs/placeddialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// frmMapSett: the centre meridian of the World view and the label font and size of both
// resolution modes. OK stores them in the World row, the font table and the settings file;
// Abort stores nothing. The caller redraws when the font of the current mode changed.
class MapSettingsDialog : public PlacedDialog {
    Q_OBJECT

  public:
    // fontFamilies: the installed screen fonts, in the order the system reports them; the
    // font lists show them by their plain names (FontListEntries).
    MapSettingsDialog(const DialogHost& host, RegionEntry& world, FontTable& fonts,
                      const QStringList& fontFamilies, QWidget* parent = nullptr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The font list, size list and sample label of one resolution mode.
    struct FontRow {
        QComboBox* font = nullptr;
        QComboBox* size = nullptr;
        QLabel* sample = nullptr;
    };

    QWidget* buildCentreFrame();
    // The caption and the row of the mode's controls (named after suffix), added to layout.
    FontRow addFontRow(QVBoxLayout* layout, const QString& suffix, const QString& caption,
                       const FontEntry& font, int fallbackSize, const QStringList& fontList);
    CentreOption chosenOption() const;
    void setCentreControls();
    void updateSample(const FontRow& row);
    void store();

    QString iniFile_;
    RegionEntry& world_;
    FontTable& fonts_;
    QRadioButton* optCentGrw_ = nullptr;
    QRadioButton* optCentCar_ = nullptr;
    QRadioButton* optCentOth_ = nullptr;
    QLabel* lblCentGrw_ = nullptr;
    QLabel* lblCentCar_ = nullptr;
    QComboBox* cboCentOth_ = nullptr;
    QLineEdit* txtCentOth_ = nullptr;
    QLabel* lblCentOth_ = nullptr;
    FontRow loRes_;
    FontRow hiRes_;
};
