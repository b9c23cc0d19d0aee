/*
 * Draws airports as dots with labels, singly for a caller or as whole layers. DrawAirportLayers
 * takes one of two ways for a layer: in batches straight into the image when labels are not queued
 * and the canvas offers one, otherwise through DrawAirport for one airport after another. Both
 * ways project the position, skip what is not inside the view and record the dots in pass.drawn
 * when it is set, so a change to one has to be matched in the other.
 */
#include "map/airportlayer.h"

#include <array>
#include <functional>

#include "delimitation/delimitation.h"
#include "map/airporttable.h"
#include "map/canvas.h"
#include "map/drawnmap.h"
#include "map/labelqueue.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

namespace {

const QString& LabelOf(const MapView& view, const AirportRecord& airport) {
    return view.HiResMode ? airport.hiResLabel : airport.loResLabel;
}

constexpr std::size_t kLabelsAhead = 16;

const AirportTable* TableOf(const AirportLayer& layer) {
    // A hidden layer returns before its source is asked for the table, so a table that cannot be
    // decoded does no harm while its layer is off.
    if (!layer.shown || !layer.source) return nullptr;
    return &layer.source->table();
}

bool Passes(const AirportLayer& layer, const AirportRecord& airport) {
    // A layer without criteria lets its airports through unchecked.
    return !layer.criteria || AirportPassesDelimitation(*layer.criteria, airport.criteria);
}

}  // namespace

int FlightsThrough::of(const AirportRecord& airport) const {
    if (!destinations_ || destinations_->empty()) return 0;
    // The airport may belong to another table, and the built-in comparison of pointers into
    // different arrays has no specified result; std::less_equal gives a total order.
    const std::less_equal<const AirportRecord*> notAfter;
    const AirportRecord* first = destinations_->data();
    const AirportRecord* last = first + destinations_->size() - 1;
    if (!notAfter(first, &airport) || !notAfter(&airport, last)) return 0;
    // The distance from the first record is the index, so the third destination reads flights_[2].
    // This needs flights_ to be as long as the destinations, and the vector they live in to stay
    // alive and unmoved.
    return flights_[std::size_t(&airport - first)];
}

void DrawAirport(AirportPass& pass, const AirportRecord& airport, Rgb color, LabelRank rank) {
    DrawAirportAt(pass, airport, airport.x, airport.y, color, rank);
}

void DrawAirportAt(AirportPass& pass, const AirportRecord& airport, float mapX, float mapY,
                   Rgb color, LabelRank rank, AirportParts parts) {
    // Without a queue there is no label to add, so not even the projection is needed.
    if (parts == AirportParts::QueuedLabelOnly && !pass.labels) return;
    MapView& view = pass.view;
    if (ProjectPoint(view, mapX, mapY) != Projection::Inside) return;
    Canvas& canvas = pass.canvas;
    // The projected point is handed over in the view, so it is read here before another projection
    // can replace it.
    const float x = float(view.ProjX);
    const float y = float(view.ProjY);
    if (parts == AirportParts::DotAndLabel) {
        const float radius = view.HiResMode ? kAirportDotRadiusHiRes : kAirportDotRadiusLoRes;
        canvas.setForeColor(color);
        canvas.setFillStyle(FillStyle::Solid);
        canvas.setFillColor(color);
        canvas.circle(x, y, radius);
        canvas.setFillStyle(FillStyle::Transparent);
        canvas.setFillColor(Rgb{0, 0, 0});
        // Recorded only along with a dot, so a call that queues just the label adds nothing to the
        // look-up.
        if (pass.drawn) pass.drawn->addAirport(x, y, radius, airport);
    }

    const float labelX = x + kAirportLabelOffset;
    const float labelY = y + kAirportLabelOffset;
    const QString& text = LabelOf(view, airport);
    if (pass.labels) {
        // Airports of the general layer queue with 0, while other ranks pass their number of
        // flights, or 0 when no counts were given.
        const int flights = pass.flightsThrough ? pass.flightsThrough->of(airport) : 0;
        pass.labels->addText(rank, rank == LabelRank::Airport ? 0 : flights, text, labelX, labelY,
                             color);
        return;
    }
    // Reached only for dot and label without a queue, as the label-only case has returned by now.
    canvas.setCurrentPosition(labelX, labelY);
    canvas.print(text);
}

namespace {

// The layer's dots and labels straight into the image, a batch at a time: the pixels and the
// state of DrawAirport airport by airport, without its calls per airport.
void DrawLayerIntoImage(AirportPass& pass, QImageCanvas& image, const AirportLayer& layer,
                        const AirportTable& table) {
    MapView& view = pass.view;
    const float radius = view.HiResMode ? kAirportDotRadiusHiRes : kAirportDotRadiusLoRes;
    std::array<QImageCanvas::LabelledDot, 256> batch;
    std::size_t count = 0;
    const auto drawBatch = [&] {
        image.drawLabelledDots({batch.data(), count}, layer.color, radius,
                               std::int32_t(kAirportLabelOffset));
        // The reset lets the next batch overwrite the array from its start.
        count = 0;
    };
    const std::vector<AirportRecord>& records = table.records();
    const std::vector<AirportSpot>& spots = table.spots();
    // One index serves both vectors, so spots and records must hold the same airports in the same
    // order.
    for (std::size_t i = 0; i < spots.size(); ++i) {
        // The record itself is read only for a criterion that is on.
        if (!Passes(layer, records[i])) continue;
        const AirportSpot& spot = spots[i];
        if (ProjectPoint(view, spot.x, spot.y) != Projection::Inside) continue;
        if (pass.drawn)
            pass.drawn->addAirport(float(view.ProjX), float(view.ProjY), radius, records[i]);
        batch[count++] = QImageCanvas::LabelledDot{view.ProjX, view.ProjY,
                                                   table.label(spot, view.HiResMode)};
        // Drawn as soon as the array is full, or the next dot would be written past its end.
        if (count == batch.size()) drawBatch();
    }
    // Draws the rest: 600 visible airports make two batches of 256 and a last one of 88.
    if (count > 0) drawBatch();
}

}  // namespace

void DrawAirportLayers(AirportPass& pass, const AirportLayer& all,
                       const AirportLayer& destinations) {
    // The destinations come second, so where dots overlap theirs lie on top.
    for (const auto& [layer, rank] :
         {std::pair{&all, LabelRank::Airport}, std::pair{&destinations, LabelRank::Destination}}) {
        const AirportTable* table = TableOf(*layer);
        if (!table) continue;
        const std::vector<AirportRecord>& records = table->records();
        // Labels drawn at once, not queued, go the image's shortest way.
        QImageCanvas* image = pass.labels ? nullptr : pass.canvas.directImage();
        // Null when labels are queued or the canvas has no direct image; the loop below then does
        // the work.
        if (image) {
            DrawLayerIntoImage(pass, *image, *layer, *table);
            continue;
        }
        // The prefetch is only a hint and does not alter what is drawn. Its bound keeps the
        // look-ahead inside the table: with 100 records the last one is asked for at i = 83.
        for (std::size_t i = 0; i < records.size(); ++i) {
            // Each label's characters lie apart from the records: ask for them well before the
            // label is drawn, or every label waits for memory.
            if (i + kLabelsAhead < records.size())
                __builtin_prefetch(LabelOf(pass.view, records[i + kLabelsAhead]).constData());
            if (Passes(*layer, records[i])) DrawAirport(pass, records[i], layer->color, rank);
        }
    }
}
