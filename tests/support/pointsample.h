#pragma once

#include <QString>

#include "map/pointtable.h"

// A map table kept as text in tests/data: "#" comment lines, then one record per line, the
// stored Lon and Lat (map degrees times 1,000,000) separated by a blank. Decoded as the store
// decodes them. Throws std::runtime_error when the file cannot be read or a line is no pair.
PointTable ReadPointSample(const QString& name);
