#pragma once

#include <optional>
#include <span>
#include <vector>

#include "map/mapview.h"
#include "map/viewhistory.h"

class AirportTable;
struct FlightRecord;

// Views chosen for what the user looks for: all of a set of places, or one place up close.

// The smallest view, with a margin, that holds every point (map coordinates); across the
// seam at map longitude 360 when the points lie closer together that way. nullopt without
// points.
std::optional<ViewBounds> FitViewTo(std::span<const MapPoint> points);

// The route airports of the flights as the map draws them: a flight with an airport that is
// not a destination is left out.
std::vector<MapPoint> RouteAirportPoints(std::span<const FlightRecord* const> flights,
                                         const AirportTable& destinations);

// Requests a close-up centred on the point: a view small enough for the high-resolution
// mode in this window, or the current spans when they are closer already. The caller
// computes the viewport.
void RequestCloseUp(MapView& view, double x, double y);
