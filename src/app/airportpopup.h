#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class FlightCommands;
class MainWindow;
class QMenu;
struct AirportRecord;
struct ProgramState;

// The map's popup for a right click on an airport dot: a header naming the airport, the
// airline's flights from, to and through it with their counts, "Centre here", and below a
// separator the entries of the map's own popup, unchanged.
class AirportPopup : public QObject {
    Q_OBJECT

  public:
    AirportPopup(MainWindow& window, ProgramState& state, FlightCommands& flights);

    // Fills the menu for the airport and shows it at the position.
    void popup(const AirportRecord& airport, const QPoint& globalPos);
    // The menu of the last popup (mnuPopAprt).
    QMenu& menu() { return *menu_; }

  private:
    void fill(const AirportRecord& airport);
    // The dot's tool tip; a destination's adds the airline's flights there.
    QString tipText(const AirportRecord& airport) const;

    MainWindow& window_;
    ProgramState& state_;
    FlightCommands& flights_;
    QMenu* menu_ = nullptr;
};

// "KMIA – Miami International Airport", the code alone without a name.
QString AirportHeaderText(const QString& code, const QString& name);

// The line the tool tip of a destination adds: "VMA flights: 3 departing, 2 arriving,
// 1 calling".
QString AirportFlightsLine(int departing, int arriving, int calling);
