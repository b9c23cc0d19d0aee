// Time per map redraw of the busiest view made readable, on the program's default data, into
// a 1920x1080 image:
//   (j)  world view (centre meridian 75° W): coastline, all airports and the destinations
//        labelled, every flight of every service with flight numbers, aircraft symbols and
//        route airports, overlapping labels left out;
//   (j2) the same with shared legs drawn apart as well.
// The summary also counts the label boxes of (j2) that overlap one another, from the texts
// printed and the symbol strokes drawn, apart from the collision grid that placed them: it
// must be 0.

#include "declutter_bench.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <memory>

#include "benchsupport.h"
#include "data/databases.h"
#include "data/flighttable.h"
#include "data/referenceloaders.h"
#include "map/airporttable.h"
#include "map/drawnmap.h"
#include "map/drawworld.h"
#include "map/labelboxes.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

namespace {

// Times the crowded world redraw with overlapping labels left out, with and without shared legs
// drawn apart, and checks the result by counting overlaps separately. Data() loads everything
// once, and its ok flag has to be tested before Scene() builds a scene from it. The benchmark
// functions redraw straight into a QImageCanvas. For the check the same kind of scene goes through
// LabelBoxCanvas, which forwards its calls to such a canvas while collecting boxes, and
// CountOverlaps then examines those boxes. This extra draw is made only when the summary is
// printed, so the collecting adds nothing to the benchmark times.
struct DeclutterData {
    bool ok = false;
    Databases databases;
    ReferenceTables tables;
    FlightTable flights;
    std::unique_ptr<MapLayerSource> coast;
    std::unique_ptr<AirportSource> all;
    std::unique_ptr<AirportSource> destinations;
};

DeclutterData& Data() {
    // Built on the heap so that the object keeps its address when the pointer is returned; the
    // sources are made from databases it holds.
    static const std::unique_ptr<DeclutterData> data = [] {
        auto loaded = std::make_unique<DeclutterData>();
        DeclutterData& d = *loaded;
        const QString folder = BenchProgramFolder() + u'/';
        // The conditions stop at the first failure, so OpenDatabases runs only with all three
        // files present, and the flight services are read only after it succeeded. A failure
        // returns the data with ok still false.
        if (!QFileInfo::exists(DataFilePath(folder, QStringLiteral("vmadata.mdb"))) ||
            !QFileInfo::exists(DataFilePath(folder, QStringLiteral("allaprt.mdb"))) ||
            !QFileInfo::exists(MapFilePath(folder, QStringLiteral("coast.mdb"))) ||
            !OpenDatabases(d.databases, folder, false, false).ok ||
            !LoadFlightServices(d.tables, d.databases).ok)
            return loaded;
        d.flights = ReadFlightTable(*d.databases.flit);
        d.coast = std::make_unique<MapLayerSource>(*d.databases.coast);
        d.all = std::make_unique<AirportSource>(*d.databases.allaprt);
        d.destinations = std::make_unique<AirportSource>(*d.databases.dest);
        // Asking for both tables here puts their decoding outside the timed loops.
        d.all->table();
        d.destinations->table();
        // Every service is shown, whatever its loaded setting, so that all flights take part in
        // the redraw.
        for (FSrvEntry& service : d.tables.flightServices) service.show = true;
        d.ok = true;
        return loaded;
    }();
    return *data;
}

MapScene Scene(bool apart) {
    DeclutterData& d = Data();
    MapScene scene;
    scene.colors = BenchColors();
    scene.fonts = BenchFonts();
    scene.layers = LayerSwitches{false, false, false, true, true};
    scene.sources = MapSources{d.coast.get(), nullptr, nullptr};
    scene.airports = AirportSources{d.all.get(), d.destinations.get()};
    scene.criteria = DelimitationSets{DefaultDelimitation(), DefaultDelimitation()};
    scene.labels = LabelOptions{true, apart};
    scene.flights.table = &d.flights;
    scene.flights.services = d.tables.flightServices;
    scene.flights.options = FlightLayerOptions{true, true, false, true, false};
    return scene;
}

void RunDecluttered(benchmark::State& state, bool apart) {
    if (!Data().ok) {
        state.SkipWithError("no program data");
        return;
    }
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    const MapScene scene = Scene(apart);
    // The same DrawnMap is passed to every redraw, so recording what was drawn is part of the
    // measured time.
    DrawnMap drawn;
    DrawWorld(canvas, view, scene, &drawn);  // label masks made once, before timing
    for (auto _ : state) {
        DrawWorld(canvas, view, scene, &drawn);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}

void BM_DeclutteredWorldView(benchmark::State& state) { RunDecluttered(state, false); }
void BM_DeclutteredApartWorldView(benchmark::State& state) { RunDecluttered(state, true); }

// Passes every call on to the image canvas and keeps the box of every text printed (but its
// halo, printed in the background colour) and of every aircraft symbol drawn (its three
// strokes in the symbol colour, the first 3 pixels wide), each stroke with half its width
// around it.
class LabelBoxCanvas final : public Canvas {
  public:
    LabelBoxCanvas(QImageCanvas& target, Rgb symbolColor)
        : target_(target), symbolColor_(symbolColor) {}

    std::vector<LabelBox> boxes;

    void clear() override { target_.clear(); }
    void setBackColor(Rgb color) override {
        // Kept because print() has to recognise a halo by comparing the text colour with the
        // background.
        background_ = color;
        target_.setBackColor(color);
    }
    Rgb foreColor() const override { return target_.foreColor(); }
    void setForeColor(Rgb color) override { target_.setForeColor(color); }
    int lineWidth() const override { return target_.lineWidth(); }
    void setLineWidth(int pixels) override { target_.setLineWidth(pixels); }
    LineStyle lineStyle() const override { return target_.lineStyle(); }
    void setLineStyle(LineStyle style) override { target_.setLineStyle(style); }
    DrawMode drawMode() const override { return target_.drawMode(); }
    void setDrawMode(DrawMode mode) override { target_.setDrawMode(mode); }
    void setFillStyle(FillStyle style) override { target_.setFillStyle(style); }
    void setFillColor(Rgb color) override { target_.setFillColor(color); }
    float currentX() const override { return target_.currentX(); }
    float currentY() const override { return target_.currentY(); }
    void setCurrentPosition(float x, float y) override { target_.setCurrentPosition(x, y); }
    void line(float x1, float y1, float x2, float y2) override {
        // The colour is the only mark of a symbol stroke, so lines in other colours are passed on
        // without a box.
        if (target_.foreColor() == symbolColor_) addStroke(x1, y1, x2, y2);
        target_.line(x1, y1, x2, y2);
    }
    void lineTo(float x, float y) override { target_.lineTo(x, y); }
    void box(float x1, float y1, float x2, float y2) override { target_.box(x1, y1, x2, y2); }
    void circle(float x, float y, float radius) override { target_.circle(x, y, radius); }
    void print(const QString& text) override {
        if (target_.foreColor() == background_) return target_.print(text);
        // The box is taken before the text is passed on, since printing may move the current
        // position. That position is the box's top left corner.
        const QSizeF size = target_.textSize(text);
        const float x = target_.currentX();
        const float y = target_.currentY();
        boxes.push_back({x, y, x + float(size.width()), y + float(size.height())});
        target_.print(text);
    }
    void setFont(const QString& name, int size, bool bold) override {
        target_.setFont(name, size, bold);
    }
    QSizeF textSize(const QString& text) override { return target_.textSize(text); }
    float width() const override { return target_.width(); }
    float height() const override { return target_.height(); }
    void setBusyPointer(bool on) override { target_.setBusyPointer(on); }

  private:
    void addStroke(float x1, float y1, float x2, float y2) {
        // At 15 twips per pixel a stroke 2 pixels wide has half = 15: from (300, 100) to (200,
        // 160) its box is 185, 85, 315, 175. The min and max below make the direction of the
        // stroke irrelevant.
        const float half = float(target_.lineWidth() * target_.twipsPerPixel() / 2);
        const LabelBox stroke{std::min(x1, x2) - half, std::min(y1, y2) - half,
                              std::max(x1, x2) + half, std::max(y1, y2) + half};
        // A 3 pixel stroke opens a new symbol even if the one before was left incomplete, and so
        // does any stroke when none is pending. A full symbol goes: push with 2 left, merge with 1
        // left, merge with 0 left.
        if (target_.lineWidth() == 3 || strokesLeft_ == 0) {
            boxes.push_back(stroke);
            strokesLeft_ = 2;
            return;
        }
        // A box is certain to exist here because strokesLeft_ is above 0 only after a push. It is
        // the symbol's own box only as long as no text is recorded between its strokes.
        LabelBox& symbol = boxes.back();
        symbol = {std::min(symbol.left, stroke.left), std::min(symbol.top, stroke.top),
                  std::max(symbol.right, stroke.right), std::max(symbol.bottom, stroke.bottom)};
        --strokesLeft_;
    }

    QImageCanvas& target_;
    Rgb symbolColor_;
    Rgb background_;
    int strokesLeft_ = 0;
};

// Pairs of boxes that overlap, by a sweep from left to right.
long long CountOverlaps(std::vector<LabelBox> boxes) {
    std::sort(boxes.begin(), boxes.end(),
              [](const LabelBox& a, const LabelBox& b) { return a.left < b.left; });
    long long overlaps = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Once a box starts at or beyond the right edge of box i, all later ones do too, so the
        // scan can stop. With spans 0-10, 5-15 and 10-20 the first is tested against the second
        // only. Starting k at i + 1 counts each pair once.
        for (std::size_t k = i + 1; k < boxes.size() && boxes[k].left < boxes[i].right; ++k)
            overlaps += boxes[i].overlaps(boxes[k]) ? 1 : 0;
    }
    return overlaps;
}

struct Drawn {
    std::size_t labels = 0;
    long long overlaps = 0;
};

Drawn CountDrawnLabels() {
    QImageCanvas image(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(image);
    const MapScene scene = Scene(true);
    // The colour must be the one the scene draws symbols with, or no symbol would get a box.
    LabelBoxCanvas canvas(image, scene.colors[kColorAcSymb].rgb);
    DrawWorld(canvas, view, scene);
    return Drawn{canvas.boxes.size(), CountOverlaps(canvas.boxes)};
}

const bool registered = [] {
    RegisterBench("BM_DeclutteredWorldView", BM_DeclutteredWorldView, 15);
    RegisterBench("BM_DeclutteredApartWorldView", BM_DeclutteredApartWorldView, 15);
    return true;
}();

}  // namespace

void PrintDeclutterBenchSummary(const std::map<std::string, double>& medians) {
    if (!Data().ok) {
        std::printf(
            "\nDeclutter benchmarks skipped: no vmadata.mdb, allaprt.mdb and coast.mdb in %s\n",
            qPrintable(BenchProgramFolder()));
        return;
    }
    // A benchmark that did not run has a median of 0 here, while the overlap count below is made
    // either way.
    const double j = MedianOf(medians, "BM_DeclutteredWorldView");
    const double j2 = MedianOf(medians, "BM_DeclutteredApartWorldView");
    const Drawn drawn = CountDrawnLabels();
    std::printf("\nMedian time per decluttered redraw, 1920x1080:\n");
    std::printf(
        "  (j) world view, all airports and all flights labelled   %8.2f ms  (goal <= 16)\n", j);
    std::printf("  (j2) (j) with shared legs drawn apart                   %8.2f ms\n", j2);
    std::printf("  (j2) drew %zu labels and aircraft symbols\n", drawn.labels);
    std::printf("declutter overlaps: %lld\n", drawn.overlaps);
}
