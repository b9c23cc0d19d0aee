/*
 * Converts between the stored centre and font settings and the values the map settings dialog
 * shows, without touching a widget. For display, a centre code, a longitude and stored font names
 * and sizes become control states and list positions. For storing, the choice updates the caller's
 * World row and font table in memory and goes to the settings file as text.
 */
#include "dialogs/mapsettings.h"

#include <cmath>

#include "map/mapview.h"
#include "settings/settings.h"
#include "settings/valuetext.h"

namespace {

int indexIgnoringCase(const QStringList& list, const QString& text) {
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].compare(text, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

void storeFont(const QString& iniFile, FontEntry& font, const QString& name, const QString& size) {
    font.name = name;
    // The parsed number, not the raw text, is written below, so table and file agree: "Arial" and
    // "8" are stored as "Arial,8".
    font.size = Int16FromText(size);
    WriteIniValue(iniFile, keys::Fonts::Section, font.settingsKey,
                  font.name + u',' + QString::number(font.size));
}

}  // namespace

CentreOption CentreOptionOfCode(const QString& code) {
    if (code == u"0") return CentreOption::Greenwich;
    if (code == u"1") return CentreOption::Caribbean;
    return CentreOption::Other;
}

CentreControls CentreControlsFor(CentreOption option) {
    CentreControls controls;
    controls.greenwichBold = controls.greenwichEnabled = option == CentreOption::Greenwich;
    controls.caribbeanBold = controls.caribbeanEnabled = option == CentreOption::Caribbean;
    controls.otherBold = controls.otherEnabled = option == CentreOption::Other;
    return controls;
}

OtherMeridian OtherMeridianOf(float centreLon) {
    // The sign moves into the west flag: -75 becomes west with "75", and 0 counts as east.
    return OtherMeridian{centreLon < 0, QString::number(std::abs(double(centreLon)))};
}

bool MeridianTooLarge(const QString& degreesText) {
    return LeadingNumber(degreesText) > kMaxMeridianDegrees;
}

void StoreMapSettings(const QString& iniFile, const MapSettingsChoice& choice, RegionEntry& world,
                      FontTable& fonts) {
    // These starting values are the Caribbean case, 75 degrees west; the branches below replace
    // them for the other two options.
    QString code = QStringLiteral("1");
    double centre = -75;
    if (choice.option == CentreOption::Greenwich) {
        code = QStringLiteral("0");
        centre = 0;
    } else if (choice.option == CentreOption::Other) {
        code = QStringLiteral("2");
        const double degrees = LeadingNumber(choice.other.degrees);
        // West 0 is Greenwich, stored as 0 rather than "-0".
        centre = choice.other.west && degrees != 0 ? -degrees : degrees;
        world.centreLon = float(centre);
    }
    world.code = code;
    WriteIniValue(iniFile, keys::Region::CentreWorld, code);
    if (choice.option == CentreOption::Other)
        WriteIniValue(iniFile, keys::Region::CentreWorldAtLON, QString::number(centre));

    // Uses the local centre, because world.centreLon still holds the remembered other meridian
    // when Greenwich or Caribbean was chosen.
    const WorldSpan span = WorldViewOf(centre);
    world.fromLon = span.fromLon;
    world.toLon = span.toLon;

    storeFont(iniFile, fonts[kFontLoRes], choice.loResFont, choice.loResSize);
    storeFont(iniFile, fonts[kFontHiRes], choice.hiResFont, choice.hiResSize);
}

QStringList FontSizeTexts() {
    QStringList sizes;
    for (int size = 6; size <= 14; ++size) sizes << QString::number(size);
    return sizes;
}

int FontListIndex(const QStringList& families, const QString& storedName) {
    if (families.isEmpty()) return -1;
    int index = indexIgnoringCase(families, storedName);
    if (index < 0) index = indexIgnoringCase(families, QStringLiteral("Arial"));
    return index < 0 ? 0 : index;
}

int SizeListIndex(const QStringList& sizes, int storedSize, int fallbackSize) {
    if (sizes.isEmpty()) return -1;
    // With the sizes 6 to 14, a stored 20 is not found, and a fallback of 7 then gives index 1.
    int index = int(sizes.indexOf(QString::number(storedSize)));
    if (index < 0) index = int(sizes.indexOf(QString::number(fallbackSize)));
    return index < 0 ? 0 : index;
}
