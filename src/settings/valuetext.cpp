/*
 * Turns hand-typed text into a number in two separate steps: LeadingNumber scans the characters
 * into a double, and the integer functions round that double and clamp it to their type. Both
 * integer functions share one template and differ only in their limits.
 */
#include "settings/valuetext.h"

#include <cmath>
#include <limits>

namespace {

template <typename Int>
Int saturatingRound(double value) {
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) return 0;
    const double rounded = RoundHalfEven(value);
    // Compared as doubles before the cast, because casting a value outside the type is undefined;
    // 40000 gives 32767 for 16 bits.
    if (rounded >= static_cast<double>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (rounded <= static_cast<double>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(rounded);
}

}  // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto skipSpaces = [&] {
        while (i < n && text.at(i) == u' ') ++i;
    };

    skipSpaces();
    bool negative = false;
    if (i < n && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }

    QString digits;
    bool seenPoint = false;
    bool seenDigit = false;
    // "1 2.5.7" collects "12.5" and stops at the second point.
    for (;; ++i) {
        skipSpaces();
        if (i >= n) break;
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            digits += c;
            seenDigit = true;
        } else if (c == u'.' && !seenPoint) {
            digits += c;
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!seenDigit) return 0.0;

    // Only ASCII digits and one point remain, so the C-locale conversion cannot fail.
    const double magnitude = digits.toDouble();
    if (magnitude == 0.0) return 0.0;  // no negative zero
    return negative ? -magnitude : magnitude;
}

double RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5) return lower;
    if (fraction > 0.5) return lower + 1.0;
    // Exactly halfway: for -2.5, lower is -3 and odd, so the result is -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::int16_t RoundToInt16(double value) { return saturatingRound<std::int16_t>(value); }

std::int32_t RoundToInt32(double value) { return saturatingRound<std::int32_t>(value); }
