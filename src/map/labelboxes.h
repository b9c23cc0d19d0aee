#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// A box in window units; boxes that only touch do not overlap.
struct LabelBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool overlaps(const LabelBox& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool inside(const LabelBox& outer) const {
        return left >= outer.left && right <= outer.right && top >= outer.top &&
               bottom <= outer.bottom;
    }
};

// The boxes of the labels kept in one redraw, so that a label which would overlap one of them
// can be left out. Boxes are window units; a grid of buckets over the window keeps each test
// short however many labels the map holds (a box beyond the window goes to the edge buckets).
class LabelBoxes {
  public:
    LabelBoxes(float windowWidth, float windowHeight);

    // Keeps the box and returns true when it overlaps no box kept before. Returns false and
    // keeps nothing otherwise.
    bool place(const LabelBox& box);
    // True when the box overlaps no box kept so far.
    bool isFree(const LabelBox& box) const;

  private:
    static constexpr float kCell = 600;  // window units, 40 pixels at 96 dpi

    int column(float x) const { return std::clamp(int(std::floor(x / kCell)), 0, columns_ - 1); }
    int row(float y) const { return std::clamp(int(std::floor(y / kCell)), 0, rows_ - 1); }
    template <class Visit>
    void forEachBucket(const LabelBox& box, Visit&& visit) const;

    int columns_ = 1;
    int rows_ = 1;
    // Each box kept is copied into every bucket it touches, so that a test reads one array.
    std::vector<std::vector<LabelBox>> buckets_;  // row after row
};
