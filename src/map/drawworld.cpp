#include "map/drawworld.h"

#include <algorithm>
#include <optional>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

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

#if defined(__x86_64__) && defined(__GNUC__)
// What ProjectPoint gives for each point of a block of a table, four points a time with AVX2:
// the same float comparisons, the same double products and sums (no fused multiply-add), the
// same floor. The positions of points that are not inside are left undefined.
struct ProjectedBlock {
    static constexpr std::size_t kSize = 512;
    std::int32_t x[kSize];
    std::int32_t y[kSize];
    Projection kind[kSize];
};

__attribute__((target("avx2"))) void ProjectBlockAvx2(const MapView& view, const float* xs,
                                                      const float* ys, std::size_t count,
                                                      ProjectedBlock& out) {
    const __m128 separator = _mm_set1_ps(-1.0f);
    const __m128 fromLon = _mm_set1_ps(view.MapFromLon);
    const __m128 toLon = _mm_set1_ps(view.MapToLon);
    const __m128 fromLat = _mm_set1_ps(view.MapFromLat);
    const __m128 toLat = _mm_set1_ps(view.MapToLat);
    const __m256d scale = _mm256_set1_pd(double(view.MapScale));
    const __m256d offX = _mm256_set1_pd(double(view.MapOffX));
    const __m256d offY = _mm256_set1_pd(double(view.MapOffY));
    const __m256d turn = _mm256_set1_pd(360.0);
    constexpr int kFloor = _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128 x = _mm_loadu_ps(xs + i);
        const __m128 y = _mm_loadu_ps(ys + i);
        const int separators = _mm_movemask_ps(_mm_cmpeq_ps(x, separator));
        if (view.MapWraps) {
            const __m128 shifted = _mm256_cvtpd_ps(_mm256_add_pd(_mm256_cvtps_pd(x), turn));
            x = _mm_blendv_ps(x, shifted, _mm_cmplt_ps(x, fromLon));
        }
        const __m128 outside =
            _mm_or_ps(_mm_or_ps(_mm_cmplt_ps(x, fromLon), _mm_cmpgt_ps(x, toLon)),
                      _mm_or_ps(_mm_cmplt_ps(y, fromLat), _mm_cmpgt_ps(y, toLat)));
        const int outsides = _mm_movemask_ps(outside);
        const __m256d px =
            _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(scale, _mm256_cvtps_pd(x)), offX), kFloor);
        const __m256d py =
            _mm256_round_pd(_mm256_add_pd(_mm256_mul_pd(scale, _mm256_cvtps_pd(y)), offY), kFloor);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.x + i), _mm256_cvttpd_epi32(px));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.y + i), _mm256_cvttpd_epi32(py));
        for (int k = 0; k < 4; ++k) {
            out.kind[i + std::size_t(k)] = separators >> k & 1 ? Projection::Separator
                                           : outsides >> k & 1 ? Projection::Outside
                                                               : Projection::Inside;
        }
    }
    MapView local = view;
    for (; i < count; ++i) {
        out.kind[i] = ProjectPoint(local, xs[i], ys[i]);
        out.x[i] = local.ProjX;
        out.y[i] = local.ProjY;
    }
}

// TracePolyline on points projected a block at a time.
void TraceProjectedAvx2(MapView& view, const PointTable& table, QImageCanvas::ThinPen& pen) {
    ProjectedBlock block;
    bool penDown = false;
    const float* xs = table.x().data();
    const float* ys = table.y().data();
    const std::size_t count = table.size();
    for (std::size_t first = 0; first < count; first += ProjectedBlock::kSize) {
        const std::size_t n = std::min(ProjectedBlock::kSize, count - first);
        ProjectBlockAvx2(view, xs + first, ys + first, n, block);
        for (std::size_t i = 0; i < n; ++i) {
            PenStep(block.kind[i], block.x[i], block.y[i], penDown, pen);
            // The caller's view keeps the last projection, as ProjectPoint leaves it.
            if (block.kind[i] == Projection::Outside) view.ProjVisible = false;
            if (block.kind[i] != Projection::Inside) continue;
            view.ProjX = block.x[i];
            view.ProjY = block.y[i];
            view.ProjVisible = true;
        }
    }
}

#endif

// The direct path: projected four points at a time where the processor has AVX2, else built
// for processors with SSE4.1 where they are found at run time.
void TraceThinLines(MapView& view, const PointTable& table, QImageCanvas& image) {
    QImageCanvas::ThinPen pen(image);
#if defined(__x86_64__) && defined(__GNUC__)
    if (ProcessorHasAvx2()) {
        TraceProjectedAvx2(view, table, pen);
        return;
    }
#endif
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
