#pragma once

#include <QString>

struct RegionEntry;

// Why the bounds of a region row cannot make a view, or an empty text when they can. Usable
// bounds are finite, lie within map longitudes -360..720 and map latitudes -90..270, and span
// at least 0.1 degree each way, so the scale and the window offsets of any window stay within
// range. Equal west and east (or top and bottom) are no fault: choosing such a region does
// nothing.
QString RegionBoundsProblem(const RegionEntry& region);
