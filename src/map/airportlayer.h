#pragma once

#include <vector>

#include "data/referencetables.h"

class AirportSource;
class Canvas;
class DrawnMap;
class LabelQueue;
enum class LabelRank;
struct AirportRecord;
struct DelimitationSet;
struct MapView;

// Sizes of an airport on the map, in window units.
inline constexpr float kAirportDotRadiusLoRes = 20;
inline constexpr float kAirportDotRadiusHiRes = 30;
inline constexpr float kAirportLabelOffset = 50;  // right and down from the dot's centre

// The number of the airline's flights through each of its destinations, by the destination's
// place in its table; it orders the destinations' labels when overlapping ones are left out.
class FlightsThrough {
  public:
    FlightsThrough() = default;
    FlightsThrough(const std::vector<AirportRecord>& destinations, std::vector<int> flights)
        : destinations_(&destinations), flights_(std::move(flights)) {}
    // 0 for an airport of another table.
    int of(const AirportRecord& airport) const;

  private:
    const std::vector<AirportRecord>* destinations_ = nullptr;
    std::vector<int> flights_;
};

// What the airport dots and labels of one redraw share.
struct AirportPass {
    Canvas& canvas;
    MapView& view;
    // Set when overlapping labels are left out: every label waits there until the lines and
    // dots are drawn.
    LabelQueue* labels = nullptr;
    // Set to record the dots drawn, for the look-up under the mouse.
    DrawnMap* drawn = nullptr;
    const FlightsThrough* flightsThrough = nullptr;
};

// An airport that lies in the view: a filled dot in the colour (radius by resolution mode)
// and its label at the label offset, in the same colour and the current font (or queued with
// its rank). Outside the view nothing is drawn. Leaves the fill transparent and black, as
// every dot does.
void DrawAirport(AirportPass& pass, const AirportRecord& airport, Rgb color, LabelRank rank);
// What DrawAirportAt draws: a route airport that a later flight draws again leaves its dot to
// that copy, but its label still waits in the queue at its own turn.
enum class AirportParts { DotAndLabel, QueuedLabelOnly };

// The same at map position (mapX, mapY): a flight's airport drawn one turn further east.
// With QueuedLabelOnly, only the label is queued, and nothing is drawn when labels are not
// queued.
void DrawAirportAt(AirportPass& pass, const AirportRecord& airport, float mapX, float mapY,
                   Rgb color, LabelRank rank, AirportParts parts = AirportParts::DotAndLabel);

// One airport layer as the redraw sees it.
struct AirportLayer {
    bool shown = false;
    AirportSource* source = nullptr;  // nullptr: nothing to draw
    const DelimitationSet* criteria = nullptr;
    Rgb color;
};

// All airports, then the destinations, each in table order, each airport that passes its
// layer's criteria. When overlapping labels are left out, the destinations' labels rank
// before those of all airports, so that the airline's airports keep theirs. Throws DataError
// when a table cannot be decoded.
void DrawAirportLayers(AirportPass& pass, const AirportLayer& all,
                       const AirportLayer& destinations);
