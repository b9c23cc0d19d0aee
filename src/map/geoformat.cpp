/*
 * Writes a coordinate as hemisphere letter, whole degrees and decimal minutes; the sign only picks
 * the letter, so zero reads E or N.
 */
#include "map/geoformat.h"

#include <algorithm>
#include <cmath>

namespace {

QString FormatPosition(QChar hemisphere, double magnitude, int degreeDigits,
                       const QLocale& locale) {
    // 75.5 splits into 75 degrees and 30 minutes, which reads 075° 30.00' with three degree
    // digits.
    const double degrees = std::floor(magnitude);
    const double minutes = (magnitude - degrees) * 60.0;
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    QString minuteText = plain.toString(minutes, 'f', 2);
    // "00.00": the rounded minutes decide the padding, so 9.996 reads 10.00, not 010.00.
    if (minuteText.size() < 5) minuteText.prepend(plain.zeroDigit());
    return QStringLiteral("%1%2\u00B0 %3'")
        .arg(hemisphere)
        .arg(static_cast<long long>(degrees), degreeDigits, 10, QLatin1Char('0'))
        .arg(minuteText);
}

}  // namespace

QString FormatLon(double longitude, const QLocale& locale) {
    const QChar hemisphere = longitude < 0 ? u'W' : u'E';
    return FormatPosition(hemisphere, std::fabs(longitude), 3, locale);
}

QString FormatLat(double latitude, const QLocale& locale) {
    const QChar hemisphere = latitude < 0 ? u'S' : u'N';
    // Latitudes past the pole are held at 90, so 90.3 reads N90° 00.00'; longitudes are not
    // limited.
    return FormatPosition(hemisphere, std::min(std::fabs(latitude), 90.0), 2, locale);
}
