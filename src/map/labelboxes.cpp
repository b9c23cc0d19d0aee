/*
 * Keeps label boxes in a grid of buckets. A box is tested against, and stored in, each bucket it
 * touches, so two overlapping boxes meet in at least one.
 */
#include "map/labelboxes.h"

// At least one column and row, so that clamping has a valid range even for an empty window.
LabelBoxes::LabelBoxes(float windowWidth, float windowHeight)
    : columns_(std::max(1, int(std::ceil(windowWidth / kCell)))),
      rows_(std::max(1, int(std::ceil(windowHeight / kCell)))),
      buckets_(std::size_t(columns_) * std::size_t(rows_)) {}

template <class Visit>
void LabelBoxes::forEachBucket(const LabelBox& box, Visit&& visit) const {
    const int lastColumn = column(box.right);
    const int lastRow = row(box.bottom);
    for (int r = row(box.top); r <= lastRow; ++r) {
        for (int c = column(box.left); c <= lastColumn; ++c) {
            // False ends the whole scan, not just this row.
            if (!visit(std::size_t(r) * columns_ + c)) return;
        }
    }
}

bool LabelBoxes::isFree(const LabelBox& box) const {
    bool free = true;
    forEachBucket(box, [&](std::size_t bucket) {
        for (const LabelBox& other : buckets_[bucket]) {
            if (box.overlaps(other)) {
                free = false;
                break;
            }
        }
        return free;
    });
    return free;
}

bool LabelBoxes::place(const LabelBox& box) {
    if (!isFree(box)) return false;
    forEachBucket(box, [&](std::size_t bucket) {
        buckets_[bucket].push_back(box);
        return true;
    });
    return true;
}
