/*
 * Connects two menu actions to a modal search for connections and to a route table window that
 * stays open beside the map. An accepted search changes the selected flights; when FlightCommands
 * signals a change of the shown flights, the open table is filled again. The table's own signals
 * lead back here, to move the map to a flight or to export the rows.
 */
#include "app/networkdialogs.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

#include "app/flightcommands.h"
#include "app/imagefile.h"
#include "app/mainwindow.h"
#include "app/programstate.h"
#include "app/viewcommands.h"
#include "dialogs/connectionsdialog.h"
#include "dialogs/routetablewindow.h"
#include "flights/shownflights.h"
#include "platform/platform.h"

// The window is the QObject parent and deletes this object; the state and the flight commands are
// held by reference and must outlive it.
NetworkDialogs::NetworkDialogs(MainWindow& window, ProgramState& state, FlightCommands& flights)
    : QObject(&window), window_(window), state_(state), flights_(flights) {
    const MainActions& a = window_.actions();
    connect(a.flitConn, &QAction::triggered, this, &NetworkDialogs::findConnections);
    connect(a.flitRoutes, &QAction::triggered, this, &NetworkDialogs::showRouteTable);
    connect(&flights_, &FlightCommands::shownFlightsChanged, this,
            &NetworkDialogs::refreshRouteTable);
}

RouteTableWindow* NetworkDialogs::routeTable() const { return routeTable_; }

void NetworkDialogs::findConnections() {
    if (!state_.network) return;
    const NetworkModel& network = *state_.network;
    ConnectionsDialog dialog(window_.dialogHost(), network.search(), network.connections(),
                             &window_);
    if (dialog.exec() != QDialog::Accepted) return;
    // The selection comes first, because the view is then fitted to the flights shown.
    flights_.showSelection(dialog.selectedKeys());
    window_.viewCommands().fitToShownFlights();
}

void NetworkDialogs::showRouteTable() {
    if (!state_.network) return;
    if (!routeTable_) {
        routeTable_ = new RouteTableWindow(window_.dialogHost(), &window_);
        // Closing deletes the window and the QPointer turns null by itself, so the next call
        // builds and connects a new one.
        routeTable_->setAttribute(Qt::WA_DeleteOnClose);
        connect(routeTable_, &RouteTableWindow::flightActivated, this, [this](const QString& key) {
            // The row gives only a key, looked up at the moment of activation; a key that is no
            // longer in the table does nothing.
            if (const FlightRecord* flight = state_.flightData.flights.findByKey(key)) {
                const FlightRecord* const flights[] = {flight};
                window_.viewCommands().fitToFlights(flights);
            }
        });
        connect(routeTable_, &RouteTableWindow::exportRequested, this,
                &NetworkDialogs::chooseExportFile);
        refreshRouteTable();
    }
    routeTable_->show();
    routeTable_->raise();
    routeTable_->activateWindow();
}

void NetworkDialogs::refreshRouteTable() {
    if (!routeTable_) return;
    const NetworkModel& network = *state_.network;
    const std::vector<const FlightRecord*> shown =
        ShownFlights(state_.flightDisplay, state_.tables.flightServices, state_.flightData.flights);
    routeTable_->setRows(MakeRouteRows(shown, network.distances(), network.services()));
}

QString NetworkDialogs::exportRouteTable(const QString& file) const {
    if (!routeTable_) return QString();
    return WriteFileWhole(file,
                          RouteTableText(routeTable_->shownRows(), RouteTextFormat::Csv).toUtf8());
}

void NetworkDialogs::chooseExportFile() {
    if (exportFile_.isEmpty()) {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
        // The first export offers the documents folder, or the home folder when there is none on
        // disk.
        exportFile_ = QDir(folder).filePath(QStringLiteral("skyloom-routes.csv"));
    }
    const QString file =
        QFileDialog::getSaveFileName(routeTable_, QStringLiteral("Export CSV"), exportFile_,
                                     QStringLiteral("CSV files (*.csv);;All files (*)"));
    if (file.isEmpty()) return;
    // Remembered before writing, so after a failed write the same name is offered again; a
    // cancelled dialog leaves the earlier one.
    exportFile_ = file;
    const QString error = exportRouteTable(file);
    if (!error.isEmpty())
        showMessage(QStringLiteral("The file '") + file +
                        QStringLiteral("' could not be written: ") + error,
                    MessageIcon::Exclamation);
}
