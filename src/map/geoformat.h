#pragma once

#include <QLocale>
#include <QString>

// Position texts of the status strip: "W075° 30.00'" and "N18° 15.00'". The minutes use the
// decimal separator of the locale and are not carried into the degrees, so a value just
// below a whole degree may read 60.00.
QString FormatLon(double longitude, const QLocale& locale = QLocale());
QString FormatLat(double latitude, const QLocale& locale = QLocale());
