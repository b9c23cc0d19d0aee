#pragma once

#include <cstdint>
#include <cstdlib>
#include <utility>

// The one pixel rule of the map's thin solid lines, shared by every path that draws them.
//
// A segment between pixels A and B is stepped along its major axis (x when |dx| >= |dy|,
// else y) from the end with the smaller major coordinate, one pixel per step, both ends
// included: max(|dx|, |dy|) + 1 pixels, 8-connected. At step i of n the minor offset is the
// exact one, i * m / n, rounded to nearest with halves away from the start. The rule is
// symmetric (A to B sets the same pixels as B to A), and a chain of segments that share their
// end points has no gaps. Horizontal, vertical and 45-degree lines are the toolkit's own.
//
// Pixels of the line outside the target are dropped; the pixels inside are the same as if the
// target were unbounded.

namespace lineraster {

// 32-bit pixels, row after row; stride in pixels.
struct Target {
    std::uint32_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;
    int height = 0;
};

// Calls plot(x, y) for every pixel of the segment whose major coordinate lies in
// [majorLow, majorHigh], in the rule's stepping order. Coordinates may lie anywhere.
template <class Plot>
void Walk(int x0, int y0, int x1, int y1, long long majorLow, long long majorHigh, Plot&& plot) {
    long long dx = (long long)x1 - x0;
    long long dy = (long long)y1 - y0;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    if (xMajor ? dx < 0 : dy < 0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dx = -dx;
        dy = -dy;
    }
    const long long n = xMajor ? dx : dy;
    const long long minorDelta = xMajor ? dy : dx;
    const long long m = std::llabs(minorDelta);
    const int minorSign = minorDelta < 0 ? -1 : 1;
    const long long major0 = xMajor ? x0 : y0;
    const long long minor0 = xMajor ? y0 : x0;
    if (n == 0) {
        if (major0 >= majorLow && major0 <= majorHigh) plot(x0, y0);
        return;
    }
    long long first = majorLow - major0;
    long long last = majorHigh - major0;
    if (first < 0) first = 0;
    if (last > n) last = n;
    if (first > last) return;
    // Minor offset at step i: floor((2 i m + n) / 2n), kept as quotient and remainder.
    const long long twoN = 2 * n;
    const long long twoM = 2 * m;
    const long long start = twoM * first + n;
    long long offset = start / twoN;
    long long rest = start % twoN;
    for (long long i = first; i <= last; ++i) {
        const long long major = major0 + i;
        const long long minor = minor0 + minorSign * offset;
        if (xMajor) {
            plot(int(major), int(minor));
        } else {
            plot(int(minor), int(major));
        }
        rest += twoM;
        if (rest >= twoN) {
            rest -= twoN;
            ++offset;
        }
    }
}

// Sets the pixels of the segment from (x0, y0) to (x1, y1) to color.
inline void DrawLine(const Target& target, int x0, int y0, int x1, int y1, std::uint32_t color) {
    const bool inside = x0 >= 0 && x1 >= 0 && y0 >= 0 && y1 >= 0 && x0 < target.width &&
                        x1 < target.width && y0 < target.height && y1 < target.height;
    if (!inside) {
        const bool xMajor = std::llabs((long long)x1 - x0) >= std::llabs((long long)y1 - y0);
        const int majorLimit = xMajor ? target.width : target.height;
        Walk(x0, y0, x1, y1, 0, majorLimit - 1, [&](int x, int y) {
            if (x >= 0 && y >= 0 && x < target.width && y < target.height) {
                target.bits[y * target.stride + x] = color;
            }
        });
        return;
    }
    // Wholly inside: the same stepping on a pointer, no bounds checks.
    int dx = x1 - x0;
    int dy = y1 - y0;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    if (xMajor ? dx < 0 : dy < 0) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dx = -dx;
        dy = -dy;
    }
    std::uint32_t* p = target.bits + y0 * target.stride + x0;
    const int n = xMajor ? dx : dy;
    if (n == 0) {
        *p = color;
        return;
    }
    const int minorDelta = xMajor ? dy : dx;
    const int m = std::abs(minorDelta);
    const std::ptrdiff_t majorStep = xMajor ? 1 : target.stride;
    const std::ptrdiff_t minorStep =
        xMajor ? (minorDelta < 0 ? -target.stride : target.stride) : (minorDelta < 0 ? -1 : 1);
    const int twoN = 2 * n;
    const int twoM = 2 * m;
    int rest = n;
    *p = color;
    for (int i = 0; i < n; ++i) {
        p += majorStep;
        rest += twoM;
        if (rest >= twoN) {
            rest -= twoN;
            p += minorStep;
        }
        *p = color;
    }
}

// The same segment with a square pen of size pixels: each pixel of the line becomes the
// square from (x - size / 2, y - size / 2), size pixels on each side.
inline void DrawThickLine(const Target& target, int x0, int y0, int x1, int y1, int size,
                          std::uint32_t color) {
    if (size <= 1) {
        DrawLine(target, x0, y0, x1, y1, color);
        return;
    }
    const int back = size / 2;
    const bool xMajor = std::llabs((long long)x1 - x0) >= std::llabs((long long)y1 - y0);
    const int majorLimit = xMajor ? target.width : target.height;
    Walk(x0, y0, x1, y1, -(long long)size, (long long)majorLimit + size, [&](int x, int y) {
        const int left = x - back;
        const int top = y - back;
        for (int yy = top < 0 ? 0 : top; yy < top + size && yy < target.height; ++yy) {
            std::uint32_t* row = target.bits + yy * target.stride;
            for (int xx = left < 0 ? 0 : left; xx < left + size && xx < target.width; ++xx) {
                row[xx] = color;
            }
        }
    });
}

}  // namespace lineraster
