#pragma once

#include <vector>

#include "data/referencetables.h"

// Whole palettes offered by the colour settings dialog: the nine colour rows and a colour for
// each flight service, such that no two layers or services look alike and each reads on its
// background. "Dark" is the palette the data tool writes as the data's own colours; the data
// tool's tests check the rules on all three.
enum class ColorPreset { Dark, Light, Print };

// The dialog's working copy under the preset: the nine colour rows, then one colour for each
// of the services; services past the preset's own colours take them again from its first.
std::vector<Rgb> PresetObjectColors(ColorPreset preset, int services);

// What "Reset to defaults" restores: the colours of the data itself as start-up read them,
// before the settings file; the dark preset where those are not known.
std::vector<Rgb> DefaultObjectColors(const ReferenceTables& tables);
