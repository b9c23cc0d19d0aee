#pragma once

#include "dialogs/flightlistdialog.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QRadioButton;

// frmRandFlit, "Random flight(s)": draws a flight or a round trip of a flight service drawn
// among the ticked ones. The last draw, the ticks and the choice of one flight or a round
// trip last for the run and are shown again at the next opening.
class RandomFlightsDialog : public FlightListDialog {
    Q_OBJECT

  public:
    RandomFlightsDialog(const DialogHost& host, const FlightDialogContext& context,
                        QWidget* parent = nullptr);

  private:
    void buildDrawPart(QBoxLayout& layout);
    QGroupBox* buildHowManyFrame();
    void showLastDraw();
    void setResultEnabled(bool enabled);
    void tickAllServices(bool ticked);
    void draw();
    void showStoredDraw();

    QListWidget* lstFSrv_ = nullptr;
    QPushButton* cmdFSrvSelAll_ = nullptr;
    QPushButton* cmdFSrvSelNone_ = nullptr;
    QPushButton* cmdRndFlit_ = nullptr;
    QRadioButton* optAnzFlitOne_ = nullptr;
    QRadioButton* optAnzFlitMore_ = nullptr;
    QLabel* lblFlitFSrv_ = nullptr;
};
