#pragma once

#include <future>

// Loads the system's font configuration (its files and font caches) on a worker. Loading it
// takes several milliseconds; started before the application object, it is done by the time
// the first window asks for a font, which would otherwise wait for it.
std::future<void> StartLoadingFontConfiguration();
