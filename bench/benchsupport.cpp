/*
 * Gives the benchmarks a common footing: where the data lies, how runs are repeated and reported,
 * and which colours, fonts and views are drawn. Both ready-made views go through BenchView, which
 * needs the canvas size and the requested area set before it computes the viewport. Medians are
 * looked up by the name given at registration.
 */
#include "benchsupport.h"

#include "data/maptiles.h"
#include "map/qimagecanvas.h"

QString BenchProgramFolder() {
    // An unset and an empty variable both fall back to the folder compiled in.
    const QByteArray setting = qgetenv("SKYLOOM_PROGRAM_DIR");
    return setting.isEmpty() ? QStringLiteral(SKYLOOM_DEFAULT_PROGRAM_DIR)
                             : QString::fromLocal8Bit(setting);
}

void RegisterBench(const char* name, void (*function)(benchmark::State&), int repetitions,
                   int iterations) {
    auto* registered = benchmark::RegisterBenchmark(name, function)
                           ->Unit(benchmark::kMillisecond)
                           ->Repetitions(repetitions)
                           ->ReportAggregatesOnly(true)
                           ->UseRealTime();
    if (iterations > 0) registered->Iterations(iterations);
}

double MedianOf(const std::map<std::string, double>& medians, const char* name) {
    const auto it = medians.find(name);
    return it == medians.end() ? 0.0 : it->second;
}

double RatioOf(double x, double y) { return y > 0 ? x / y : 0.0; }

ColorTable BenchColors() {
    ColorTable colors;
    const Rgb values[kColorCount] = {{14, 30, 52},    {255, 255, 255}, {255, 112, 112},
                                     {178, 206, 186}, {92, 162, 236},  {228, 150, 200},
                                     {140, 160, 186}, {255, 236, 160}, {255, 255, 255}};
    for (int i = 0; i < kColorCount; ++i) colors[i].rgb = values[i];
    return colors;
}

FontTable BenchFonts() {
    FontTable fonts;
    fonts[kFontLoRes] = FontEntry{QStringLiteral("LORES"), QStringLiteral("DejaVu Sans"), 7, {}};
    fonts[kFontHiRes] = FontEntry{QStringLiteral("HIRES"), QStringLiteral("DejaVu Sans"), 8, {}};
    return fonts;
}

MapView BenchView(const QImageCanvas& canvas, float west, float top, float east, float bottom) {
    // Built by the first call and shared by later ones.
    static const MapTiles tiles = BuildMapTiles();
    MapView view;
    ReadMapWindowSize(view, canvas.width(), canvas.height());
    SetRequestedView(view, west, top, east, bottom);
    ComputeViewport(view, tiles);
    return view;
}

MapView BenchWorldView(const QImageCanvas& canvas) {
    const WorldSpan world = WorldViewOf(-75);
    return BenchView(canvas, world.fromLon, 0, world.toLon, 180);
}

MapView BenchCaribbeanView(const QImageCanvas& canvas) {
    // Map y counts down from the north pole, so 18° N becomes 72 and is the top, 10° N becomes 80
    // and is the bottom.
    return BenchView(canvas, LonToMapX(-85), 90 - 18, LonToMapX(-70), 90 - 10);
}
