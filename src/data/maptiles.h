#pragma once

#include <QChar>
#include <array>

// The fixed grid of detail map tiles: 9 longitude bands of 40 degrees and 9 latitude bands
// of 20 degrees, lettered A, C, E … Q. Band limits belong to both neighbours.

struct TileBand {
    double from = 0;
    double to = 0;
    QChar letter;
    bool contains(double value) const { return value >= from && value <= to; }
};

struct MapTiles {
    std::array<TileBand, 9> lonTiles;
    std::array<TileBand, 9> latTiles;
};

MapTiles BuildMapTiles();
