#pragma once

#include <QObject>
#include <optional>
#include <span>

#include "map/mapview.h"
#include "map/viewhistory.h"

class MainWindow;
struct FlightRecord;
struct ProgramState;

// The views chosen for the user rather than by the mouse: Zoom > Fit to shown flights, Back
// and Forward, a close-up on a found place with its ring, the map centred on an airport.
class ViewCommands : public QObject {
    Q_OBJECT

  public:
    // Wires the Zoom entries; the window owns the commands.
    ViewCommands(MainWindow& window, ProgramState& state);

    // The view fitted to the route airports of the flights the map can draw; false, with the
    // view kept, when there are none.
    bool fitToFlights(std::span<const FlightRecord* const> flights);
    bool fitToShownFlights();
    // A close-up centred on the map point, which is circled until the view changes.
    void closeUpOn(const MapPoint& place);
    // The map centred on the point at the current scale.
    void centreOn(const MapPoint& place);

    // The ring of the last close-up while the view is still the one it was made for.
    std::optional<MapPoint> ringFor(const MapView& view) const;
    // Forgets the ring once the view has changed, so that coming back to it shows none.
    void dropRingIfMoved(const MapView& view);

  private:
    struct Ring {
        MapPoint place;
        ViewBounds view;
    };

    MainWindow& window_;
    ProgramState& state_;
    std::optional<Ring> ring_;
};
