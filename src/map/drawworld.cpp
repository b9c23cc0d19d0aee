#include "map/drawworld.h"

#include <optional>

#include "map/airportlayer.h"
#include "map/airporttable.h"
#include "map/canvas.h"
#include "map/cpuclones.h"
#include "map/drawnmap.h"
#include "map/flightlegend.h"
#include "map/labelqueue.h"
#include "map/qimagecanvas.h"

namespace {

// Segments through the canvas interface, one call per point.
struct CanvasPen {
    Canvas& canvas;
    void moveTo(std::int32_t x, std::int32_t y) { canvas.setCurrentPosition(float(x), float(y)); }
    void lineTo(std::int32_t x, std::int32_t y) { canvas.lineTo(float(x), float(y)); }
};

// The busy pointer for the length of a redraw, taken away on every way out.
class BusyPointer {
  public:
    explicit BusyPointer(Canvas& canvas) : canvas_(canvas) { canvas_.setBusyPointer(true); }
    ~BusyPointer() { canvas_.setBusyPointer(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    Canvas& canvas_;
};

void DrawCentreMark(Canvas& canvas, MapView& view, Rgb color) {
    constexpr float kArm = 60;
    canvas.setForeColor(color);
    view.ProjX = view.MapWidth / 2;
    view.ProjY = view.MapHeight / 2;
    const float x = float(view.ProjX);
    const float y = float(view.ProjY);
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.circle(x, y, kArm);
    canvas.line(x, y, x + kArm, y);
    canvas.line(x, y, x, y + kArm);
    canvas.line(x, y, x - kArm, y);
    canvas.line(x, y, x, y - kArm);
}

// Big enough to stand out around a destination's dot and its label's start.
void DrawPlaceRing(Canvas& canvas, MapView& view, const MapPoint& place, Rgb color) {
    constexpr float kRadius = 180;
    if (ProjectPoint(view, float(place.x), float(place.y)) != Projection::Inside) return;
    canvas.setDrawMode(DrawMode::Copy);
    canvas.setLineStyle(LineStyle::Solid);
    canvas.setLineWidth(2);
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.setForeColor(color);
    canvas.circle(float(view.ProjX), float(view.ProjY), kRadius);
    canvas.setLineWidth(1);
}

// A database that is absent, or a table that is missing or unreadable, leaves its part of
// the map empty without a word: the tiles and the optional databases may be absent.
void DrawLineLayer(Canvas& canvas, MapView& view, MapLayerSource* source, const QStringList& tables,
                   Rgb color) {
    if (!source) return;
    for (const QString& name : tables) {
        if (const PointTable* points = source->table(name)) {
            DrawPolylineLayer(canvas, view, *points, color);
        }
    }
}

// The destinations' labels are ordered by the airline's flights through them.
FlightsThrough FlightsThroughOf(const MapScene& scene) {
    if (!scene.flights.table || !scene.airports.destinations) return {};
    return CountFlightsThrough(*scene.flights.table, scene.airports.destinations->table());
}

// The direct path, also built for processors with SSE4.1 where they are found at run time.
void TraceThinLines(MapView& view, const PointTable& table, QImageCanvas& image) {
    QImageCanvas::ThinPen pen(image);
    RunWithSse41<TracePolyline<QImageCanvas::ThinPen>>(view, table, pen);
}

}  // namespace

QStringList LayerTableNames(const MapView& view) {
    if (!view.HiResMode) return {QStringLiteral("wcl")};
    QStringList names;
    for (const QString& code : view.DetailTiles) names << QStringLiteral("wdb2") + code;
    return names;
}

void DrawPolylineLayer(Canvas& canvas, MapView& view, const PointTable& table, Rgb color) {
    canvas.setForeColor(color);
    // The image canvas sets the same pixels as the calls below, without a call per point.
    if (QImageCanvas* image = canvas.directImage(); image && image->drawsThinLinesDirectly()) {
        TraceThinLines(view, table, *image);
        return;
    }
    CanvasPen pen{canvas};
    TracePolyline(view, table, pen);
}

void DrawWorld(Canvas& canvas, MapView& view, const MapScene& scene, DrawnMap* drawn) {
    if (view.MapWidth < 1 || view.MapHeight < 1) return;
    if (drawn) drawn->clear();
    BusyPointer busy(canvas);
    const ColorTable& colors = scene.colors;
    canvas.clear();
    canvas.setBackColor(colors[kColorMapBg].rgb);
    canvas.setLineWidth(1);
    canvas.setLineStyle(LineStyle::Solid);
    canvas.setDrawMode(DrawMode::Copy);
    const FontEntry& font = MapFont(view, scene.fonts);
    canvas.setFont(font.name, font.size, false);

    const LayerSwitches& layers = scene.layers;
    if (layers.centreMark) DrawCentreMark(canvas, view, colors[kColorCentre].rgb);

    const QStringList tables = LayerTableNames(view);
    DrawLineLayer(canvas, view, scene.sources.coast, tables, colors[kColorCoast].rgb);
    if (view.HiResMode) {
        if (layers.rivers)
            DrawLineLayer(canvas, view, scene.sources.river, tables, colors[kColorRiver].rgb);
        if (layers.boundaries) {
            DrawLineLayer(canvas, view, scene.sources.ibound, tables, colors[kColorIBound].rgb);
        }
    }

    std::optional<LabelQueue> labels;
    FlightsThrough flightsThrough;
    if (scene.labels.hideOverlapping) {
        labels.emplace();
        flightsThrough = FlightsThroughOf(scene);
    }
    AirportPass pass{canvas, view, labels ? &*labels : nullptr, drawn, &flightsThrough};
    DrawAirportLayers(pass,
                      AirportLayer{layers.allAirports, scene.airports.all,
                                   &scene.criteria.DeliAprtCriteria, colors[kColorApAll].rgb},
                      AirportLayer{layers.destinations, scene.airports.destinations,
                                   &scene.criteria.DeliDestCriteria, colors[kColorApDest].rgb});
    const std::vector<FlightLegendRow> legend = DrawFlightLayer(
        pass, scene.flights, scene.airports.destinations, colors, scene.labels.sharedLegsApart);
    if (labels) labels->drawAll(canvas, view, colors[kColorMapBg].rgb);
    if (scene.flights.options.showLegend) {
        DrawFlightLegend(canvas, view, legend,
                         FlightLegendColors{colors[kColorMapBg].rgb, colors[kColorCoast].rgb});
    }
    if (scene.ring) DrawPlaceRing(canvas, view, *scene.ring, colors[kColorZoom].rgb);
}
