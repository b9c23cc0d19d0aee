#pragma once

#include <vector>

// The boxes of the labels kept in one redraw, so that a label which would overlap one of them
// can be left out. Boxes are window units; a grid of buckets over the window keeps each test
// short however many labels the map holds (a box beyond the window goes to the edge buckets).
class LabelBoxes {
  public:
    LabelBoxes(float windowWidth, float windowHeight);

    // Keeps the box and returns true when it overlaps no box kept before; boxes that only
    // touch do not overlap. Returns false and keeps nothing otherwise.
    bool place(float left, float top, float width, float height);

  private:
    struct Box {
        float left, top, right, bottom;
    };
    static constexpr float kCell = 600;  // window units, 40 pixels at 96 dpi

    int column(float x) const;
    int row(float y) const;

    int columns_ = 1;
    int rows_ = 1;
    std::vector<Box> boxes_;
    std::vector<std::vector<int>> buckets_;  // indexes into boxes_, row after row
};
