#pragma once

#include <QObject>

#include "flights/flightdisplay.h"

class MainWindow;
class QAction;
struct ProgramState;

enum class FlightDialogKind { RandomFlights, SelectFlights, SelectDestination };

// The commands of the Flights menu. Each entry of the popup menu only triggers its twin in
// the Flights menu, and the three flight buttons of the tool strip trigger the Flights-menu
// entries too, so a command behaves the same from every place. After a command the check
// marks of both menus show the flight display state, and the map is redrawn when the
// command asks for it.
class FlightCommands : public QObject {
    Q_OBJECT

  public:
    // Wires the fixed entries of both menus and gives the map window the tool tip of a flight
    // leg; the window owns the commands.
    FlightCommands(MainWindow& window, ProgramState& state);

    // Part of the main window's load, after the check marks are set and the flight-service
    // entries exist: the display options taken from the Flights-menu check marks, the
    // flight-service entries wired.
    void load();

    // What a confirmed flight dialog does with its flights: they become the selected flights
    // and the map shows them.
    void showSelection(QStringList keys);
    // Flags the service (index 1..n of the service list) and shows service flights, so that
    // coming from the selected flights it is shown alone; the others keep their flags.
    void showService(int index);

  signals:
    // After every command that may have changed which flights the map shows.
    void shownFlightsChanged();

  private:
    // Opens one of the flight dialogs modally; when it is confirmed, the map shows its flights.
    void openDialog(FlightDialogKind kind);
    void connectFixedEntries();
    void connectTwins(QAction* popup, QAction* menu);
    void toggleOption(FlightOption option);
    void finish(bool redraw);
    void showState();

    MainWindow& window_;
    ProgramState& state_;
};
