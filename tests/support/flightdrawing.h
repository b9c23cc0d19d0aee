#pragma once

#include <QStringList>
#include <vector>

#include "data/flighttable.h"
#include "map/airporttable.h"
#include "map/drawnmap.h"
#include "map/drawworld.h"
#include "support/recordingcanvas.h"

// Flights drawn with DrawWorld (no base layers) into a recording canvas, for the tests of the
// flight layer: destinations, flights, two services EX (red) and RG (green), both shown.
namespace flightdrawing {

inline const Rgb kBackground{1, 2, 3};
inline const Rgb kDest{255, 255, 0};
// Its red differs from every flight colour's, so a label in the symbol's colour shows.
inline const Rgb kSymbol{192, 128, 0};
inline const Rgb kRed{255, 0, 0};
inline const Rgb kGreen{0, 128, 0};

// A destination with the criteria every airport passes, named "Name" in "City".
AirportRecord Airport(const char* code, float x, float y);
FlightRecord Flight(const char* number, const char* service, const char* departure,
                    QStringList stops, const char* arrival);
FlightLayerOptions Options(bool numbers, bool legNumbers, bool symbols, bool airports);
inline const FlightLayerOptions kLinesOnly = Options(false, false, false, false);
// EX "12 - Express" red, RG "7 - Regional" green.
std::vector<FSrvEntry> Services();

struct Drawing {
    AirportSource destinations;
    FlightTable table;
    MapView view;
    MapScene scene;
    RecordingCanvas canvas;
    DrawnMap drawn;

    Drawing(std::vector<AirportRecord> airports, std::vector<FlightRecord> flights, MapView v);

    void draw();
    // Segments of the flight colour (the legs), "x1,y1 x2,y2".
    QStringList legs(Rgb color = kRed) const;
    // Printed texts with their position and colour: "text@x,y/red".
    QStringList prints() const;
};

QString Segment(double x1, double y1, double x2, double y2);

}  // namespace flightdrawing
