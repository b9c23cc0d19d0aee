#pragma once

#include <QStringList>
#include <vector>

#include "dialogs/placeddialog.h"
#include "network/connections.h"

class ConnectionFinder;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class SearchIndex;

// Flights > Find connections...: From and To airports, how many changes, and the journeys
// found, one row each. Display takes the flights of the selected journeys.
class ConnectionsDialog : public PlacedDialog {
    Q_OBJECT

  public:
    // Neither the index nor the finder is owned; both outlive the dialog.
    ConnectionsDialog(const DialogHost& host, const SearchIndex& index,
                      const ConnectionFinder& finder, QWidget* parent);

    // The flights of the selected journeys once Display closed the dialog, each once, in
    // the order of the rows and their rides.
    const QStringList& selectedKeys() const { return selectedKeys_; }

    // Finds the journeys between the airports named in the From and To fields.
    void search();
    void swapAirports();

  private:
    // The airport the text names; a message and nullopt when it names none or several.
    std::optional<QString> resolve(const QString& text) const;
    void showItineraries();
    void display();

    const SearchIndex& index_;
    const ConnectionFinder& finder_;
    QLineEdit* txtFrom_ = nullptr;
    QLineEdit* txtTo_ = nullptr;
    QComboBox* cboChanges_ = nullptr;
    QTreeWidget* lstConn_ = nullptr;
    QLabel* lblFound_ = nullptr;
    std::vector<Itinerary> found_;
    QStringList selectedKeys_;
};
