/*
 * Checks the number parsing and rounding functions against tables of inputs and expected results.
 * Qt Test runs a test slot once for each row its matching _data slot adds, and QFETCH picks the
 * columns up by name and type, so names and types must agree between the two.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "settings/valuetext.h"

class ValueTextTest : public QObject {
    Q_OBJECT

  private slots:
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void roundToIntegers_data();
    void roundToIntegers();
};

void ValueTextTest::leadingNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    QTest::newRow("whole") << "1200" << 1200.0;
    QTest::newRow("negative") << "-5" << -5.0;
    QTest::newRow("plus sign") << "+7" << 7.0;
    QTest::newRow("decimal point") << "12.75" << 12.75;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("leading spaces") << "   42" << 42.0;
    // Spaces are skipped anywhere in the number, not just in front: 1 and 2 join to 12.
    QTest::newRow("spaces between digits") << " 1 2" << 12.0;
    QTest::newRow("spaces after sign") << " - 5" << -5.0;
    QTest::newRow("spaces around point") << "1 . 5" << 1.5;
    QTest::newRow("trailing letters") << "7x" << 7.0;
    QTest::newRow("digits then letters") << "12abc" << 12.0;
    // Parsing ends at the first character that cannot continue the number, so the e leaves 1, not
    // 1000.
    QTest::newRow("no exponent") << "1e3" << 1.0;
    QTest::newRow("second point ends") << "1.2.3" << 1.2;
    QTest::newRow("comma ends") << "3,5" << 3.0;
    QTest::newRow("no hex prefix") << "&H10" << 0.0;
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    // Without a digit the result is 0, whatever sign or point was read.
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("two signs") << "--3" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("tab is no space") << "\t5" << 0.0;
}

void ValueTextTest::leadingNumber() {
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(LeadingNumber(text), expected);
}

void ValueTextTest::roundHalfEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // Ties go to the even neighbour: 2.5 lies between 2 and 3 and gives 2, while 3.5 gives 4.
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("-0.5") << -0.5 << 0.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("2.4") << 2.4 << 2.0;
    QTest::newRow("2.6") << 2.6 << 3.0;
    QTest::newRow("-2.6") << -2.6 << -3.0;
    // The largest double below 0.5. Adding 0.5 to it already rounds up to 1.0 in double
    // arithmetic, so a floor(value + 0.5) method would give 1 here.
    QTest::newRow("just below half") << 0.49999999999999994 << 0.0;
    // Just below 2^52 doubles are 0.5 apart, so this tie is still exact; its even neighbour ends
    // in 496.
    QTest::newRow("large half") << 4503599627370495.5 << 4503599627370496.0;
}

void ValueTextTest::roundHalfEven() {
    QFETCH(double, value);
    QFETCH(double, expected);
    QCOMPARE(RoundHalfEven(value), expected);
}

void ValueTextTest::roundToIntegers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("int16");
    // The expected values are cast to qint64 below because Qt Test requires each value to have
    // exactly its column's type.
    QTest::addColumn<qint64>("int32");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("half to even") << 6.5 << 6 << qint64(6);
    QTest::newRow("negative half") << -7.5 << -8 << qint64(-8);
    QTest::newRow("int16 max") << 32767.0 << 32767 << qint64(32767);
    // Rounding comes before the range limit: the tie goes to the even 32768, which int16 caps at
    // 32767 and int32 keeps.
    QTest::newRow("rounds past int16 max") << 32767.5 << 32767 << qint64(32768);
    QTest::newRow("int16 min") << -32768.0 << -32768 << qint64(-32768);
    QTest::newRow("below int16 min") << -40000.0 << -32768 << qint64(-40000);
    QTest::newRow("above int32 max") << 3e9 << 32767 << qint64(2147483647);
    // The int32 minimum is written as a subtraction because 2147483648 itself does not fit in a
    // 32-bit int.
    QTest::newRow("below int32 min") << -3e9 << -32768 << qint64(-2147483647 - 1);
    QTest::newRow("infinity") << inf << 32767 << qint64(2147483647);
    QTest::newRow("minus infinity") << -inf << -32768 << qint64(-2147483647 - 1);
    // NaN has no nearest limit, so 0 is expected for both widths.
    QTest::newRow("NaN") << std::nan("") << 0 << qint64(0);
}

void ValueTextTest::roundToIntegers() {
    QFETCH(double, value);
    QFETCH(int, int16);
    QFETCH(qint64, int32);
    QCOMPARE(int(RoundToInt16(value)), int16);
    QCOMPARE(qint64(RoundToInt32(value)), int32);
}

QTEST_GUILESS_MAIN(ValueTextTest)
#include "settings_valuetext_test.moc"
