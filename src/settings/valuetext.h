#pragma once

#include <QString>
#include <cstdint>

// Numbers in settings values and dialog fields are read by one rule and rounded one way, so
// that "12abc", " 1 2" or an empty field give the same number wherever they are typed.

// The number at the start of the text: leading spaces skipped, then an optional "+" or "-",
// then digits with at most one "." as decimal point. Spaces between these are skipped too
// (" - 1 2.5" is -12.5). The first other character ends the number ("1e3" is 1, "&H10" is 0);
// text without a digit gives 0.
double LeadingNumber(const QString& text);

// Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, -2.5 → -2).
// NaN and infinities are returned unchanged.
double RoundHalfEven(double value);

// RoundHalfEven, then saturated at the type's limits: a value too large for the type gives
// its maximum, too small its minimum, NaN gives 0. Settings are hand-editable, so an absurd
// number must give a usable value rather than an overflow.
std::int16_t RoundToInt16(double value);
std::int32_t RoundToInt32(double value);

// LeadingNumber followed by the rounding above.
inline std::int16_t Int16FromText(const QString& text) { return RoundToInt16(LeadingNumber(text)); }
inline std::int32_t Int32FromText(const QString& text) { return RoundToInt32(LeadingNumber(text)); }
