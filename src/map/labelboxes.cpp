/*
 * Accepts label boxes first come, first served: place tests a new box against those in the grid
 * buckets it touches and, if it is free, enters it in each of them.
 */
#include "map/labelboxes.h"

#include <algorithm>
#include <cmath>

// At least one bucket exists even for an empty window; a width of 1300 gives 3 columns.
LabelBoxes::LabelBoxes(float windowWidth, float windowHeight)
    : columns_(std::max(1, int(std::ceil(windowWidth / kCell)))),
      rows_(std::max(1, int(std::ceil(windowHeight / kCell)))),
      buckets_(std::size_t(columns_) * std::size_t(rows_)) {}

int LabelBoxes::column(float x) const {
    // Clamping sends everything outside to the edge buckets, so two overlapping boxes still share
    // one there.
    return std::clamp(int(std::floor(x / kCell)), 0, columns_ - 1);
}

int LabelBoxes::row(float y) const { return std::clamp(int(std::floor(y / kCell)), 0, rows_ - 1); }

bool LabelBoxes::place(float left, float top, float width, float height) {
    const Box box{left, top, left + width, top + height};
    const int firstColumn = column(box.left);
    const int lastColumn = column(box.right);
    const int firstRow = row(box.top);
    const int lastRow = row(box.bottom);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            for (int i : buckets_[std::size_t(r) * columns_ + c]) {
                const Box& other = boxes_[std::size_t(i)];
                // Strict comparisons let a box start at 100 where another ends at 100.
                if (box.left < other.right && other.left < box.right && box.top < other.bottom &&
                    other.top < box.bottom)
                    return false;
            }
        }
    }
    // Reached only after every bucket passed, so a refused box leaves no trace.
    const int index = int(boxes_.size());
    boxes_.push_back(box);
    for (int r = firstRow; r <= lastRow; ++r) {
        for (int c = firstColumn; c <= lastColumn; ++c)
            buckets_[std::size_t(r) * columns_ + c].push_back(index);
    }
    return true;
}
