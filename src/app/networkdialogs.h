#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class FlightCommands;
class MainWindow;
class RouteTableWindow;
struct ProgramState;

// Flights > Find connections... and Flights > Route table... (Ctrl+T): the journeys between
// two airports shown as the selected flights, and the table of the flights the map shows,
// which follows the map while it is open.
class NetworkDialogs : public QObject {
    Q_OBJECT

  public:
    NetworkDialogs(MainWindow& window, ProgramState& state, FlightCommands& flights);

    void findConnections();
    // Opens the route table, or brings the open one to the front.
    void showRouteTable();
    // The open route table; nullptr when it is closed.
    RouteTableWindow* routeTable() const;
    // The table's rows as CSV to a file, through the safe writer; the reason it failed, empty
    // on success.
    QString exportRouteTable(const QString& file) const;

  private:
    void refreshRouteTable();
    void chooseExportFile();

    MainWindow& window_;
    ProgramState& state_;
    FlightCommands& flights_;
    QPointer<RouteTableWindow> routeTable_;
    QString exportFile_;  // the last one, offered again
};
