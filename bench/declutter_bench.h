#pragma once

#include <map>
#include <string>

// The decluttered redraws of declutter_bench.cpp register themselves; the program's main
// prints their summary, with the overlap count, from the medians it collected.
void PrintDeclutterBenchSummary(const std::map<std::string, double>& medians);
