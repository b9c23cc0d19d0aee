#pragma once

#include <map>
#include <string>

// The benchmarks of network_bench.cpp (find, connections, route rows) register themselves;
// the program's main prints their summary from the medians (milliseconds by benchmark name).
void PrintNetworkBenchSummary(const std::map<std::string, double>& medians);
