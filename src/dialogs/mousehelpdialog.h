#pragma once

#include <vector>

#include "dialogs/placeddialog.h"

// One row of the mouse help: what the user does and what follows, each in its own label.
struct MouseHelpRow {
    QString actionName;
    QString action;
    QString resultName;
    QString result;
};

// The six mouse actions on the map and the layer check boxes, then the wheel and the keys.
const std::vector<MouseHelpRow>& MouseHelpRows();

// frmHelpMous: the table of mouse actions and keys, and Close.
class MouseHelpDialog : public PlacedDialog {
    Q_OBJECT

  public:
    explicit MouseHelpDialog(const DialogHost& host, QWidget* parent = nullptr);
};
