#pragma once

#include "dialogs/flightlistdialog.h"

class QComboBox;
class QLabel;

// frmSeleDest, "Select destination": every flight in which one of the airline's destinations
// is the originating, a stopover or the destination airport. The airport and roles of the
// last search are offered again at the next opening.
class SelectDestinationDialog : public FlightListDialog {
    Q_OBJECT

  public:
    SelectDestinationDialog(const DialogHost& host, const FlightDialogContext& context,
                            QWidget* parent = nullptr);

  private:
    void buildAirportPart(QBoxLayout& layout);
    void discardResult();
    void search();
    void cityNamesClicked();

    QComboBox* cboDest_ = nullptr;
    QCheckBox* chkIsDest_ = nullptr;
    QCheckBox* chkIsStop_ = nullptr;
    QCheckBox* chkIsArr_ = nullptr;
    QPushButton* cmdSearch_ = nullptr;
    QLabel* lblFlitFound_ = nullptr;
};
