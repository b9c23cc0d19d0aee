#pragma once

#include <vector>

#include "data/referencetables.h"
#include "dialogs/colorpresets.h"
#include "dialogs/placeddialog.h"

class ColorLegend;
class QComboBox;
class QFrame;
class QLabel;
class QScrollBar;

// frmColoSett: the colour of every map object and flight service, chosen with three scroll
// bars on a working copy and shown at once on the live legend. OK writes the copy into the
// colour table, the flight-service list and the settings file and sets dialogOK; Abort, Esc
// and the close box drop it. Below, whole palettes (the presets and the data's defaults) and
// the standard colour chooser for the selected object change the working copy alike.
class ColorSettingsDialog : public PlacedDialog {
    Q_OBJECT

  public:
    ColorSettingsDialog(const DialogHost& host, ReferenceTables& tables, bool& dialogOK,
                        QWidget* parent = nullptr);

    int selectedObject() const { return selObjIndex_; }
    const std::vector<Rgb>& objectColors() const { return objColor_; }

  private:
    QWidget* buildPreview(const QStringList& serviceTexts);
    QLayout* buildColorRow();
    QLayout* buildPaletteRow();
    void select(int index);
    void setAllColors(const std::vector<Rgb>& colors);
    void setSelectedColor(Rgb color);
    void chooseSelectedColor();
    void componentChanged(int component, int value);
    void showSelectedColor();
    void store();

    ReferenceTables& tables_;
    bool& dialogOK_;
    QString iniFile_;
    std::vector<Rgb> objColor_;
    int selObjIndex_ = 0;
    ColorLegend* picMap_ = nullptr;
    QScrollBar* vsbMap_ = nullptr;
    QComboBox* cboSelObj_ = nullptr;
    QFrame* shpCol_ = nullptr;
    QLabel* valueLabels_[3] = {};
    QScrollBar* valueBars_[3] = {};
};
