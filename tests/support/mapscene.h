#pragma once

#include "map/drawworld.h"

// A scene of the given tables and switches, everything else at its defaults.
inline MapScene SceneOf(const ColorTable& colors, const LayerSwitches& layers,
                        const MapSources& sources, const AirportSources& airports = {}) {
    MapScene scene;
    scene.colors = colors;
    scene.layers = layers;
    scene.sources = sources;
    scene.airports = airports;
    return scene;
}
