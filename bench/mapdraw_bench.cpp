// Time per map redraw on the program's default data, into a 1920x1080 image:
//   (a) world view (centre meridian 75° W): coastline and centre mark, the program's redraw;
//   (b) a high-resolution close-up over the Caribbean (15 by 8 degrees) with coastlines,
//       rivers and boundaries, the program's redraw;
//   (c) the floor: the points of (a) stepped and projected from memory, nothing drawn;
//   (d) the literal path for (a): every point read from the store on each redraw and one
//       QPainter::drawLine per segment.
// (d2) is (d) for the close-up of (b), for comparison. Each is run with repetitions; the
// medians and their ratios are printed at the end, followed by those of startup_bench.cpp,
// airports_bench.cpp, flightlayer_bench.cpp and declutter_bench.cpp.
//
// The program folder is SKYLOOM_PROGRAM_DIR, by default the program/ folder of the source tree.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "airports_bench.h"
#include "benchsupport.h"
#include "data/recordset.h"
#include "declutter_bench.h"
#include "flightlayer_bench.h"
#include "map/cpuclones.h"
#include "map/drawworld.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"
#include "network_bench.h"
#include "output_bench.h"
#include "startup_bench.h"

namespace {

struct Data {
    std::unique_ptr<Database> coast;
    std::unique_ptr<Database> river;
    std::unique_ptr<Database> ibound;
    std::unique_ptr<MapLayerSource> coastSource;
    std::unique_ptr<MapLayerSource> riverSource;
    std::unique_ptr<MapLayerSource> iboundSource;
    ColorTable colors;
};

Data* gData = nullptr;

// The base layers of (a) or (b): centre mark in the world view, all line layers in close-up.
MapScene BaseScene(bool closeUp) {
    MapScene scene;
    scene.colors = gData->colors;
    scene.layers = LayerSwitches{!closeUp, closeUp, closeUp, false, false};
    scene.sources =
        MapSources{gData->coastSource.get(), gData->riverSource.get(), gData->iboundSource.get()};
    return scene;
}

struct Counts {
    long long points = 0;
    long long segments = 0;
};

void RunProgramRedraw(benchmark::State& state, bool closeUp) {
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = closeUp ? BenchCaribbeanView(canvas) : BenchWorldView(canvas);
    const MapScene scene = BaseScene(closeUp);
    DrawWorld(canvas, view, scene);  // tables read once, before timing
    for (auto _ : state) {
        DrawWorld(canvas, view, scene);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.SetLabel(closeUp
                       ? QStringLiteral("tiles %1").arg(view.DetailTiles.join(u',')).toStdString()
                       : std::string("wcl"));
}

void BM_WorldView(benchmark::State& state) { RunProgramRedraw(state, false); }
void BM_CaribbeanCloseUp(benchmark::State& state) { RunProgramRedraw(state, true); }

// A pen that only counts, so the stepping and projection cannot be left out.
struct CountingPen {
    Counts counts;
    std::int64_t sum = 0;
    void moveTo(std::int32_t x, std::int32_t y) { sum += x ^ y; }
    void lineTo(std::int32_t x, std::int32_t y) {
        sum += x + y;
        ++counts.segments;
    }
};

// Built like the program's direct path (see drawworld.cpp), so the floor is comparable.
void TraceCounting(MapView& view, const PointTable& table, CountingPen& pen) {
    RunWithSse41<TracePolyline<CountingPen>>(view, table, pen);
}

void BM_FloorProjectOnly(benchmark::State& state) {
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    const PointTable* table = gData->coastSource->table(QStringLiteral("wcl"));
    long long segments = 0;
    for (auto _ : state) {
        CountingPen pen;
        TraceCounting(view, *table, pen);
        benchmark::DoNotOptimize(pen.sum);
        segments = pen.counts.segments;
    }
    state.counters["points"] = double(table->size());
    state.counters["segments"] = double(segments);
}

// The literal redraw: step the store's records, decode, project, one drawLine per segment.
Counts LiteralLayer(QPainter& painter, MapView& view, Database& database, const QString& name,
                    Rgb color) {
    Counts counts;
    std::unique_ptr<Recordset> records;
    try {
        records = database.openRecordset(name);
    } catch (const DataError&) {
        return counts;
    }
    painter.setPen(QPen(QColor(color.red, color.green, color.blue), 1));
    const QString lon = QStringLiteral("Lon");
    const QString lat = QStringLiteral("Lat");
    bool newLine = false;
    bool lastShown = false;
    QPointF current;
    const double twipsPerPixel = 15;
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        const float x = DecodeMapDegrees(records->field(lon).toInt32());
        const float y = DecodeMapDegrees(records->field(lat).toInt32());
        ++counts.points;
        const Projection outcome = ProjectPoint(view, x, y);
        if (outcome == Projection::Separator) {
            newLine = true;
        } else if (outcome == Projection::Inside) {
            const QPointF point(std::floor(view.ProjX / twipsPerPixel),
                                std::floor(view.ProjY / twipsPerPixel));
            if (!newLine && lastShown) {
                painter.drawLine(current, point);
                ++counts.segments;
            }
            current = point;
            lastShown = true;
            newLine = false;
        } else if (!newLine) {
            lastShown = false;
        }
    }
    return counts;
}

Counts DrawLiteral(QImage& image, MapView& view, bool closeUp) {
    const ColorTable& colors = gData->colors;
    const QStringList tables = LayerTableNames(view);
    Counts counts;
    const Rgb bg = colors[kColorMapBg].rgb;
    image.fill(QColor(bg.red, bg.green, bg.blue));
    QPainter painter(&image);
    if (!closeUp) {
        const Rgb c = colors[kColorCentre].rgb;
        painter.setPen(QPen(QColor(c.red, c.green, c.blue), 1));
        const QPoint centre(view.MapWidth / 2 / 15, view.MapHeight / 2 / 15);
        painter.drawEllipse(centre, 4, 4);
        painter.drawLine(centre, centre + QPoint(4, 0));
        painter.drawLine(centre, centre + QPoint(0, 4));
        painter.drawLine(centre, centre - QPoint(4, 0));
        painter.drawLine(centre, centre - QPoint(0, 4));
    }
    const auto layer = [&](Database* database, Rgb color) {
        if (!database) return;
        for (const QString& name : tables) {
            const Counts c = LiteralLayer(painter, view, *database, name, color);
            counts.points += c.points;
            counts.segments += c.segments;
        }
    };
    layer(gData->coast.get(), colors[kColorCoast].rgb);
    if (closeUp) {
        layer(gData->river.get(), colors[kColorRiver].rgb);
        layer(gData->ibound.get(), colors[kColorIBound].rgb);
    }
    return counts;
}

void RunLiteral(benchmark::State& state, bool closeUp) {
    QImageCanvas sizing(QSize(kBenchWidth, kBenchHeight));
    MapView view = closeUp ? BenchCaribbeanView(sizing) : BenchWorldView(sizing);
    QImage image(kBenchWidth, kBenchHeight, QImage::Format_RGB32);
    Counts counts;
    for (auto _ : state) {
        counts = DrawLiteral(image, view, closeUp);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["points"] = double(counts.points);
    state.counters["segments"] = double(counts.segments);
}

// Pixels of one image that are not the other's colour at the same place or a neighbour.
long long PixelsWithoutNeighbour(const QImage& from, const QImage& in, QRgb background) {
    long long missing = 0;
    for (int y = 0; y < from.height(); ++y) {
        for (int x = 0; x < from.width(); ++x) {
            const QRgb p = from.pixel(x, y);
            if (p == background) continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx) {
                    const int xx = x + dx, yy = y + dy;
                    found = xx >= 0 && yy >= 0 && xx < in.width() && yy < in.height() &&
                            in.pixel(xx, yy) == p;
                }
            }
            missing += found ? 0 : 1;
        }
    }
    return missing;
}

// The program's redraw and the literal one draw the same segments; their pixels may differ
// only by the rounding of the line rasteriser, one pixel sideways.
void CompareWithLiteral(bool closeUp) {
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = closeUp ? BenchCaribbeanView(canvas) : BenchWorldView(canvas);
    DrawWorld(canvas, view, BaseScene(closeUp));
    QImage literal(kBenchWidth, kBenchHeight, QImage::Format_RGB32);
    DrawLiteral(literal, view, closeUp);
    const QImage& program = canvas.image();
    long long differing = 0;
    for (int y = 0; y < kBenchHeight; ++y) {
        for (int x = 0; x < kBenchWidth; ++x)
            differing += program.pixel(x, y) != literal.pixel(x, y);
    }
    const Rgb bg = gData->colors[kColorMapBg].rgb;
    const QRgb background = qRgb(bg.red, bg.green, bg.blue);
    std::printf(
        "%s: %lld pixels differ from the literal path; without a same-coloured neighbour"
        " there: %lld of the program's, %lld of the literal path's\n",
        closeUp ? "close-up" : "world view", differing,
        PixelsWithoutNeighbour(program, literal, background),
        PixelsWithoutNeighbour(literal, program, background));
}

void BM_LiteralWorldView(benchmark::State& state) { RunLiteral(state, false); }
void BM_LiteralCaribbeanCloseUp(benchmark::State& state) { RunLiteral(state, true); }

// Keeps the median time of each benchmark for the ratios.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medians;  // milliseconds

    void ReportRuns(const std::vector<Run>& reports) override {
        for (const Run& run : reports) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                medians[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / unitsPerMillisecond(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(reports);
    }

  private:
    static double unitsPerMillisecond(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1;
            case benchmark::kSecond:
                return 1e-3;
        }
        return 1;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const QString folder = BenchProgramFolder();
    const QString coastPath = folder + QStringLiteral("/app_map/coast.mdb");
    if (!QFileInfo::exists(coastPath)) {
        std::printf(
            "skyloom_bench: skipped, no map data at %s (set SKYLOOM_PROGRAM_DIR to a "
            "program folder with app_map/coast.mdb)\n",
            qPrintable(coastPath));
        return 0;
    }

    Data data;
    data.colors = BenchColors();
    data.coast = Database::open(coastPath);
    const auto openOptional = [&](const char* file) -> std::unique_ptr<Database> {
        const QString path = folder + QStringLiteral("/app_map/") + QLatin1String(file);
        return QFileInfo::exists(path) ? Database::open(path) : nullptr;
    };
    data.river = openOptional("river.mdb");
    data.ibound = openOptional("ibound.mdb");
    data.coastSource = std::make_unique<MapLayerSource>(*data.coast);
    if (data.river) data.riverSource = std::make_unique<MapLayerSource>(*data.river);
    if (data.ibound) data.iboundSource = std::make_unique<MapLayerSource>(*data.ibound);
    gData = &data;

    // The one read of the stored points per run, before any redraw is timed.
    QElapsedTimer firstRead;
    firstRead.start();
    const PointTable* world = data.coastSource->table(QStringLiteral("wcl"));
    const double firstReadMs = firstRead.nsecsElapsed() / 1e6;
    if (!world) {
        std::printf("skyloom_bench: skipped, %s has no table wcl\n", qPrintable(coastPath));
        return 0;
    }

    CompareWithLiteral(false);
    CompareWithLiteral(true);

    RegisterBench("BM_WorldView", BM_WorldView, 15);
    RegisterBench("BM_CaribbeanCloseUp", BM_CaribbeanCloseUp, 15);
    RegisterBench("BM_FloorProjectOnly", BM_FloorProjectOnly, 15);
    RegisterBench("BM_LiteralWorldView", BM_LiteralWorldView, 7);
    RegisterBench("BM_LiteralCaribbeanCloseUp", BM_LiteralCaribbeanCloseUp, 7);
    RegisterStartupBenchmarks(folder);
    RegisterOutputBenchmarks(folder);

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& m = reporter.medians;
    const double a = MedianOf(m, "BM_WorldView");
    const double b = MedianOf(m, "BM_CaribbeanCloseUp");
    const double c = MedianOf(m, "BM_FloorProjectOnly");
    const double d = MedianOf(m, "BM_LiteralWorldView");
    const double e = MedianOf(m, "BM_LiteralCaribbeanCloseUp");
    std::printf("\nMedian time per redraw, 1920x1080:\n");
    std::printf("  (a) world view, coastline and centre mark   %8.2f ms  (goal <= 10)\n", a);
    std::printf("  (b) Caribbean close-up, all line layers     %8.2f ms  (goal <= 8)\n", b);
    std::printf("  (c) floor: project (a)'s points, no drawing %8.2f ms\n", c);
    std::printf("  (d) literal path for (a)                    %8.2f ms\n", d);
    std::printf("  (d2) literal path for (b)                   %8.2f ms\n", e);
    std::printf("  first read of wcl (%zu records) from the store, once per run: %.1f ms\n",
                world->size(), firstReadMs);
    std::printf(
        "Ratios: (a)/(c) = %.2f   (a)/(d) = %.3f (%.1f times faster)   (b)/(d) = %.3f"
        "   (b)/(d2) = %.3f\n",
        RatioOf(a, c), RatioOf(a, d), RatioOf(d, a), RatioOf(b, d), RatioOf(b, e));
    PrintStartupSummary(m);
    PrintAirportBenchSummary(m);
    PrintFlightLayerBenchSummary(m);
    PrintDeclutterBenchSummary(m);
    PrintNetworkBenchSummary(m);
    PrintOutputBenchSummary(m);
    return 0;
}
