#pragma once

#include <map>
#include <string>

// The airport benchmarks of airports_bench.cpp register themselves; the program's main prints
// their summary from the medians it collected (milliseconds by benchmark name).
void PrintAirportBenchSummary(const std::map<std::string, double>& medians);
