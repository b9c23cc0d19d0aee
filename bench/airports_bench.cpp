// Time per map redraw with the airport layers, on the program's default data, into a
// 1920x1080 image:
//   (e) world view (centre meridian 75° W): coastline and all airports with their labels, no
//       criteria on, the program's redraw;
//   (f) the Caribbean close-up of (b) in high resolution: coastlines, rivers, boundaries, all
//       airports and the destinations, labelled, the program's redraw;
//   (g) the literal path for (e): the coastline by the program's redraw, then one SQLite step
//       and its field reads per airport, one QPainter::drawEllipse and drawText per airport;
//   (e) and (f) again with "Hide overlapping labels" on.
// Before timing, the one decoding of the airport table is timed, the first redraw of (e) on
// fresh canvases (which meet every label text and glyph for the first time) five times, and
// the program's image is compared with the literal one.

#include "airports_bench.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "data/recordset.h"
#include "map/airporttable.h"
#include "map/drawworld.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

namespace {

// Times map redraws with the airport layers along two paths: the program's DrawWorld, and a
// baseline that steps an SQLite query and paints each airport with QPainter. Both rely on Data(),
// which opens the databases and decodes the airport tables once and keeps them for the whole run;
// its ok flag has to be checked before anything is drawn from it. Scene() turns that shared data
// into the input of DrawWorld, and its flags make the difference between the benchmarks. The
// summary adds figures it measures itself: first-redraw times and a pixel comparison of the two
// paths.
struct AirportData {
    bool ok = false;
    QString allaprtPath;
    // Members are destroyed in reverse order, so the sources go first, then the recordsets, then
    // the databases they were built from. Keep that order when adding one.
    std::unique_ptr<Database> coast, river, ibound, allaprt, vmadata;
    std::unique_ptr<Recordset> allaprtRecords, destRecords;
    std::unique_ptr<MapLayerSource> coastSource, riverSource, iboundSource;
    std::unique_ptr<AirportSource> all, destinations;
    double decodeMs = 0;
};

std::unique_ptr<Database> OpenIfThere(const QString& path) {
    return QFileInfo::exists(path) ? Database::open(path) : nullptr;
}

// Opened on first use; the airport table is decoded once, as the program does.
AirportData& Data() {
    static AirportData data = [] {
        AirportData d;
        const QString folder = BenchProgramFolder();
        d.coast = OpenIfThere(folder + QStringLiteral("/app_map/coast.mdb"));
        d.allaprtPath = folder + QStringLiteral("/app_data/allaprt.mdb");
        d.allaprt = OpenIfThere(d.allaprtPath);
        d.vmadata = OpenIfThere(folder + QStringLiteral("/app_data/vmadata.mdb"));
        // These three files are required: if one is absent, the data goes back with ok false and
        // no source made.
        if (!d.coast || !d.allaprt || !d.vmadata) return d;
        // Rivers and boundaries are optional. If a file is absent its source stays null, and
        // Scene() hands that null on.
        d.river = OpenIfThere(folder + QStringLiteral("/app_map/river.mdb"));
        d.ibound = OpenIfThere(folder + QStringLiteral("/app_map/ibound.mdb"));
        d.coastSource = std::make_unique<MapLayerSource>(*d.coast);
        if (d.river) d.riverSource = std::make_unique<MapLayerSource>(*d.river);
        if (d.ibound) d.iboundSource = std::make_unique<MapLayerSource>(*d.ibound);
        d.allaprtRecords = d.allaprt->openRecordset(QStringLiteral("allaprt"));
        d.allaprtRecords->setIndex(QStringLiteral("aprt"));
        d.destRecords = d.vmadata->openRecordset(QStringLiteral("dest"));
        d.destRecords->setIndex(QStringLiteral("aprt"));
        d.all = std::make_unique<AirportSource>(*d.allaprtRecords);
        d.destinations = std::make_unique<AirportSource>(*d.destRecords);
        // The timer covers only the table() call for all airports; opening the files and decoding
        // the destinations stay outside. Nanoseconds over 1e6 give milliseconds, so 12,500,000 ns
        // becomes 12.5.
        QElapsedTimer timer;
        timer.start();
        d.all->table();
        d.decodeMs = timer.nsecsElapsed() / 1e6;
        d.destinations->table();
        d.ok = true;
        return d;
    }();
    return data;
}

MapScene Scene(bool closeUp, bool hideLabels, bool airports) {
    AirportData& d = Data();
    MapScene scene;
    scene.colors = BenchColors();
    scene.fonts = BenchFonts();
    // closeUp switches on the second and third layers and, together with airports, the fifth; the
    // world view with airports has only the fourth. With both flags false no airport layer is on,
    // which gives the literal path its base picture.
    scene.layers = LayerSwitches{false, closeUp, closeUp, airports, airports && closeUp};
    scene.sources = MapSources{d.coastSource.get(), d.riverSource.get(), d.iboundSource.get()};
    scene.airports = AirportSources{d.all.get(), d.destinations.get()};
    scene.criteria = DelimitationSets{DefaultDelimitation(), DefaultDelimitation()};
    scene.labels.hideOverlapping = hideLabels;
    return scene;
}

void RunProgramRedraw(benchmark::State& state, bool closeUp, bool hideLabels) {
    if (!Data().ok) {
        state.SkipWithError("no program data");
        return;
    }
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = closeUp ? BenchCaribbeanView(canvas) : BenchWorldView(canvas);
    const MapScene scene = Scene(closeUp, hideLabels, true);
    DrawWorld(canvas, view, scene);  // tables read and label masks made once, before timing
    for (auto _ : state) {
        DrawWorld(canvas, view, scene);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

void BM_AirportsWorldView(benchmark::State& state) { RunProgramRedraw(state, false, false); }
void BM_AirportsCaribbeanCloseUp(benchmark::State& state) { RunProgramRedraw(state, true, false); }
void BM_AirportsWorldViewHideLabels(benchmark::State& state) {
    RunProgramRedraw(state, false, true);
}
void BM_AirportsCaribbeanHideLabels(benchmark::State& state) {
    RunProgramRedraw(state, true, true);
}

// The literal airport layer: step the table in index order, read the four criteria fields,
// test them (none is on), read the display fields, project, one ellipse and one text.
long long LiteralAirports(QImage& image, MapView& view, sqlite3_stmt* statement, Rgb color) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(9);  // 7 points at 96 dpi
    painter.setFont(font);
    const QColor qcolor(color.red, color.green, color.blue);
    // drawText places text by its baseline while the label position is its top edge, so the ascent
    // is added to y below.
    const int ascent = painter.fontMetrics().ascent();
    const DelimitationSet criteria = DefaultDelimitation();
    long long drawn = 0;
    // The statement is shared by all iterations, and the one before has stepped it to its end; the
    // reset starts it again at the first row.
    sqlite3_reset(statement);
    while (sqlite3_step(statement) == SQLITE_ROW) {
        // Column numbers here and below follow the SELECT list in LiteralStatement, 0 to 8, so
        // both must change together. fromUtf8 copies the text, which SQLite keeps valid only until
        // the next step.
        AirportCriteriaFields fields{
            sqlite3_column_int(statement, 0), sqlite3_column_int(statement, 1),
            sqlite3_column_int(statement, 2),
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 3)))};
        if (!AirportPassesDelimitation(criteria, fields)) continue;
        const QString code =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 4)));
        const QString name =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 5)));
        const QString city =
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 6)));
        const float x = float(sqlite3_column_double(statement, 7));
        const float y = float(sqlite3_column_double(statement, 8));
        // ProjectPoint leaves its result in view.ProjX and view.ProjY, so they must be read before
        // the next call. Airports outside the view are skipped and not counted.
        if (ProjectPoint(view, x, y) != Projection::Inside) continue;
        // Projected positions are divided by 15 to get pixels: ProjX 3000 gives column 200, and
        // the label, 50 units further on, starts at 3050 / 15 = 203.
        const QPoint centre(view.ProjX / 15, view.ProjY / 15);
        painter.setPen(qcolor);
        painter.setBrush(qcolor);
        painter.drawEllipse(centre, 1, 1);
        painter.setBrush(Qt::NoBrush);
        painter.drawText(QPoint((view.ProjX + 50) / 15, (view.ProjY + 50) / 15 + ascent),
                         AirportLabelText(code, name, city, view.HiResMode));
        ++drawn;
    }
    return drawn;
}

// Owns one read-only connection and its prepared query. The benchmark builds it before the loop,
// so opening the file and preparing the query are not part of the measured time.
struct LiteralStatement {
    sqlite3* handle = nullptr;
    sqlite3_stmt* statement = nullptr;
    explicit LiteralStatement(const QString& path) {
        sqlite3_open_v2(path.toUtf8().constData(), &handle, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_prepare_v2(handle,
                           "SELECT AP_Elev, AP_RwyNr, AP_RwyMaxL, AP_ILS, AP, AP_Name, AP_City,"
                           " AP_Lon, AP_Lat FROM allaprt ORDER BY AP",
                           -1, &statement, nullptr);
    }
    ~LiteralStatement() {
        // The statement goes first, because sqlite3_close refuses to close a connection that still
        // has unfinalized statements.
        sqlite3_finalize(statement);
        sqlite3_close(handle);
    }
};

void BM_LiteralAirportsWorldView(benchmark::State& state) {
    if (!Data().ok) {
        state.SkipWithError("no program data");
        return;
    }
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    const MapScene base = Scene(false, false, false);
    LiteralStatement literal(Data().allaprtPath);
    long long drawn = 0;
    for (auto _ : state) {
        // The base scene is redrawn in each iteration, so the time includes the coastline as in
        // the program's own redraw, and the airports are painted over it.
        DrawWorld(canvas, view, base);
        // The cast lets QPainter work directly in the canvas's own pixels, without a copy of the
        // image inside the timed loop.
        QImage& image = const_cast<QImage&>(canvas.image());
        drawn = LiteralAirports(image, view, literal.statement, base.colors[kColorApAll].rgb);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["airports"] = double(drawn);
}

struct Once {
    double firstRedrawMs = 0;
    long long differing = 0;
    long long differingByMoreThanOne = 0;
    std::size_t airports = 0;
};

// The median first redraw of (e) on a fresh canvas.
double FirstRedrawMs() {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
        MapView view = BenchWorldView(canvas);
        // The canvas and view exist before the clock starts, so only building the scene and
        // drawing it are measured. The tables are already decoded, since the summary checks Data()
        // first.
        QElapsedTimer timer;
        timer.start();
        DrawWorld(canvas, view, Scene(false, false, true));
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    // Five sorted times make index 5 / 2 = 2 the middle one: 30, 28, 41, 29, 33 sorts to 28, 29,
    // 30, 33, 41 and returns 30.
    return times[times.size() / 2];
}

// The first redraw of a fresh canvas, and the program's image against the literal one.
Once MeasureOnce() {
    Once once;
    once.firstRedrawMs = FirstRedrawMs();
    once.airports = Data().all->table().size();
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    DrawWorld(canvas, view, Scene(false, false, true));

    // The view made for the first canvas also serves this one: both have the same size, and the
    // projections must agree for a comparison pixel by pixel.
    QImageCanvas literalCanvas(QSize(kBenchWidth, kBenchHeight));
    const MapScene base = Scene(false, false, false);
    DrawWorld(literalCanvas, view, base);
    LiteralStatement literal(Data().allaprtPath);
    QImage& image = const_cast<QImage&>(literalCanvas.image());
    LiteralAirports(image, view, literal.statement, base.colors[kColorApAll].rgb);
    const QImage& program = canvas.image();
    for (int y = 0; y < kBenchHeight; ++y) {
        for (int x = 0; x < kBenchWidth; ++x) {
            const QRgb a = program.pixel(x, y);
            const QRgb b = image.pixel(x, y);
            // The whole pixel is compared here, alpha included, but the test below looks at the
            // colour channels alone. Red 200 against 201 counts only as differing; 200 against 202
            // counts in both.
            if (a == b) continue;
            ++once.differing;
            if (std::abs(qRed(a) - qRed(b)) > 1 || std::abs(qGreen(a) - qGreen(b)) > 1 ||
                std::abs(qBlue(a) - qBlue(b)) > 1)
                ++once.differingByMoreThanOne;
        }
    }
    return once;
}

// Initialising this constant runs the registration before main. The names must match those looked
// up in the summary, since MedianOf gives 0 for a benchmark that did not run. The literal path
// gets 7 repetitions instead of 15.
const bool registered = [] {
    RegisterBench("BM_AirportsWorldView", BM_AirportsWorldView, 15);
    RegisterBench("BM_AirportsCaribbeanCloseUp", BM_AirportsCaribbeanCloseUp, 15);
    RegisterBench("BM_LiteralAirportsWorldView", BM_LiteralAirportsWorldView, 7);
    RegisterBench("BM_AirportsWorldViewHideLabels", BM_AirportsWorldViewHideLabels, 15);
    RegisterBench("BM_AirportsCaribbeanHideLabels", BM_AirportsCaribbeanHideLabels, 15);
    return true;
}();

}  // namespace

void PrintAirportBenchSummary(const std::map<std::string, double>& medians) {
    if (!Data().ok) {
        std::printf("\nAirport benchmarks skipped: no allaprt.mdb and vmadata.mdb in %s\n",
                    qPrintable(BenchProgramFolder()));
        return;
    }
    const double e = MedianOf(medians, "BM_AirportsWorldView");
    const double f = MedianOf(medians, "BM_AirportsCaribbeanCloseUp");
    const double g = MedianOf(medians, "BM_LiteralAirportsWorldView");
    const double eh = MedianOf(medians, "BM_AirportsWorldViewHideLabels");
    const double fh = MedianOf(medians, "BM_AirportsCaribbeanHideLabels");
    const Once once = MeasureOnce();
    std::printf("\nMedian time per redraw with airports, 1920x1080:\n");
    std::printf("  (e) world view, coastline and %zu airports     %8.2f ms  (goal <= 20)\n",
                once.airports, e);
    std::printf("  (f) Caribbean close-up, all layers, labelled    %8.2f ms  (goal <= 10)\n", f);
    std::printf("  (g) literal airports over (e)'s coastline       %8.2f ms\n", g);
    // The signed figure is the added cost of hiding labels: medians of 10 and 12.5 ms print as
    // +2.50.
    std::printf("  (e) with hide overlapping labels                %8.2f ms  (%+.2f ms)\n", eh,
                eh - e);
    std::printf("  (f) with hide overlapping labels                %8.2f ms  (%+.2f ms)\n", fh,
                fh - f);
    std::printf(
        "  once per run: decoding allaprt %.1f ms; first world redraw %.1f ms"
        " (median of 5 fresh canvases)\n",
        Data().decodeMs, once.firstRedrawMs);
    std::printf("  labels cold/warm: %.2f (first redraw / (e); goal at most 2.5)\n",
                RatioOf(once.firstRedrawMs, e));
    // If (e) did not run its median is 0, and the ratio prints 0.0 instead of dividing by it.
    std::printf("Ratio (g)/(e) = %.1f (goal at least 5)\n", e > 0 ? g / e : 0.0);
    std::printf(
        "Program against literal image: %lld pixels differ, %lld by more than one step"
        " of a colour channel\n",
        once.differing, once.differingByMoreThanOne);
}
