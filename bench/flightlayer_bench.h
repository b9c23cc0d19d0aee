#pragma once

#include <map>
#include <string>

// The flight layer benchmarks of flightlayer_bench.cpp register themselves; the program's main
// prints their summary from the medians it collected (milliseconds by benchmark name).
void PrintFlightLayerBenchSummary(const std::map<std::string, double>& medians);
