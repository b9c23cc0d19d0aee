#pragma once

#include <QString>
#include <QStringList>

#include "data/referencetables.h"

// The rules of the map settings dialog, apart from its widgets: the centre meridian of the
// World view and the label fonts of the two resolution modes.

enum class CentreOption { Greenwich, Caribbean, Other };

// The World row's centre code: "0" Greenwich, "1" Caribbean, anything else the other meridian.
CentreOption CentreOptionOfCode(const QString& code);

// Which centre controls are bold and which enabled for the chosen option. "other" stands for
// the West/East list and the degrees box (and, for bold only, the degree sign after them).
struct CentreControls {
    bool greenwichBold = false;
    bool caribbeanBold = false;
    bool otherBold = false;
    bool greenwichEnabled = false;
    bool caribbeanEnabled = false;
    bool otherEnabled = false;
    friend bool operator==(const CentreControls&, const CentreControls&) = default;
};
CentreControls CentreControlsFor(CentreOption option);

// The degrees box of the other meridian as the dialog fills it: "West" for a longitude below
// 0, else "East", and the absolute value.
struct OtherMeridian {
    bool west = false;
    QString degrees;
};
OtherMeridian OtherMeridianOf(float centreLon);

// Only digits can be typed, so the one check is the upper limit.
inline constexpr double kMaxMeridianDegrees = 180;
bool MeridianTooLarge(const QString& degreesText);

// What the dialog hands over on OK: the option, the other meridian, the four list texts.
struct MapSettingsChoice {
    CentreOption option = CentreOption::Caribbean;
    OtherMeridian other;
    QString loResFont;
    QString loResSize;
    QString hiResFont;
    QString hiResSize;
};

// OK, for a choice that passed MeridianTooLarge: the World row's code and, for the other
// meridian, its centre longitude (Greenwich and Caribbean keep the old one, so the other
// meridian is remembered), FromLon and ToLon of the World view around the centre (not
// stored: start-up derives them again), then both font rows. Writes CentreWorld,
// CentreWorldAtLON (other meridian only) and the two Fonts keys; a failed write shows its
// message and the rest goes on.
void StoreMapSettings(const QString& iniFile, const MapSettingsChoice& choice, RegionEntry& world,
                      FontTable& fonts);

// "6" … "14".
QStringList FontSizeTexts();
// The font list of the dialog from the installed families as the system reports them, in
// that order: each family once by its plain name, "C059" for "C059 [urw]" and "C059 [UKWN]";
// the foundry stays only where one name comes from two known foundries ("Courier [Adobe]",
// "Courier [Bitstream]").
QStringList FontListEntries(const QStringList& installedFamilies);
// The font list entry for a stored name: equal ignoring case, else the first of the same
// plain name, else "Arial" by its plain name, else the first; -1 for an empty list.
int FontListIndex(const QStringList& families, const QString& storedName);
// The size list entry for a stored size, else the fallback (7 low, 8 high resolution), else
// the first; -1 for an empty list.
int SizeListIndex(const QStringList& sizes, int storedSize, int fallbackSize);
