/*
 * Supplies whole colour sets for the colour settings dialog, one colour per object in the dialog's
 * order: the colour rows first, then the services. Three constant palettes sit behind one lookup,
 * and the two public functions copy from them into a new vector, so a caller can change its copy
 * freely. The result is sized by the number of services asked for, not by the number a palette
 * holds.
 */
#include "dialogs/colorpresets.h"

#include <array>

#include "dialogs/colorsettings.h"

namespace {

struct PresetColors {
    std::array<Rgb, kColorCount> rows;
    std::vector<Rgb> services;  // in the services' display order
};

// The numbers of tools/datatool/palette.py, where the search that found them and the rules
// they keep are written down; its tests read them here.
const PresetColors kDark{
    {Rgb{14, 30, 52}, Rgb{255, 255, 255}, Rgb{255, 112, 114}, Rgb{178, 206, 186}, Rgb{79, 163, 241},
     Rgb{218, 166, 199}, Rgb{149, 161, 182}, Rgb{255, 221, 153}, Rgb{255, 255, 255}},
    {Rgb{254, 192, 36}, Rgb{72, 219, 196}, Rgb{253, 124, 80}, Rgb{126, 211, 33}, Rgb{133, 149, 255},
     Rgb{189, 140, 255}, Rgb{255, 125, 210}, Rgb{64, 200, 255}, Rgb{236, 242, 149},
     Rgb{255, 88, 145}, Rgb{255, 160, 64}}};

const PresetColors kLight{
    {Rgb{246, 243, 234}, Rgb{255, 255, 255}, Rgb{146, 82, 78}, Rgb{93, 108, 96}, Rgb{39, 87, 138},
     Rgb{119, 91, 109}, Rgb{81, 88, 100}, Rgb{118, 101, 80}, Rgb{34, 34, 34}},
    {Rgb{132, 104, 3}, Rgb{39, 120, 107}, Rgb{135, 57, 27}, Rgb{69, 116, 18}, Rgb{49, 57, 105},
     Rgb{103, 77, 140}, Rgb{148, 67, 127}, Rgb{28, 111, 140}, Rgb{110, 111, 65}, Rgb{139, 45, 75},
     Rgb{140, 88, 35}}};

const PresetColors kPrint{
    {Rgb{255, 255, 255}, Rgb{255, 255, 255}, Rgb{155, 39, 52}, Rgb{80, 92, 83}, Rgb{23, 73, 115},
     Rgb{96, 73, 80}, Rgb{67, 72, 81}, Rgb{103, 86, 60}, Rgb{0, 0, 0}},
    {Rgb{118, 93, 1}, Rgb{32, 98, 88}, Rgb{113, 55, 36}, Rgb{56, 94, 14}, Rgb{54, 51, 111},
     Rgb{100, 77, 118}, Rgb{141, 50, 118}, Rgb{28, 95, 115}, Rgb{106, 108, 66}, Rgb{114, 38, 65},
     Rgb{113, 66, 4}}};

// The dark palette sits outside the switch, so the function returns a palette for a value outside
// the enum too.
const PresetColors& ColorsOf(ColorPreset preset) {
    switch (preset) {
        case ColorPreset::Light:
            return kLight;
        case ColorPreset::Print:
            return kPrint;
        case ColorPreset::Dark:
            break;
    }
    return kDark;
}

}  // namespace

std::vector<Rgb> PresetObjectColors(ColorPreset preset, int services) {
    const PresetColors& colors = ColorsOf(preset);
    std::vector<Rgb> objects(colors.rows.begin(), colors.rows.end());
    // The index wraps: with the eleven service colours of the dark palette, k = 11 takes colour 0
    // again.
    for (int k = 0; k < services; ++k)
        objects.push_back(colors.services[std::size_t(k) % colors.services.size()]);
    return objects;
}

std::vector<Rgb> DefaultObjectColors(const ReferenceTables& tables) {
    // The data's colours count only when there is exactly one per object, for example 9 + 11 = 20.
    if (tables.dataObjectColors.size() == std::size_t(kColorRowObjects + tables.fsrvCount()))
        return tables.dataObjectColors;
    return PresetObjectColors(ColorPreset::Dark, tables.fsrvCount());
}
