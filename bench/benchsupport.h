#pragma once

#include <benchmark/benchmark.h>

#include <QString>
#include <map>
#include <string>

#include "data/referencetables.h"
#include "map/mapview.h"

class QImageCanvas;

// What the benchmarks of this folder share: the image size, the program folder, the palette
// and fonts of the default data, the views they draw and the way they register and report.

inline constexpr int kBenchWidth = 1920;
inline constexpr int kBenchHeight = 1080;

// SKYLOOM_PROGRAM_DIR, by default the program/ folder of the source tree.
QString BenchProgramFolder();

// In milliseconds of real time, repeated, only the aggregates reported; iterations 0 lets
// the library choose.
void RegisterBench(const char* name, void (*function)(benchmark::State&), int repetitions,
                   int iterations = 0);

// The median of the named benchmark in milliseconds, 0 when it did not run.
double MedianOf(const std::map<std::string, double>& medians, const char* name);
// x / y, 0 when y is not positive.
double RatioOf(double x, double y);

// The default data's colours and the label fonts (DejaVu Sans 7 and 8).
ColorTable BenchColors();
FontTable BenchFonts();

// The canvas's view of west..east by top..bottom (map degrees), fitted as the window does.
MapView BenchView(const QImageCanvas& canvas, float west, float top, float east, float bottom);
// The World view with the centre meridian at 75° W.
MapView BenchWorldView(const QImageCanvas& canvas);
// 85° W to 70° W, 10° N to 18° N, in high resolution.
MapView BenchCaribbeanView(const QImageCanvas& canvas);
