/*
 * Checks the text FormatLon and FormatLat give for a position: a hemisphere letter, padded degrees
 * and minutes with two decimals. One test passes an English locale, the other relies on the
 * default locale.
 */
#include <QLocale>
#include <QTest>

#include "map/geoformat.h"

class MapInteractionGeoFormatTest : public QObject {
    Q_OBJECT

  private slots:
    void formatsPosition_data();
    void formatsPosition();
    void usesTheUsersDecimalSeparator();
};

void MapInteractionGeoFormatTest::formatsPosition_data() {
    QTest::addColumn<bool>("longitude");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("west longitude") << true << -75.5 << QStringLiteral("W075\u00B0 30.00'");
    QTest::newRow("Greenwich is east") << true << 0.0 << QStringLiteral("E000\u00B0 00.00'");
    QTest::newRow("date line from the west")
        << true << -180.0 << QStringLiteral("W180\u00B0 00.00'");
    QTest::newRow("minutes padded") << true << 5.1 << QStringLiteral("E005\u00B0 06.00'");
    // The minutes are 9.9996, below 10 before rounding and 10.00 after it; padding by the
    // unrounded value would give 010.00.
    QTest::newRow("minutes rounding up to 10 not padded twice")
        << true << 0.16666 << QStringLiteral("E000\u00B0 10.00'");
    // The minutes are 59.9994 and print as 60.00, with no carry into the degrees.
    QTest::newRow("minutes that round to 60 are kept")
        << true << 10.99999 << QStringLiteral("E010\u00B0 60.00'");
    QTest::newRow("north latitude") << false << 18.25 << QStringLiteral("N18\u00B0 15.00'");
    QTest::newRow("south latitude") << false << -33.5 << QStringLiteral("S33\u00B0 30.00'");
    QTest::newRow("latitude stops at 90") << false << 95.0 << QStringLiteral("N90\u00B0 00.00'");
    QTest::newRow("South Pole") << false << -90.0 << QStringLiteral("S90\u00B0 00.00'");
}

void MapInteractionGeoFormatTest::formatsPosition() {
    QFETCH(bool, longitude);
    QFETCH(double, value);
    QFETCH(QString, text);
    // A fixed locale keeps the expected decimal point independent of the machine's settings.
    const QLocale english(QLocale::English);
    QCOMPARE(longitude ? FormatLon(value, english) : FormatLat(value, english), text);
}

void MapInteractionGeoFormatTest::usesTheUsersDecimalSeparator() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German));
    const QString lon = FormatLon(-75.5);
    const QString lat = FormatLat(18.25);
    // Restored before the comparisons, since a failing QCOMPARE leaves the function at once and
    // German would stay the default.
    QLocale::setDefault(saved);
    QCOMPARE(lon, QStringLiteral("W075\u00B0 30,00'"));
    QCOMPARE(lat, QStringLiteral("N18\u00B0 15,00'"));
}

QTEST_GUILESS_MAIN(MapInteractionGeoFormatTest)
#include "map_interaction_geoformat_test.moc"
