/*
 * Computes both sets of tile bands from one loop index.
 */
#include "data/maptiles.h"

MapTiles BuildMapTiles() {
    MapTiles tiles;
    for (int i = 0; i < 9; ++i) {
        // The last step, i = 8, gives Q with 320 to 360 and 160 to 180.
        const QChar letter(u'A' + 2 * i);
        tiles.lonTiles[i] = TileBand{40.0 * i, 40.0 * i + 40.0, letter};
        tiles.latTiles[i] = TileBand{20.0 * i, 20.0 * i + 20.0, letter};
    }
    return tiles;
}
