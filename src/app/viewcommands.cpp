#include "app/viewcommands.h"

#include <QAction>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "data/recordset.h"
#include "flights/shownflights.h"
#include "map/mapwindow.h"
#include "map/viewfit.h"

ViewCommands::ViewCommands(MainWindow& window, ProgramState& state)
    : QObject(&window), window_(window), state_(state) {
    const MainActions& a = window_.actions();
    MapWindow& map = window_.mapWindow();
    connect(a.zoomFit, &QAction::triggered, this, [this] { fitToShownFlights(); });
    connect(a.zoomBack, &QAction::triggered, &map, &MapWindow::goBack);
    connect(a.zoomForward, &QAction::triggered, &map, &MapWindow::goForward);
    connect(&map, &MapWindow::historyChanged, this,
            [back = a.zoomBack, forward = a.zoomForward](bool canGoBack, bool canGoForward) {
                back->setEnabled(canGoBack);
                forward->setEnabled(canGoForward);
            });
}

bool ViewCommands::fitToFlights(std::span<const FlightRecord* const> flights) {
    AirportSource* destinations = state_.airports.destinations.get();
    if (!destinations) return false;
    std::vector<MapPoint> points;
    try {
        points = RouteAirportPoints(flights, destinations->table());
    } catch (const DataError&) {
        // The redraw shows the damaged table; without its airports there is nothing to fit.
        return false;
    }
    const std::optional<ViewBounds> fitted = FitViewTo(points);
    if (!fitted) return false;
    RequestView(state_.view, *fitted);
    window_.mapWindow().viewChanged();
    return true;
}

bool ViewCommands::fitToShownFlights() {
    const std::vector<const FlightRecord*> shown =
        ShownFlights(state_.flightDisplay, state_.tables.flightServices, state_.flightData.flights);
    return fitToFlights(shown);
}

void ViewCommands::closeUpOn(const MapPoint& place) {
    RequestCloseUp(state_.view, place.x, place.y);
    ring_ = Ring{place, RequestedViewOf(state_.view)};
    window_.mapWindow().viewChanged();
}

void ViewCommands::centreOn(const MapPoint& place) {
    CentreViewOn(state_.view, place.x, place.y);
    window_.mapWindow().viewChanged();
}

std::optional<MapPoint> ViewCommands::ringFor(const MapView& view) const {
    if (ring_ && ring_->view == RequestedViewOf(view)) return ring_->place;
    return std::nullopt;
}

void ViewCommands::dropRingIfMoved(const MapView& view) {
    if (ring_ && ring_->view != RequestedViewOf(view)) ring_.reset();
}
