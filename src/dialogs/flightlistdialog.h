#pragma once

#include <QStringList>
#include <vector>

#include "data/referencetables.h"
#include "dialogs/placeddialog.h"
#include "flights/flightlists.h"

class FlightListModel;
class QBoxLayout;
class QCheckBox;
class QListView;
class QPushButton;
struct FlightData;
struct FlightDialogState;

// What a flight dialog reads and changes: the decoded flights, the flight-service list (the
// random draw changes its tick flags) and the dialogs' memories of this run.
struct FlightDialogContext {
    const FlightData& data;
    std::vector<FSrvEntry>& services;
    FlightDialogState& memory;
};

// The part the three flight dialogs share: the flight list lstFlit (each row keeping its
// flight key), the check box chkCity4Stop, the buttons cmdSelAll, cmdSelNone, cmdDisp and
// cmdESC, and the Display step, which accepts the dialog with the selected keys.
class FlightListDialog : public PlacedDialog {
    Q_OBJECT

  public:
    // The keys of the selected rows from top to bottom, once the dialog was accepted.
    const QStringList& selectedKeys() const { return selectedKeys_; }

  protected:
    FlightListDialog(const DialogHost& host, const SettingKey& positionKey,
                     const FlightDialogContext& context, const QString& selectNoneCaption,
                     QWidget* parent);

    // lstFlit, chkCity4Stop and the button row, for the dialog's layout below its own part.
    void addFlightListPart(QBoxLayout& layout);
    void setRows(std::vector<FlightListRow> rows);
    void clearRows();
    // lstFlit and the three list buttons; the city box stays as it is.
    void setListEnabled(bool enabled);
    bool stopoverCities() const;
    // Tab order top to bottom: the dialog's own controls above the list, then the list part;
    // the first of them has the focus when the dialog opens.
    void orderFocus(const QList<QWidget*>& above);
    bool eventFilter(QObject* watched, QEvent* event) override;

    FlightDialogContext context_;
    FlightListModel* model_ = nullptr;
    QListView* lstFlit_ = nullptr;
    QCheckBox* chkCity4Stop_ = nullptr;
    QPushButton* cmdSelAll_ = nullptr;
    QPushButton* cmdSelNone_ = nullptr;
    QPushButton* cmdDisp_ = nullptr;
    QPushButton* cmdESC_ = nullptr;

  private:
    void display();

    QStringList selectedKeys_;
};

// A push button with its control name.
QPushButton* NamedButton(const QString& caption, const QString& name, QWidget* parent);
