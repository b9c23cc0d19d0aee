#pragma once

#include <vector>

#include "data/referencetables.h"

class Canvas;
struct FlightLegendRow;
struct MapView;

struct FlightLegendColors {
    Rgb panel;  // behind the rows: the map background, so that they read over the flights
    Rgb frame;  // around them
};

// The service legend in the lower left corner of the map: a framed panel with one row per row
// given, top to bottom, each a short bar in the service's colour and "text (n of m flights in
// view)" in the same colour, in the current font. Nothing for no rows.
void DrawFlightLegend(Canvas& canvas, const MapView& view, const std::vector<FlightLegendRow>& rows,
                      const FlightLegendColors& colors);
