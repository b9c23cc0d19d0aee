/*
 * Checks two functions that take a criteria set: the one that decides whether an airport passes
 * and the one that puts the set into a line of text. SetWith builds the sets, starting from the
 * default and switching on the listed criteria, and Airport builds the fields to test against
 * them. Both tests are tables, so a new case is one more row. The tests of the defaults and of the
 * reset compare with DefaultDelimitation, which SetWith also rests on.
 */
#include <QTest>

#include "delimitation/delimitation.h"

// The airport test and the one-line description of a criteria set.

namespace {

// One criterion switched on with an option and its bounds, the others as the default.
struct On {
    // An option with a single bound, Gr or Kl, uses von and leaves bis at 0; the two options for
    // ILS need neither.
    Criterion criterion;
    Option option;
    std::int32_t von = 0;
    std::int32_t bis = 0;
};

DelimitationSet SetWith(std::initializer_list<On> criteria) {
    DelimitationSet set = DefaultDelimitation();
    for (const On& on : criteria) {
        set.on(on.criterion) = 1;
        // Clears all options first, since the default has Zw selected and exactly one may be on.
        // The bounds go to the chosen option only; those of the others keep their zeros.
        for (int o = 0; o < kOptionCount; ++o) set.option(on.criterion, Option(o)) = false;
        set.option(on.criterion, on.option) = true;
        set.value(on.criterion, on.option, Bound::Von) = on.von;
        set.value(on.criterion, on.option, Bound::Bis) = on.bis;
    }
    return set;
}

// ils nullptr: the field holds no value.
AirportCriteriaFields Airport(std::optional<std::int32_t> elevation,
                              std::optional<std::int32_t> runways,
                              std::optional<std::int32_t> length, const char* ils) {
    // An empty text and no value are different things: "" gives a field that holds an empty
    // string, nullptr gives one that holds nothing.
    return AirportCriteriaFields{elevation, runways, length,
                                 ils ? std::optional(QString::fromLatin1(ils)) : std::nullopt};
}

// Has a value in every field, so a row that uses it cannot fail for want of one.
const AirportCriteriaFields kTypical = Airport(500, 2, 8000, "1");

}  // namespace

// Lets Qt Test carry the type in a data column; addColumn and QFETCH need it.
Q_DECLARE_METATYPE(DelimitationSet)
Q_DECLARE_METATYPE(AirportCriteriaFields)

class DelimitationCriteriaTest : public QObject {
    Q_OBJECT

  private slots:
    void defaultsHaveEveryCriterionOffAndZwSelected();
    void airportTest_data();
    void airportTest();
    void description_data();
    void description();
    void resetPutsBothSetsBack();
};

void DelimitationCriteriaTest::defaultsHaveEveryCriterionOffAndZwSelected() {
    const DelimitationSet set = DefaultDelimitation();
    for (int c = 0; c < kCriterionCount; ++c) {
        QCOMPARE(set.CriterionOn[std::size_t(c)], std::uint8_t(0));
        // Zw is preselected even though the criterion is off, so switching one on without choosing
        // an option means Zw with the bounds 0 and 0.
        QVERIFY(set.option(Criterion(c), Option::Zw));
        QVERIFY(!set.option(Criterion(c), Option::Gr));
        QVERIFY(!set.option(Criterion(c), Option::Kl));
        for (const auto& bounds : set.Value[std::size_t(c)])
            QCOMPARE(bounds, (std::array<std::int32_t, 2>{0, 0}));
    }
}

void DelimitationCriteriaTest::airportTest_data() {
    QTest::addColumn<DelimitationSet>("set");
    QTest::addColumn<AirportCriteriaFields>("airport");
    QTest::addColumn<bool>("passes");

    const DelimitationSet none = DefaultDelimitation();
    QTest::newRow("no criterion on passes every airport") << none << kTypical << true;
    QTest::newRow("no criterion on passes a record without values")
        << none << Airport({}, {}, {}, nullptr) << true;

    // The rows below step over each end by one: 499 fails, 500 and 1000 pass, 1001 fails. A
    // comparison that left out the bound would show at once.
    const auto zw = SetWith({{Criterion::Elev, Option::Zw, 500, 1000}});
    QTest::newRow("Zw: lower bound included") << zw << Airport(500, 2, 8000, "1") << true;
    QTest::newRow("Zw: upper bound included") << zw << Airport(1000, 2, 8000, "1") << true;
    QTest::newRow("Zw: strictly between") << zw << Airport(750, 2, 8000, "1") << true;
    QTest::newRow("Zw: below") << zw << Airport(499, 2, 8000, "1") << false;
    QTest::newRow("Zw: above") << zw << Airport(1001, 2, 8000, "1") << false;
    // With both ends at 3 the range holds a single value, which is how an exact number is asked
    // for.
    const auto equal = SetWith({{Criterion::RwyAnz, Option::Zw, 3, 3}});
    QTest::newRow("Zw equal bounds: that value") << equal << Airport(0, 3, 0, "0") << true;
    QTest::newRow("Zw equal bounds: one more") << equal << Airport(0, 4, 0, "0") << false;
    // The bounds are not swapped: 700 is not at least 1000, so it fails, although it lies between
    // the two numbers.
    QTest::newRow("Zw reversed bounds pass nothing")
        << SetWith({{Criterion::Elev, Option::Zw, 1000, 500}}) << Airport(700, 2, 8000, "1")
        << false;
    const auto gr = SetWith({{Criterion::RwyLen, Option::Gr, 10000}});
    QTest::newRow("Gr: bound included") << gr << Airport(0, 1, 10000, "0") << true;
    QTest::newRow("Gr: below") << gr << Airport(0, 1, 9999, "0") << false;
    const auto kl = SetWith({{Criterion::Elev, Option::Kl, 0}});
    QTest::newRow("Kl: bound included") << kl << Airport(0, 1, 100, "0") << true;
    // The comparison has to be signed. Read as an unsigned 32-bit number, -54 would be 4294967242
    // and fail the upper bound of 0.
    QTest::newRow("Kl: below sea level passes, signed") << kl << Airport(-54, 1, 100, "0") << true;
    QTest::newRow("Kl: above") << kl << Airport(1, 1, 100, "0") << false;

    // A criterion that is off is ignored, even with values that would fail.
    DelimitationSet off = SetWith({{Criterion::Elev, Option::Gr, 90000}});
    // The bound of 90000 stays in the set and the typical airport's 500 is far below it, so only
    // the switch can make this row pass.
    off.on(Criterion::Elev) = 0;
    QTest::newRow("criterion off with failing values is ignored") << off << kTypical << true;

    // The two options are not each other's opposite: one wants exactly "1", the other exactly "0".
    // A "2" or an empty text therefore passes neither, and blanks are not trimmed.
    const auto mit = SetWith({{Criterion::ILS, kOptionMit}});
    const auto ohne = SetWith({{Criterion::ILS, kOptionOhne}});
    QTest::newRow("with ILS: \"1\"") << mit << Airport(0, 1, 0, "1") << true;
    QTest::newRow("with ILS: \"0\"") << mit << Airport(0, 1, 0, "0") << false;
    QTest::newRow("with ILS: \"2\"") << mit << Airport(0, 1, 0, "2") << false;
    QTest::newRow("with ILS: empty text") << mit << Airport(0, 1, 0, "") << false;
    QTest::newRow("without ILS: \"0\"") << ohne << Airport(0, 1, 0, "0") << true;
    QTest::newRow("without ILS: \"1\"") << ohne << Airport(0, 1, 0, "1") << false;
    QTest::newRow("without ILS: empty text") << ohne << Airport(0, 1, 0, "") << false;
    QTest::newRow("without ILS: \" 0\" is not \"0\"") << ohne << Airport(0, 1, 0, " 0") << false;

    // A field without a value fails a criterion that is on and does not matter to one off.
    QTest::newRow("no elevation, elevation on")
        << SetWith({{Criterion::Elev, Option::Kl, 30000}}) << Airport({}, 2, 8000, "1") << false;
    QTest::newRow("no elevation, runways on")
        << SetWith({{Criterion::RwyAnz, Option::Gr, 1}}) << Airport({}, 2, 8000, "1") << true;
    // With and without alike need a value; a field that holds nothing is not read as "no ILS".
    QTest::newRow("no ILS value, ILS on") << mit << Airport(0, 1, 0, nullptr) << false;
    QTest::newRow("no runway length, ILS on") << mit << Airport(0, 1, {}, "1") << true;

    // All criteria that are on must be met. The airport of the first row sits right on its bounds,
    // 500, 2 and 10000, and each later row spoils one field, so neither the first nor the last
    // criterion can decide alone.
    const auto all = SetWith({{Criterion::Elev, Option::Zw, 0, 500},
                              {Criterion::RwyAnz, Option::Gr, 2},
                              {Criterion::RwyLen, Option::Gr, 10000},
                              {Criterion::ILS, kOptionMit}});
    QTest::newRow("all four met") << all << Airport(500, 2, 10000, "1") << true;
    QTest::newRow("all four, the last fails") << all << Airport(500, 2, 10000, "0") << false;
    QTest::newRow("all four, one in the middle fails")
        << all << Airport(500, 1, 10000, "1") << false;
}

void DelimitationCriteriaTest::airportTest() {
    QFETCH(DelimitationSet, set);
    QFETCH(AirportCriteriaFields, airport);
    QFETCH(bool, passes);
    QCOMPARE(AirportPassesDelimitation(set, airport), passes);
}

void DelimitationCriteriaTest::description_data() {
    QTest::addColumn<DelimitationSet>("set");
    QTest::addColumn<QString>("text");

    // A set with nothing on gets a sentence of its own, so the line is never empty.
    QTest::newRow("nothing on") << DefaultDelimitation() << "No delimitations set";
    QTest::newRow("example: elevation or higher")
        << SetWith({{Criterion::Elev, Option::Gr, 1000}}) << "Elevation is 1000 ft or higher";
    // Equal bounds are worded as one number, not as "between 2 and 2". The parts follow one
    // another in the order of the criteria, parted by " - ".
    QTest::newRow("example: two runways with ILS")
        << SetWith({{Criterion::RwyAnz, Option::Zw, 2, 2}, {Criterion::ILS, kOptionMit}})
        << "2 runways - With ILS";
    QTest::newRow("example: three criteria")
        << SetWith({{Criterion::Elev, Option::Zw, 0, 500},
                    {Criterion::RwyLen, Option::Kl, 6000},
                    {Criterion::ILS, kOptionOhne}})
        << "Elevation is between 0 and 500 ft - Longest runway is 6000 ft or shorter - Without "
           "ILS";
    // The noun stays in the plural for one runway as well; the text is fixed, so a change of
    // wording must change this row.
    QTest::newRow("one runway, Zw 1 and 1")
        << SetWith({{Criterion::RwyAnz, Option::Zw, 1, 1}}) << "1 runways";
    QTest::newRow("elevation, equal bounds")
        << SetWith({{Criterion::Elev, Option::Zw, 500, 500}}) << "Elevation is 500 ft";
    QTest::newRow("runway length, equal bounds")
        << SetWith({{Criterion::RwyLen, Option::Zw, 6000, 6000}}) << "Longest runway is 6000 ft";
    // The sign is kept in the text, as places below sea level are valid bounds.
    QTest::newRow("elevation or lower, negative")
        << SetWith({{Criterion::Elev, Option::Kl, -5}}) << "Elevation is -5 ft or lower";
    QTest::newRow("runways between")
        << SetWith({{Criterion::RwyAnz, Option::Zw, 2, 4}}) << "Between 2 and 4 runways";
    QTest::newRow("runways or more")
        << SetWith({{Criterion::RwyAnz, Option::Gr, 3}}) << "3 runways or more";
    QTest::newRow("runways or less")
        << SetWith({{Criterion::RwyAnz, Option::Kl, 1}}) << "1 runways or less";
    QTest::newRow("longest runway between")
        << SetWith({{Criterion::RwyLen, Option::Zw, 5000, 12000}})
        << "Longest runway is between 5000 and 12000 ft";
    QTest::newRow("longest runway or longer, with ILS: the user's example")
        << SetWith({{Criterion::RwyLen, Option::Gr, 10000}, {Criterion::ILS, kOptionMit}})
        << "Longest runway is 10000 ft or longer - With ILS";
    // The separator goes between parts only, so a criterion that stands alone, even the last one,
    // has none before it.
    QTest::newRow("ILS alone: no separator at the start")
        << SetWith({{Criterion::ILS, kOptionOhne}}) << "Without ILS";

    // The values of a criterion that is off are not described; Zw is described by its own
    // bounds even when another option's bounds are set.
    DelimitationSet off =
        SetWith({{Criterion::Elev, Option::Gr, 3000}, {Criterion::RwyAnz, Option::Gr, 2}});
    // Elevation comes first in the text, so leaving it out also shows that the runways then start
    // the line without a separator.
    off.on(Criterion::Elev) = 0;
    QTest::newRow("criterion off is left out") << off << "2 runways or more";
    DelimitationSet kept = SetWith({{Criterion::Elev, Option::Zw, 10, 20}});
    // Writes a bound for Gr while Zw stays selected. The number 999 must not appear, since only
    // the selected option's bounds are read.
    kept.value(Criterion::Elev, Option::Gr, Bound::Von) = 999;
    QTest::newRow("other options' bounds do not show")
        << kept << "Elevation is between 10 and 20 ft";
}

void DelimitationCriteriaTest::description() {
    QFETCH(DelimitationSet, set);
    QFETCH(QString, text);
    const QString described = DescribeDelimitation(set);
    QCOMPARE(described, text);
    // The comparison above already fixes the text; these checks hold for each row's expected text
    // too, so a new row with a stray separator or a line break fails.
    QVERIFY(!described.startsWith(QStringLiteral(" - ")));
    QVERIFY(!described.endsWith(QStringLiteral(" - ")));
    QVERIFY(!described.contains(u'\n') && !described.contains(u'\r'));
}

void DelimitationCriteriaTest::resetPutsBothSetsBack() {
    DelimitationSets sets;
    // The two sets differ from the default and from each other, so resetting just one of them, or
    // copying one to the other, would fail below.
    sets.DeliAprtCriteria = SetWith({{Criterion::ILS, kOptionMit}});
    sets.DeliDestCriteria = SetWith({{Criterion::Elev, Option::Kl, 3}});
    ResetDelimitations(sets);
    QCOMPARE(sets.DeliAprtCriteria, DefaultDelimitation());
    QCOMPARE(sets.DeliDestCriteria, DefaultDelimitation());
}

// Runs without an application object, as the tested functions work on plain values and need no
// event loop, window or screen.
QTEST_APPLESS_MAIN(DelimitationCriteriaTest)
#include "delimitation_criteria_test.moc"
