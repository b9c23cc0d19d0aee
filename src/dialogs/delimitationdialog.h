#pragma once

#include <QString>
#include <array>

#include "delimitation/delimitation.h"
#include "dialogs/placeddialog.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

// frmDeliAprt and frmDeliDest: one dialog built twice, editing the airport criteria of one map
// layer. It edits its own copy of the set and writes every field back only on OK, then sets
// the shared confirmation flag; Abort, Esc and the close box change nothing.
class DelimitationDialog : public PlacedDialog {
    Q_OBJECT

  public:
    // What tells the two dialogs apart.
    struct Kind {
        QString objectName;
        QString caption;
        SettingKey positionKey;
    };
    static Kind allAirports();
    static Kind destinations();

    DelimitationDialog(const DialogHost& host, const Kind& kind, DelimitationSet& set,
                       bool& dialogOK, QWidget* parent = nullptr);

  private:
    // The controls of one numeric criterion.
    struct NumericControls {
        QCheckBox* check = nullptr;
        std::array<QRadioButton*, kOptionCount> options{};  // Zw, Gr, Kl
        QLineEdit* zwVon = nullptr;
        QLineEdit* zwBis = nullptr;
        QLineEdit* gr = nullptr;
        QLineEdit* kl = nullptr;
    };

    QWidget* buildNumericFrame(Criterion criterion);
    QWidget* buildIlsFrame();
    void loadFrom(const DelimitationSet& set);
    void storeTo(DelimitationSet& set) const;
    NumericControls& controls(Criterion criterion);
    // The enabling rules: a cleared criterion disables its options and boxes; of a ticked one
    // only the boxes of the selected option are enabled.
    void enableCriterion(Criterion criterion);
    void enableText(Criterion criterion);
    void enableIls();
    void confirm();
    // The first criterion whose Zw range is reversed, if any.
    const NumericControls* reversedRange();

    DelimitationSet& set_;
    bool& dialogOK_;
    std::array<NumericControls, 3> numeric_;  // Elev, RwyAnz, RwyLen
    QCheckBox* chkILS_ = nullptr;
    QRadioButton* optILSMit_ = nullptr;
    QRadioButton* optILSOhne_ = nullptr;
};
