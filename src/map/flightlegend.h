#pragma once

#include <vector>

class Canvas;
struct FlightLegendRow;
struct MapView;

// The service legend in the lower left corner of the map: one row per row given, top to
// bottom, each a short bar in the service's colour and "text (n flights)" in the same colour,
// in the current font. Nothing for no rows.
void DrawFlightLegend(Canvas& canvas, const MapView& view,
                      const std::vector<FlightLegendRow>& rows);
