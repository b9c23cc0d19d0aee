#include "map/drawnmap.h"

#include <algorithm>
#include <cmath>

void DrawnMap::clear() {
    dots_.clear();
    indexed_ = false;
}

void DrawnMap::addAirport(float x, float y, float radius, const AirportRecord& airport) {
    dots_.push_back(Dot{x, y, radius, &airport});
    indexed_ = false;
}

int DrawnMap::column(float x) const {
    return std::clamp(int(std::floor((x - originX_) / kCell)), 0, columns_ - 1);
}

int DrawnMap::row(float y) const {
    return std::clamp(int(std::floor((y - originY_) / kCell)), 0, rows_ - 1);
}

void DrawnMap::buildIndex() const {
    indexed_ = true;
    start_.clear();
    indexOrder_.clear();
    if (dots_.empty()) return;
    float maxX = dots_.front().x;
    float maxY = dots_.front().y;
    originX_ = maxX;
    originY_ = maxY;
    largestRadius_ = 0;
    for (const Dot& dot : dots_) {
        largestRadius_ = std::max(largestRadius_, dot.radius);
        originX_ = std::min(originX_, dot.x);
        originY_ = std::min(originY_, dot.y);
        maxX = std::max(maxX, dot.x);
        maxY = std::max(maxY, dot.y);
    }
    columns_ = int((maxX - originX_) / kCell) + 1;
    rows_ = int((maxY - originY_) / kCell) + 1;
    // Counting sort of the dots into their buckets, keeping the drawing order in each.
    std::vector<std::uint32_t> bucketOf(dots_.size());
    start_.assign(std::size_t(columns_) * rows_ + 1, 0);
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        bucketOf[i] = std::uint32_t(row(dots_[i].y) * columns_ + column(dots_[i].x));
        ++start_[bucketOf[i] + 1];
    }
    for (std::size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
    indexOrder_.resize(dots_.size());
    std::vector<std::uint32_t> next(start_.begin(), start_.end() - 1);
    for (std::size_t i = 0; i < dots_.size(); ++i) indexOrder_[next[bucketOf[i]]++] = i;
}

const AirportRecord* DrawnMap::airportAt(float x, float y, float tolerance) const {
    if (!indexed_) buildIndex();
    if (dots_.empty()) return nullptr;
    const float reach = largestRadius_ + tolerance;
    const Dot* best = nullptr;
    std::size_t bestIndex = 0;
    double bestGap = 0;
    for (int r = row(y - reach); r <= row(y + reach); ++r) {
        for (int c = column(x - reach); c <= column(x + reach); ++c) {
            const std::size_t bucket = std::size_t(r) * columns_ + c;
            for (std::uint32_t k = start_[bucket]; k < start_[bucket + 1]; ++k) {
                const std::uint32_t i = indexOrder_[k];
                const Dot& dot = dots_[i];
                const double gap = std::hypot(dot.x - x, dot.y - y) - dot.radius;
                if (gap > tolerance) continue;
                if (!best || gap < bestGap || (gap == bestGap && i > bestIndex)) {
                    best = &dot;
                    bestIndex = i;
                    bestGap = gap;
                }
            }
        }
    }
    return best ? best->airport : nullptr;
}
