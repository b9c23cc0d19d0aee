#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "data/flighttable.h"

struct AirportRecord;

// What the last redraw put on the map, kept so that the mouse can ask what lies under it
// without a walk over the tables: the airport dots and the visible parts of the flight legs,
// in drawing order, each with a grid of buckets over the window for the look-up. Positions
// are window units.
//
// The records pointed to belong to the airport sources and the flight table, which outlive
// every redraw.
class DrawnMap {
  public:
    struct Dot {
        float x = 0;
        float y = 0;
        float radius = 0;
        const AirportRecord* airport = nullptr;
    };

    // The part of leg `leg` (1 … legs) of a flight that was drawn, as drawn. On a line that
    // several flights share, the first of them.
    struct Leg {
        float x1 = 0;
        float y1 = 0;
        float x2 = 0;
        float y2 = 0;
        const FlightRecord* flight = nullptr;
        int leg = 0;
        int legs = 0;
        // Where the flights of a shared line are kept; none for a line of one flight.
        std::uint32_t sharedFirst = 0;
        std::uint32_t sharedCount = 0;
    };

    // Forgets everything; the start of a redraw.
    void clear();
    void addAirport(float x, float y, float radius, const AirportRecord& airport);
    void addLeg(const Leg& leg);
    // A line that the flights share; the leg names the first of them.
    void addSharedLeg(Leg leg, std::span<const FlightLeg> flights);
    // Every flight drawn on the line, in the order given when it was added.
    std::vector<FlightLeg> flightsOf(const Leg& leg) const;

    const std::vector<Dot>& dots() const { return dots_; }
    const std::vector<Leg>& legs() const { return legs_; }

    // The airport whose dot lies nearest to (x, y), at most tolerance outside its rim; the
    // dot drawn last (the one on top) when two are as near. nullptr when there is none.
    const AirportRecord* airportAt(float x, float y, float tolerance) const;
    // The leg that passes nearest to (x, y), at most tolerance away; the one drawn last when
    // two are as near (where legs cross). nullptr when there is none.
    const Leg* legAt(float x, float y, float tolerance) const;

  private:
    static constexpr float kCell = 240;  // window units, 16 pixels at 96 dpi

    // Buckets over the window: bucket b holds entries order[start[b] .. start[b + 1]).
    struct Grid {
        float originX = 0;
        float originY = 0;
        int columns = 0;
        int rows = 0;
        std::vector<std::uint32_t> start;
        std::vector<std::uint32_t> order;

        int column(float x) const;
        int row(float y) const;
        std::size_t bucket(int r, int c) const { return std::size_t(r) * columns + c; }
        void reset(float minX, float minY, float maxX, float maxY);
    };

    void buildDotIndex() const;
    void buildLegIndex() const;

    std::vector<Dot> dots_;
    std::vector<Leg> legs_;
    std::vector<FlightLeg> sharedFlights_;
    // Built on the first look-up after a redraw.
    mutable bool dotsIndexed_ = false;
    mutable float largestRadius_ = 0;
    mutable Grid dotGrid_;
    mutable bool legsIndexed_ = false;
    mutable Grid legGrid_;
};
