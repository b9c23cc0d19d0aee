/*
 * Draws the airport dots and labels of one redraw. ProjectPoint leaves its result in the shared
 * view's ProjX and ProjY, which the label placement and the drawing read, so each airport must be
 * projected right before they run. With label boxes in use, a first pass reserves room for the
 * destinations' labels; then all airports are drawn, and the destinations last, on top of them.
 */
#include "map/airportlayer.h"

#include <vector>

#include "delimitation/delimitation.h"
#include "map/airporttable.h"
#include "map/canvas.h"
#include "map/drawnmap.h"
#include "map/labelboxes.h"
#include "map/mapview.h"

namespace {

const QString& LabelOf(const MapView& view, const AirportRecord& airport) {
    return view.HiResMode ? airport.hiResLabel : airport.loResLabel;
}

// The projected airport's label box against those kept so far; keeps it when it is free.
bool PlaceLabel(AirportPass& pass, const QString& text) {
    // Needs pass.labelBoxes to be set and the view to hold this airport's projection; the callers
    // see to both.
    const QSizeF size = pass.canvas.textSize(text);
    return pass.labelBoxes->place(float(pass.view.ProjX + kAirportLabelOffset),
                                  float(pass.view.ProjY + kAirportLabelOffset), float(size.width()),
                                  float(size.height()));
}

const AirportTable* TableOf(const AirportLayer& layer) {
    // A layer that is not shown returns before table() is called, so hiding it also spares the
    // decoding of its table.
    if (!layer.shown || !layer.source) return nullptr;
    return &layer.source->table();
}

bool Passes(const AirportLayer& layer, const AirportRecord& airport) {
    // A layer without criteria lets every airport through.
    return !layer.criteria || AirportPassesDelimitation(*layer.criteria, airport.criteria);
}

// Which destinations keep their labels: placed before any airport of the other layer.
std::vector<bool> PlaceLabelsFirst(AirportPass& pass, const AirportLayer& layer,
                                   const AirportTable& table) {
    // One entry per table record, so the drawing loop can use the same index. Airports filtered
    // out or outside the view stay false.
    std::vector<bool> kept(table.size(), false);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const AirportRecord& airport = table.records()[i];
        if (!Passes(layer, airport)) continue;
        if (ProjectPoint(pass.view, airport.x, airport.y) != Projection::Inside) continue;
        kept[i] = PlaceLabel(pass, LabelOf(pass.view, airport));
    }
    return kept;
}

}  // namespace

void DrawAirport(AirportPass& pass, const AirportRecord& airport, Rgb color, AirportLabel label) {
    DrawAirportAt(pass, airport, airport.x, airport.y, color, label);
}

void DrawAirportAt(AirportPass& pass, const AirportRecord& airport, float mapX, float mapY,
                   Rgb color, AirportLabel label) {
    MapView& view = pass.view;
    if (ProjectPoint(view, mapX, mapY) != Projection::Inside) return;
    Canvas& canvas = pass.canvas;
    const float x = float(view.ProjX);
    const float y = float(view.ProjY);
    const float radius = view.HiResMode ? kAirportDotRadiusHiRes : kAirportDotRadiusLoRes;
    canvas.setForeColor(color);
    canvas.setFillStyle(FillStyle::Solid);
    canvas.setFillColor(color);
    canvas.circle(x, y, radius);
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.setFillColor(Rgb{0, 0, 0});
    // Recorded before the label is decided, so an airport whose label is left out can still be
    // found under the mouse.
    if (pass.drawn) pass.drawn->addAirport(x, y, radius, airport);

    canvas.setCurrentPosition(x + kAirportLabelOffset, y + kAirportLabelOffset);
    const QString& text = LabelOf(view, airport);
    if (label == AirportLabel::Omit) return;
    // Only Place asks for room. A label marked Draw already holds its box, and asking again would
    // set it against itself.
    if (label == AirportLabel::Place && pass.labelBoxes && !PlaceLabel(pass, text)) return;
    canvas.print(text);
}

void DrawAirportLayers(AirportPass& pass, const AirportLayer& all,
                       const AirportLayer& destinations) {
    const AirportTable* allTable = TableOf(all);
    const AirportTable* destTable = TableOf(destinations);
    std::vector<bool> destLabels;
    // This has to run before the first airport of the other layer is drawn, since labels get their
    // room in order of arrival.
    if (destTable && pass.labelBoxes) destLabels = PlaceLabelsFirst(pass, destinations, *destTable);

    if (allTable) {
        for (const AirportRecord& airport : allTable->records()) {
            if (Passes(all, airport)) DrawAirport(pass, airport, all.color);
        }
    }
    if (destTable) {
        for (std::size_t i = 0; i < destTable->size(); ++i) {
            const AirportRecord& airport = destTable->records()[i];
            if (!Passes(destinations, airport)) continue;
            AirportLabel label = AirportLabel::Place;
            // destLabels is filled only when label boxes are in use, so it may be indexed only
            // then. Otherwise Place draws the label without any overlap test.
            if (pass.labelBoxes) label = destLabels[i] ? AirportLabel::Draw : AirportLabel::Omit;
            DrawAirport(pass, airport, destinations.color, label);
        }
    }
}
