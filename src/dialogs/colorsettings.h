#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "data/referencetables.h"

// The rules of the colour settings dialog, apart from its widgets. The objects are the nine
// colour rows (index 0..8, in colour-table order) and then the flight services (index 8 + k
// for service k = 1..n). All positions are window units (twips).

inline constexpr int kColorRowObjects = kColorCount;

// The working copy of every object's colour, and the list texts in the same order: the
// nine captions, then the services' display texts.
std::vector<Rgb> ObjectColorsOf(const ReferenceTables& tables);
QStringList ObjectListTexts(const ReferenceTables& tables);
// The caption of colour row i (0 "Map backcolor", 1 "Zoombox (XOR'ed with map backcolor)" …).
QString ColorRowCaption(int row);

// Bitwise exclusive or of two colour values.
Rgb XorRgb(Rgb a, Rgb b);
// The colour object i shows in the preview: the zoom-box sample (object 1) is the zoom
// colour xor the background, as the zoom box appears on the map; every other object its own.
Rgb PreviewColorOf(const std::vector<Rgb>& objects, int index);

// The legend: design tops of the name labels of objects 1 to 8 and of the first flight
// service, left to right in the table below the samples; the pitch of one row is the distance of
// the first two; one flight service row per service, the first at its design place.
inline constexpr int kLegendLabelLeft = 2325;
inline constexpr int kLegendLabelTops[] = {60, 270, 480, 690, 900, 1110, 1320, 1530, 1800};
inline constexpr int kServiceLineY = 1905;
inline constexpr int kLegendWidth = 6000;
inline constexpr int kLegendDesignHeight = 2190;  // with one flight service
inline constexpr int kPreviewWidth = 6255;        // the visible area, legend and scroll bar
inline constexpr int kPreviewHeight = 4770;
int LegendPitch();
int ServiceLabelTop(int element);  // element k - 1 of service k
int ServiceLineY(int element);
int LegendHeight(int services);

// The preview's scroll bar: shown only when the legend is higher than the preview; then it
// scrolls by one row or by three. Its range is a 32-bit number of twips, so any number of
// services can be reached.
struct LegendScroll {
    bool visible = false;
    int maximum = 0;
    int singleStep = 0;
    int pageStep = 0;
};
LegendScroll LegendScrollFor(int services);

// OK: the working copy into the colour table and the flight-service list, then every
// "Colors" key and every "FlightColors" key written as red,green,blue. A failed write shows
// its message and the others are still written.
void ApplyObjectColors(const std::vector<Rgb>& objects, ReferenceTables& tables);
void WriteColorSettings(const QString& iniFile, const ReferenceTables& tables);
QString RgbText(const Rgb& rgb);
