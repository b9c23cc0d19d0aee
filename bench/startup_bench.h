#pragma once

#include <QString>
#include <map>
#include <string>

// The start-up benchmarks of startup_bench.cpp: the first read of the world table, the first
// redraw of a close-up whose tiles were not read yet, and the PNG encoding of a world map,
// each by today's way and by the way it was done before, measured in the same run.

// Registers them for the program folder (with app_map/ and app_data/).
void RegisterStartupBenchmarks(const QString& programFolder);

// Prints their medians (milliseconds, by benchmark name) and the ratios old / new.
void PrintStartupSummary(const std::map<std::string, double>& medians);
