#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

// The four small tables that live in memory for the whole run.

struct Rgb {
    std::int16_t red = 0;
    std::int16_t green = 0;
    std::int16_t blue = 0;
    // red + 256 × green + 65536 × blue
    std::int32_t value() const { return red + 256 * green + 65536 * blue; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum ColorIndex {
    kColorMapBg = 0,
    kColorZoom,
    kColorCentre,
    kColorCoast,
    kColorRiver,
    kColorIBound,
    kColorApAll,
    kColorApDest,
    kColorAcSymb,
    kColorCount
};

struct ColorEntry {
    QString code;  // "MAPBG" …
    Rgb rgb;
    QString settingsKey;  // Col_Entry
};

enum FontIndex { kFontLoRes = 0, kFontHiRes = 1, kFontCount };

struct FontEntry {
    QString code;  // "LORES", "HIRES"
    QString name;
    std::int16_t size = 0;
    QString settingsKey;  // Fon_Entry
};

// Row 0 is the world view filled at start-up: code holds CentreWorld ("0"/"1"/"2"),
// centreLon holds CentreWorldAtLON. Rows 1.. come from table reg.
struct RegionEntry {
    QString code;         // field 1 (row 0: centre code)
    QString name;         // field 2 (row 0: unused, see centreLon)
    float centreLon = 0;  // row 0 only
    double fromLon = 0;
    double fromLat = 0;
    double toLon = 0;
    double toLat = 0;
};

struct FSrvEntry {
    QString code;         // FSrv
    QString displayText;  // FSrv_LiNr & " - " & FSrv_Name
    bool show = false;
    Rgb rgb;
    bool tick = true;
};

using ColorTable = std::array<ColorEntry, kColorCount>;
using FontTable = std::array<FontEntry, kFontCount>;

struct ReferenceTables {
    ColorTable colors;
    FontTable fonts;
    std::vector<RegionEntry> regions{RegionEntry{}};  // row 0 always exists
    std::vector<FSrvEntry> flightServices;            // FSrvList row i is element i - 1
    // The colour rows, then the services' colours, as the data gave them before the settings
    // file: what the colour settings restore as defaults. Empty until start-up reads them.
    std::vector<Rgb> dataObjectColors;

    int regionCount() const { return static_cast<int>(regions.size()) - 1; }
    int fsrvCount() const { return static_cast<int>(flightServices.size()); }
};
