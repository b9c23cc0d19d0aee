/*
 * Holds the colour dialog's logic without widgets: it copies the colours out of the reference
 * tables into one flat list, computes preview colours and legend geometry, and puts the edited
 * list back. The flat list has the colour rows first and the flight services after them, and the
 * functions that read or write it rely on that order. Saving takes two steps, ApplyObjectColors
 * and then WriteColorSettings, because the latter reads the tables and not the working list.
 */
#include "dialogs/colorsettings.h"

#include <algorithm>
#include <array>

#include "settings/settings.h"

namespace {

// Must stay in colour-table order, since captions and colours are paired by index alone.
const std::array<QString, kColorRowObjects> kCaptions{
    QStringLiteral("Map backcolor"),   QStringLiteral("Zoombox (XOR'ed with map backcolor)"),
    QStringLiteral("Centre of map"),   QStringLiteral("Coastlines"),
    QStringLiteral("Rivers"),          QStringLiteral("International boundaries"),
    QStringLiteral("All airports"),    QStringLiteral("VMA destinations"),
    QStringLiteral("Aircraft symbol"),
};

}  // namespace

std::vector<Rgb> ObjectColorsOf(const ReferenceTables& tables) {
    std::vector<Rgb> objects;
    objects.reserve(std::size_t(kColorRowObjects + tables.fsrvCount()));
    for (const ColorEntry& row : tables.colors) objects.push_back(row.rgb);
    for (const FSrvEntry& service : tables.flightServices) objects.push_back(service.rgb);
    return objects;
}

QStringList ObjectListTexts(const ReferenceTables& tables) {
    QStringList texts(kCaptions.begin(), kCaptions.end());
    for (const FSrvEntry& service : tables.flightServices) texts << service.displayText;
    return texts;
}

// An index outside the nine rows makes at() throw std::out_of_range.
QString ColorRowCaption(int row) { return kCaptions.at(std::size_t(row)); }

// Applying the same colour twice restores the first: 255 ^ 128 = 127, and 127 ^ 128 = 255. The
// casts are needed because ^ yields int, which braces would not narrow.
Rgb XorRgb(Rgb a, Rgb b) {
    return Rgb{std::int16_t(a.red ^ b.red), std::int16_t(a.green ^ b.green),
               std::int16_t(a.blue ^ b.blue)};
}

Rgb PreviewColorOf(const std::vector<Rgb>& objects, int index) {
    if (index == kColorZoom) return XorRgb(objects[kColorZoom], objects[kColorMapBg]);
    return objects[std::size_t(index)];
}

// The centre-of-map row below the zoom-box row, rounded to whole twips.
int LegendPitch() { return kLegendLabelTops[1] - kLegendLabelTops[0]; }

// The pitch is 270 - 60 = 210, so element 2 starts at 1800 + 420 = 2220.
int ServiceLabelTop(int element) { return kLegendLabelTops[8] + element * LegendPitch(); }

int ServiceLineY(int element) { return kServiceLineY + element * LegendPitch(); }

// The design height already includes one service, so none and one both give 2190, and three give
// 2610.
int LegendHeight(int services) {
    return kLegendDesignHeight + std::max(services - 1, 0) * LegendPitch();
}

// Thirteen services need 4710 twips and fit into 4770; fourteen need 4920, so the bar appears with
// a maximum of 150.
LegendScroll LegendScrollFor(int services) {
    const int height = LegendHeight(services);
    if (height <= kPreviewHeight) return LegendScroll{};
    return LegendScroll{true, height - kPreviewHeight, LegendPitch(), 3 * LegendPitch()};
}

// The reverse of ObjectColorsOf: the list must still match the tables in length and order, as
// neither is checked.
void ApplyObjectColors(const std::vector<Rgb>& objects, ReferenceTables& tables) {
    for (std::size_t row = 0; row < tables.colors.size(); ++row)
        tables.colors[row].rgb = objects[row];
    for (std::size_t k = 0; k < tables.flightServices.size(); ++k)
        tables.flightServices[k].rgb = objects[kColorRowObjects + k];
}

QString RgbText(const Rgb& rgb) {
    return QString::number(rgb.red) + u',' + QString::number(rgb.green) + u',' +
           QString::number(rgb.blue);
}

void WriteColorSettings(const QString& iniFile, const ReferenceTables& tables) {
    for (const ColorEntry& row : tables.colors)
        WriteIniValue(iniFile, keys::Colors::Section, row.settingsKey, RgbText(row.rgb));
    for (const FSrvEntry& service : tables.flightServices)
        WriteIniValue(iniFile, keys::FlightColors::Section, service.code, RgbText(service.rgb));
}
