/*
 * Turns the map settings dialog's choice into stored values and stored values back into what the
 * dialog shows. Opening the dialog goes through the functions that pick an option, a degrees text
 * or a list index. OK goes through StoreMapSettings, which updates the caller's World row and font
 * table in place as well as the settings file. Font names pass through SplitFamily, so that a name
 * stored with a foundry tag still finds its family when the list shows it without one, and the
 * other way round.
 */
#include "dialogs/mapsettings.h"

#include <QHash>
#include <QRegularExpression>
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

// A family as the font system names it: "Name [foundry]" when it knows the font under more
// than one foundry tag. The foundry is empty when there is none or it is fontconfig's "UKWN"
// (unknown); tags that differ only in letter case or blanks are one foundry.
struct FamilyName {
    QString plain;
    QString foundry;  // as reported, without blanks
    QString key() const { return foundry.toLower(); }
};

// The tag is the last bracket pair at the very end of the name, so "Courier [Adobe]" gives
// "Courier" and "Adobe". A name without such an ending comes back whole, with an empty foundry.
FamilyName SplitFamily(const QString& family) {
    static const QRegularExpression tagged(QStringLiteral("^(.*\\S)\\s*\\[([^\\]]*)\\]$"));
    const QRegularExpressionMatch match = tagged.match(family);
    if (!match.hasMatch()) return {family.trimmed(), {}};
    QString foundry = match.captured(2).trimmed();
    if (foundry.compare(QStringLiteral("UKWN"), Qt::CaseInsensitive) == 0) foundry.clear();
    return {match.captured(1), foundry};
}

// Strips the tag on both sides, so "Courier [Adobe]" matches "courier". With several foundries of
// one name, the first in the list wins.
int indexOfPlainName(const QStringList& list, const QString& name) {
    const QString plain = SplitFamily(name).plain;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (SplitFamily(list[i]).plain.compare(plain, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

// Updates the table entry first and writes the file from it, so both hold the same converted size.
// Arial at 8 is written as "Arial,8".
void storeFont(const QString& iniFile, FontEntry& font, const QString& name, const QString& size) {
    font.name = name;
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

// Each comparison is evaluated before the two assignments, so its result lands in both flags. One
// option is therefore bold and enabled while the other two are neither.
CentreControls CentreControlsFor(CentreOption option) {
    CentreControls controls;
    controls.greenwichBold = controls.greenwichEnabled = option == CentreOption::Greenwich;
    controls.caribbeanBold = controls.caribbeanEnabled = option == CentreOption::Caribbean;
    controls.otherBold = controls.otherEnabled = option == CentreOption::Other;
    return controls;
}

// -75 gives West and "75"; 0 gives East and "0".
OtherMeridian OtherMeridianOf(float centreLon) {
    return OtherMeridian{centreLon < 0, QString::number(std::abs(double(centreLon)))};
}

// The limit itself is allowed: 180 passes, 181 does not.
bool MeridianTooLarge(const QString& degreesText) {
    return LeadingNumber(degreesText) > kMaxMeridianDegrees;
}

void StoreMapSettings(const QString& iniFile, const MapSettingsChoice& choice, RegionEntry& world,
                      FontTable& fonts) {
    QString code = QStringLiteral("1");
    // The starting values are those of the Caribbean option, which has no branch of its own below.
    // West is negative, so -75 is 75 degrees West.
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

    // The span comes from the local centre, not from world.centreLon: for Greenwich and Caribbean
    // that field still holds the remembered other meridian.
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

// Needs two passes, because whether a family keeps its tag depends on names that may come later in
// the list.
QStringList FontListEntries(const QStringList& installedFamilies) {
    // The known foundries of each plain name, by its name in lower case.
    QHash<QString, QStringList> foundries;
    for (const QString& family : installedFamilies) {
        const FamilyName name = SplitFamily(family);
        QStringList& known = foundries[name.plain.toLower()];
        if (!name.foundry.isEmpty() && !known.contains(name.key())) known << name.key();
    }
    QStringList entries;
    for (const QString& family : installedFamilies) {
        const FamilyName name = SplitFamily(family);
        const bool tagged = foundries.value(name.plain.toLower()).size() > 1;
        // Among known foundries an unknown one is one of them again.
        if (tagged && name.foundry.isEmpty()) continue;
        const QString entry =
            tagged ? name.plain + QStringLiteral(" [") + name.foundry + u']' : name.plain;
        // Without a tag, a second foundry of the same family yields the same text and is dropped
        // here. The first spelling reported is the one kept.
        if (indexIgnoringCase(entries, entry) < 0) entries << entry;
    }
    return entries;
}

int FontListIndex(const QStringList& families, const QString& storedName) {
    if (families.isEmpty()) return -1;
    int index = indexIgnoringCase(families, storedName);
    if (index < 0) index = indexOfPlainName(families, storedName);
    if (index < 0) index = indexOfPlainName(families, QStringLiteral("Arial"));
    return index < 0 ? 0 : index;
}

// With sizes "6" to "14" and a fallback of 7, a stored 9 gives index 3, while a stored 20 is not
// in the list and gives index 1.
int SizeListIndex(const QStringList& sizes, int storedSize, int fallbackSize) {
    if (sizes.isEmpty()) return -1;
    int index = int(sizes.indexOf(QString::number(storedSize)));
    if (index < 0) index = int(sizes.indexOf(QString::number(fallbackSize)));
    return index < 0 ? 0 : index;
}
