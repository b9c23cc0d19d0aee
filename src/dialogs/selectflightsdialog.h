#pragma once

#include "dialogs/flightlistdialog.h"

class QComboBox;
class QFrame;

// frmSeleFlit, "Select flight(s)": the flights of one flight service, or of all, to select
// from. The service chosen last is chosen again at the next opening.
class SelectFlightsDialog : public FlightListDialog {
    Q_OBJECT

  public:
    SelectFlightsDialog(const DialogHost& host, const FlightDialogContext& context,
                        QWidget* parent = nullptr);

  private:
    void buildList();
    void showServiceColour(int entry);

    QComboBox* cboFSrv_ = nullptr;
    QFrame* shpFSrv_ = nullptr;
};
