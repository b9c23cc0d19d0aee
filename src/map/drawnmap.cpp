/*
 * Finds the airport dot or flight leg under a point by looking only at nearby buckets of a uniform
 * grid. Adding an entry appends it and marks its grid stale; the first look-up afterwards rebuilds
 * that grid in a counting pass and a placing pass. The look-ups are const yet write the mutable
 * grids, so threads that share a map must take turns. Grids hold indices into the dot and leg
 * vectors, and a higher index means drawn later, which settles ties.
 */
#include "map/drawnmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Distance from (x, y) to the segment from (x1, y1) to (x2, y2).
double DistanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0;
    // The clamp keeps the nearest point between the ends: from (13, 4) to the segment (0, 0)–(10,
    // 0), t is 1.3, cut to 1, and the distance is 5. A segment of no length keeps t at 0 and is
    // measured as a point, without dividing by zero.
    if (lengthSquared > 0)
        t = std::clamp(((x - x1) * dx + (y - y1) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

}  // namespace

// Positions beyond the grid fall into the edge column, so a look-up outside the drawn area still
// gets a valid index. Needs at least one column, hence a grid that has been reset.
int DrawnMap::Grid::column(float x) const {
    return std::clamp(int(std::floor((x - originX) / kCell)), 0, columns - 1);
}

int DrawnMap::Grid::row(float y) const {
    return std::clamp(int(std::floor((y - originY) / kCell)), 0, rows - 1);
}

void DrawnMap::Grid::reset(float minX, float minY, float maxX, float maxY) {
    originX = minX;
    originY = minY;
    // The extra column takes in the far edge: a width of 480 gives 3 columns, and x = maxX falls
    // into column 2. A width of 0 still gives one.
    columns = int((maxX - minX) / kCell) + 1;
    rows = int((maxY - minY) / kCell) + 1;
    // One entry more than there are buckets, so that start[b + 1] also exists for the last one.
    start.assign(std::size_t(columns) * rows + 1, 0);
    order.clear();
}

namespace {

// Calls visit(bucket) for each bucket of the grid the segment passes through, from the first
// end's bucket to the second's, stepping to the neighbour whose border the segment crosses
// first. Where it passes a corner of four buckets, rounding may pick the neighbour across the
// corner; a look-up searches every bucket within its reach, which takes in that corner.
template <class Grid, class Visit>
void ForEachBucket(const Grid& grid, float cell, const DrawnMap::Leg& leg, Visit&& visit) {
    int c = grid.column(leg.x1);
    int r = grid.row(leg.y1);
    const int cEnd = grid.column(leg.x2);
    const int rEnd = grid.row(leg.y2);
    const int stepC = cEnd > c ? 1 : -1;
    const int stepR = rEnd > r ? 1 : -1;
    const double dx = std::abs(double(leg.x2) - leg.x1);
    const double dy = std::abs(double(leg.y2) - leg.y1);
    // Parameter along the leg (0 … 1) at which it crosses the next column or row border.
    const auto firstCrossing = [&](double from, double origin, int index, int step, double span) {
        // 2 lies past the end of the leg, so a direction without movement never has the earlier
        // crossing.
        if (span == 0) return 2.0;
        // The border ahead is the bucket's far side when stepping up and its near side when
        // stepping down. From x 100 to 700 with origin 0, the first border is 240, crossed at 140
        // / 600 = 0.23; each further column adds 240 / 600 = 0.4.
        const double border = origin + (index + (step > 0 ? 1 : 0)) * double(cell);
        return std::abs(border - from) / span;
    };
    double nextC = firstCrossing(leg.x1, grid.originX, c, stepC, dx);
    double nextR = firstCrossing(leg.y1, grid.originY, r, stepR, dy);
    const double perC = dx > 0 ? cell / dx : 2.0;
    const double perR = dy > 0 ? cell / dy : 2.0;
    visit(grid.bucket(r, c));
    // The number of steps is fixed beforehand, and an axis that has reached its end bucket no
    // longer moves, so the walk ends in the last bucket whatever the rounding. No bucket is
    // visited twice.
    for (int steps = std::abs(cEnd - c) + std::abs(rEnd - r); steps > 0; --steps) {
        const bool stepColumn = r == rEnd || (c != cEnd && nextC < nextR);
        if (stepColumn) {
            c += stepC;
            nextC += perC;
        } else {
            r += stepR;
            nextR += perR;
        }
        visit(grid.bucket(r, c));
    }
}

}  // namespace

void DrawnMap::clear() {
    dots_.clear();
    legs_.clear();
    sharedFlights_.clear();
    dotsIndexed_ = false;
    legsIndexed_ = false;
}

void DrawnMap::addAirport(float x, float y, float radius, const AirportRecord& airport) {
    dots_.push_back(Dot{x, y, radius, &airport});
    dotsIndexed_ = false;
}

void DrawnMap::addLeg(const Leg& leg) {
    legs_.push_back(leg);
    legsIndexed_ = false;
}

void DrawnMap::addSharedLeg(Leg leg, std::span<const FlightLeg> flights) {
    // An offset, not a pointer, since the vector may move its contents as it grows.
    leg.sharedFirst = std::uint32_t(sharedFlights_.size());
    leg.sharedCount = std::uint32_t(flights.size());
    sharedFlights_.insert(sharedFlights_.end(), flights.begin(), flights.end());
    addLeg(leg);
}

std::vector<FlightLeg> DrawnMap::flightsOf(const Leg& leg) const {
    // Also the result for a leg added as shared with an empty list. Otherwise the leg must come
    // from this map since its last clear, because its offset refers to the current shared list.
    if (leg.sharedCount == 0) return {FlightLeg{leg.flight, leg.leg, leg.legs}};
    const auto first = sharedFlights_.begin() + leg.sharedFirst;
    return std::vector<FlightLeg>(first, first + leg.sharedCount);
}

void DrawnMap::buildDotIndex() const {
    dotsIndexed_ = true;
    dotGrid_ = Grid{};
    if (dots_.empty()) return;
    float minX = dots_.front().x, maxX = minX;
    float minY = dots_.front().y, maxY = minY;
    largestRadius_ = 0;
    for (const Dot& dot : dots_) {
        largestRadius_ = std::max(largestRadius_, dot.radius);
        minX = std::min(minX, dot.x);
        minY = std::min(minY, dot.y);
        maxX = std::max(maxX, dot.x);
        maxY = std::max(maxY, dot.y);
    }
    Grid& grid = dotGrid_;
    grid.reset(minX, minY, maxX, maxY);
    // Counting sort of the dots into their buckets, keeping the drawing order in each.
    std::vector<std::uint32_t> bucketOf(dots_.size());
    for (std::size_t i = 0; i < dots_.size(); ++i) {
        bucketOf[i] = std::uint32_t(grid.bucket(grid.row(dots_[i].y), grid.column(dots_[i].x)));
        // Counted one place further on, so that the running sum leaves in start[b] the number of
        // entries before bucket b: counts 2, 0, 3 become 0, 2, 2, 5, and bucket 2 holds order[2]
        // to order[4].
        ++grid.start[bucketOf[i] + 1];
    }
    for (std::size_t b = 1; b < grid.start.size(); ++b) grid.start[b] += grid.start[b - 1];
    grid.order.resize(dots_.size());
    std::vector<std::uint32_t> next(grid.start.begin(), grid.start.end() - 1);
    for (std::size_t i = 0; i < dots_.size(); ++i) grid.order[next[bucketOf[i]]++] = i;
}

void DrawnMap::buildLegIndex() const {
    legsIndexed_ = true;
    legGrid_ = Grid{};
    if (legs_.empty()) return;
    float minX = legs_.front().x1, maxX = minX;
    float minY = legs_.front().y1, maxY = minY;
    for (const Leg& leg : legs_) {
        minX = std::min({minX, leg.x1, leg.x2});
        minY = std::min({minY, leg.y1, leg.y2});
        maxX = std::max({maxX, leg.x1, leg.x2});
        maxY = std::max({maxY, leg.y1, leg.y2});
    }
    Grid& grid = legGrid_;
    grid.reset(minX, minY, maxX, maxY);
    // Counting sort again; a leg goes into every bucket it passes through.
    for (const Leg& leg : legs_)
        ForEachBucket(grid, kCell, leg, [&](std::size_t b) { ++grid.start[b + 1]; });
    for (std::size_t b = 1; b < grid.start.size(); ++b) grid.start[b] += grid.start[b - 1];
    // The total of bucket visits, which exceeds the number of legs when some cross borders.
    grid.order.resize(grid.start.back());
    std::vector<std::uint32_t> next(grid.start.begin(), grid.start.end() - 1);
    // This walk must visit the same buckets as the counting walk, or entries would spill into a
    // neighbour's share.
    for (std::size_t i = 0; i < legs_.size(); ++i)
        ForEachBucket(grid, kCell, legs_[i],
                      [&](std::size_t b) { grid.order[next[b]++] = std::uint32_t(i); });
}

const AirportRecord* DrawnMap::airportAt(float x, float y, float tolerance) const {
    if (!dotsIndexed_) buildDotIndex();
    if (dots_.empty()) return nullptr;
    const Grid& grid = dotGrid_;
    // Dots are filed by their centres, so the search must reach as far as the largest dot could:
    // with radius 60 and tolerance 30, a centre 90 away still counts.
    const float reach = largestRadius_ + tolerance;
    const Dot* best = nullptr;
    std::size_t bestIndex = 0;
    double bestGap = 0;
    for (int r = grid.row(y - reach); r <= grid.row(y + reach); ++r) {
        for (int c = grid.column(x - reach); c <= grid.column(x + reach); ++c) {
            const std::size_t bucket = grid.bucket(r, c);
            for (std::uint32_t k = grid.start[bucket]; k < grid.start[bucket + 1]; ++k) {
                const std::uint32_t i = grid.order[k];
                const Dot& dot = dots_[i];
                // Negative inside the dot, so among overlapping dots the one whose rim is farthest
                // out wins: 10 from the centre of radius 60 gives −50 and beats 5 from the centre
                // of radius 20, at −15.
                const double gap = std::hypot(dot.x - x, dot.y - y) - dot.radius;
                if (gap > tolerance) continue;
                // Buckets are not searched in drawing order, so a tie needs the index compared.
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

// The result points into the leg vector and is good only until the next leg is added or the map is
// cleared.
const DrawnMap::Leg* DrawnMap::legAt(float x, float y, float tolerance) const {
    if (!legsIndexed_) buildLegIndex();
    if (legs_.empty()) return nullptr;
    const Grid& grid = legGrid_;
    const Leg* best = nullptr;
    std::size_t bestIndex = 0;
    double bestGap = 0;
    // Tolerance alone is enough here, as a leg is filed along its whole length. A leg met again in
    // another bucket gives the same gap and index and changes nothing.
    for (int r = grid.row(y - tolerance); r <= grid.row(y + tolerance); ++r) {
        for (int c = grid.column(x - tolerance); c <= grid.column(x + tolerance); ++c) {
            const std::size_t bucket = grid.bucket(r, c);
            for (std::uint32_t k = grid.start[bucket]; k < grid.start[bucket + 1]; ++k) {
                const std::uint32_t i = grid.order[k];
                const Leg& leg = legs_[i];
                const double gap = DistanceToSegment(x, y, leg.x1, leg.y1, leg.x2, leg.y2);
                if (gap > tolerance) continue;
                if (!best || gap < bestGap || (gap == bestGap && i > bestIndex)) {
                    best = &leg;
                    bestIndex = i;
                    bestGap = gap;
                }
            }
        }
    }
    return best;
}
