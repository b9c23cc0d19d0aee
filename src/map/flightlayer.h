#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/referencetables.h"

class AirportTable;
class FlightTable;
class LegCurves;
struct AirportPass;
struct FlightRecord;

// The airline's flights on the map, the last layer of a redraw: each flight a chain of straight
// legs from its departure through its stopovers to its arrival, in its flight service's
// colour, with optional labels, aircraft symbols and route airports.

// How flights are drawn: the check marks of the Flights menu.
struct FlightLayerOptions {
    bool showAirports = true;
    bool showFlightNumbers = true;
    bool showLegNumbers = false;  // part of the flight number label only
    bool showAircraftSymbols = false;
    bool showLegend = false;
};

// Which flights a redraw draws, as plain data: the flights of every service whose show flag
// is set (ShowFSrvFlit), or the selected flights by key in their order.
struct FlightScene {
    const FlightTable* table = nullptr;  // nullptr: no flights
    bool ShowFSrvFlit = true;
    std::vector<FSrvEntry> services;  // code, display text, show flag and colour
    QStringList SeleFlitList;
    FlightLayerOptions options;
    bool greatCircleRoutes = false;  // each leg along the geodesic between its airports
};

// One row of the service legend: a flight service whose flights are shown, how many of them
// there are and how many the redraw drew (with a part in the view).
struct FlightLegendRow {
    QString text;  // the service's display text, or "Other flights" for those of no service
    Rgb color;
    int flights = 0;  // drawn
    int shown = 0;
    friend bool operator==(const FlightLegendRow&, const FlightLegendRow&) = default;
};

// What the flights of one redraw share with the airports: canvas, view, queued labels and the
// record of what was drawn; and the route airports' table and the colours.
struct FlightPass {
    AirportPass& airports;
    const AirportTable& destinations;  // route airports are looked up here, by code
    FlightLayerOptions options;
    Rgb airportColor;             // APDEST
    Rgb symbolColor;              // ACSYMB
    LegCurves* curves = nullptr;  // the legs' geodesics; none: straight legs
};

class AirportSource;
class FlightsThrough;

// The number of the airline's flights through each destination; a flight through an airport
// twice counts once.
FlightsThrough CountFlightsThrough(const FlightTable& flights, const AirportTable& destinations);

// The flight step of a redraw: service or selected flights as the scene says, the route
// airports from the destinations (none: every flight is left out). Each flight runs along its
// route up to the first Null stopover, and is left out when an airport of the route is not a
// destination; in a wrapped view whose west edge lies east of a route airport it is drawn a
// second time one turn further east. A line, symbol or route airport that a later flight
// draws again at the same place is drawn only there (lastcopies.h). With sharedLegsApart, the
// legs of one service between the same two airports as one line, beside the lines of the
// other services there (flightbundles.h). Returns the rows of the legend, each with a flight
// drawn: for service flights one per service in list order whose show flag is set; for
// selected flights (each in the colour of the last service entry with its code, black when
// there is none) one per service entry that coloured a flight, in list order, then one for
// flights of no service. Throws DataError when the destination table cannot be decoded.
std::vector<FlightLegendRow> DrawFlightLayer(AirportPass& pass, const FlightScene& scene,
                                             AirportSource* destinations, const ColorTable& colors,
                                             bool sharedLegsApart);
