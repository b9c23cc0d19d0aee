#pragma once

#include <QString>
#include <map>
#include <string>

// The output benchmarks of output_bench.cpp: the whole export command (start-up steps, drawing,
// encoding, writing) of the world view with every flight, as PNG, PDF and SVG, and the 8K
// poster at scale 4; the files' sizes are kept for the summary.

// Registers them for the program folder (with app_map/ and app_data/).
void RegisterOutputBenchmarks(const QString& programFolder);

// Prints their medians (milliseconds, by benchmark name), the file sizes against the goals
// (PDF <= 5 MB, SVG <= 15 MB) and the ratios to the PNG.
void PrintOutputBenchSummary(const std::map<std::string, double>& medians);
