#pragma once

#include <QColor>
#include <algorithm>
#include <cstdint>

#include "data/referencetables.h"

// A stored colour channel held to 0..255.
inline int ColorChannel(std::int16_t value) { return std::clamp<int>(value, 0, 255); }

// The painter's colour of a stored colour.
inline QColor ToQColor(Rgb color) {
    return QColor(ColorChannel(color.red), ColorChannel(color.green), ColorChannel(color.blue));
}
