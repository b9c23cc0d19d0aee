/*
 * Fills one reusable menu for whichever map airport was clicked, and supplies the text of the
 * airports' tool tips. A popup first rebuilds the entries from the flight counts, then shows the
 * menu. The entries act later, when triggered, by handing flight keys to the flight commands or a
 * map point to the view commands. The tool tip takes its counts from the same source as the menu.
 */
#include "app/airportpopup.h"

#include <QAction>
#include <QMenu>

#include "app/flightcommands.h"
#include "app/mainwindow.h"
#include "app/programstate.h"
#include "app/viewcommands.h"
#include "map/airporttable.h"
#include "map/mapwindow.h"
#include "network/airportflights.h"

QString AirportHeaderText(const QString& code, const QString& name) {
    return name.isEmpty() ? code : code + QStringLiteral(" \u2013 ") + name;
}

QString AirportFlightsLine(int departing, int arriving, int calling) {
    return QStringLiteral("VMA flights: %1 departing, %2 arriving, %3 calling")
        .arg(departing)
        .arg(arriving)
        .arg(calling);
}

AirportPopup::AirportPopup(MainWindow& window, ProgramState& state, FlightCommands& flights)
    : QObject(&window), window_(window), state_(state), flights_(flights) {
    // The window is the menu's parent and deletes it, so this class has no delete of its own.
    menu_ = new QMenu(&window);
    menu_->setObjectName(QStringLiteral("mnuPopAprt"));
    window_.mapWindow().setAirportText(
        [this](const AirportRecord& airport) { return tipText(airport); });
}

QString AirportPopup::tipText(const AirportRecord& airport) const {
    QString text = AirportTooltipText(airport);
    // The flights line needs both a network and an airport listed among the destinations;
    // otherwise the tip stays the plain airport text.
    if (state_.network && state_.flightData.destinations.find(airport.code)) {
        const AirportFlightCounts counts = state_.network->airportFlights().counts(airport.code);
        text += u'\n' + AirportFlightsLine(counts.departing, counts.arriving, counts.calling);
    }
    return text;
}

void AirportPopup::popup(const AirportRecord& airport, const QPoint& globalPos) {
    fill(airport);
    menu_->popup(globalPos);
}

void AirportPopup::fill(const AirportRecord& airport) {
    // Deletes the entries made for the last airport; the map popup's own entries stay there.
    menu_->clear();

    QAction* header = menu_->addAction(AirportHeaderText(airport.code, airport.name));
    header->setObjectName(QStringLiteral("mnuPopAprtHead"));
    // Disabled, so the header reads as a title and cannot be triggered.
    header->setEnabled(false);

    const AirportFlights& byAirport = state_.network->airportFlights();
    const AirportFlightCounts counts = byAirport.counts(airport.code);
    struct FlightEntry {
        const char* caption;
        const char* name;
        AirportRole role;
        int count;
    };
    const FlightEntry entries[] = {
        {"Flights from here (%1)", "mnuPopAprtFrom", AirportRole::Departing, counts.departing},
        {"Flights to here (%1)", "mnuPopAprtTo", AirportRole::Arriving, counts.arriving},
        {"All flights through here (%1)", "mnuPopAprtThru", AirportRole::Calling, counts.calling},
    };
    for (const FlightEntry& entry : entries) {
        QAction* action = menu_->addAction(QString::fromLatin1(entry.caption).arg(entry.count));
        action->setObjectName(QString::fromLatin1(entry.name));
        // Showing no flights as the selection would only empty the map.
        action->setEnabled(entry.count > 0);
        // The lambda holds its own copy of the keys, because the click comes after this function
        // has returned.
        const QStringList keys = FlightKeys(byAirport.flights(airport.code, entry.role));
        connect(action, &QAction::triggered, &flights_,
                [this, keys] { flights_.showSelection(keys); });
    }
    QAction* centre = menu_->addAction(QStringLiteral("Centre here"));
    centre->setObjectName(QStringLiteral("mnuPopAprtCentre"));
    // Copied out for the same reason: the lambda must not hold on to the airport reference.
    const MapPoint place{airport.x, airport.y};
    connect(centre, &QAction::triggered, this,
            [this, place] { window_.viewCommands().centreOn(place); });

    menu_->addSeparator();
    // These are the same action objects as in the map's popup, so their enabled and checked states
    // agree in both menus.
    menu_->addActions(window_.actions().popFlit.menu->actions());
}
