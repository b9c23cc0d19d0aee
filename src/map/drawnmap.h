#pragma once

#include <cstdint>
#include <vector>

struct AirportRecord;

// What the last redraw put on the map, kept so that the mouse can ask what lies under it
// without a walk over the tables: the airport dots, in drawing order, with a grid of buckets
// over the window for the look-up. Positions are window units.
//
// The records pointed to belong to the airport sources, which outlive every redraw.
class DrawnMap {
  public:
    struct Dot {
        float x = 0;
        float y = 0;
        float radius = 0;
        const AirportRecord* airport = nullptr;
    };

    // Forgets everything; the start of a redraw.
    void clear();
    void addAirport(float x, float y, float radius, const AirportRecord& airport);

    const std::vector<Dot>& dots() const { return dots_; }

    // The airport whose dot lies nearest to (x, y), at most tolerance outside its rim; the
    // dot drawn last (the one on top) when two are as near. nullptr when there is none.
    const AirportRecord* airportAt(float x, float y, float tolerance) const;

  private:
    static constexpr float kCell = 240;  // window units, 16 pixels at 96 dpi

    void buildIndex() const;
    int column(float x) const;
    int row(float y) const;

    std::vector<Dot> dots_;
    // Built on the first look-up after a redraw: the dots of each bucket, bucket after
    // bucket, bucket b holding indexOrder_[start_[b] .. start_[b + 1]).
    mutable bool indexed_ = false;
    mutable float originX_ = 0;
    mutable float originY_ = 0;
    mutable int columns_ = 0;
    mutable int rows_ = 0;
    mutable float largestRadius_ = 0;
    mutable std::vector<std::uint32_t> start_;
    mutable std::vector<std::uint32_t> indexOrder_;
};
