/*
 * Decides whether an airport meets a set of criteria, and puts the same set into words for
 * display. Both paths walk kNumericCriteria, skip what is not on and take the active option from
 * SelectedOption, so the test and the text agree on which option and bounds count. ILS has no
 * bounds and is handled apart, after the numeric criteria. Nothing here keeps state between calls:
 * the caller owns the sets, and a reset overwrites them whole.
 */
#include "delimitation/delimitation.h"

#include <QStringList>

namespace {

// The order here is also the order of the fragments in the description. ILS stays out because its
// flags mean with or without, not a range.
constexpr Criterion kNumericCriteria[] = {Criterion::Elev, Criterion::RwyAnz, Criterion::RwyLen};

// The option the test and the description use: Zw when its flag is set, else Gr, else Kl.
Option SelectedOption(const DelimitationSet& set, Criterion c) {
    // The flags are independent, so several or none may be set: the first match wins, and with no
    // flag set Kl applies.
    if (set.option(c, Option::Zw)) return Option::Zw;
    if (set.option(c, Option::Gr)) return Option::Gr;
    return Option::Kl;
}

// Bounds are inclusive: under Zw with Von 2 and Bis 4, the values 2 and 4 pass and 5 fails; under
// Gr or Kl a value equal to Von passes. With Von above Bis, Zw lets no value pass.
bool PassesNumeric(const DelimitationSet& set, Criterion c, std::optional<std::int32_t> field) {
    if (!field) return false;
    const std::int32_t x = *field;
    const Option o = SelectedOption(set, c);
    const std::int32_t von = set.value(c, o, Bound::Von);
    switch (o) {
        case Option::Zw:
            return von <= x && x <= set.value(c, o, Bound::Bis);
        case Option::Gr:
            return x >= von;
        case Option::Kl:
            break;
    }
    return x <= von;
}

// The ILS label only completes the switch; the caller passes nothing but entries of
// kNumericCriteria.
std::optional<std::int32_t> NumericField(const AirportCriteriaFields& airport, Criterion c) {
    switch (c) {
        case Criterion::Elev:
            return airport.elevation;
        case Criterion::RwyAnz:
            return airport.runways;
        case Criterion::RwyLen:
        case Criterion::ILS:
            break;
    }
    return airport.longestRunway;
}

// The texts of one numeric criterion: before V, between V and B, after B (option Zw with
// V ≠ B), then for V = B, Gr and Kl the text before and after V.
struct NumericTexts {
    const char* between[3];
    const char* equal[2];
    const char* greater[2];
    const char* less[2];
};

const NumericTexts& TextsOf(Criterion c) {
    static const NumericTexts elev{{"Elevation is between ", " and ", " ft"},
                                   {"Elevation is ", " ft"},
                                   {"Elevation is ", " ft or higher"},
                                   {"Elevation is ", " ft or lower"}};
    static const NumericTexts runways{{"Between ", " and ", " runways"},
                                      {"", " runways"},
                                      {"", " runways or more"},
                                      {"", " runways or less"}};
    static const NumericTexts length{{"Longest runway is between ", " and ", " ft"},
                                     {"Longest runway is ", " ft"},
                                     {"Longest runway is ", " ft or longer"},
                                     {"Longest runway is ", " ft or shorter"}};
    if (c == Criterion::Elev) return elev;
    if (c == Criterion::RwyAnz) return runways;
    return length;
}

QString Around(const char* const (&texts)[2], std::int32_t v) {
    return QString::fromLatin1(texts[0]) + QString::number(v) + QString::fromLatin1(texts[1]);
}

QString NumericFragment(const DelimitationSet& set, Criterion c) {
    const NumericTexts& texts = TextsOf(c);
    const Option o = SelectedOption(set, c);
    const std::int32_t v = set.value(c, o, Bound::Von);
    switch (o) {
        case Option::Zw: {
            const std::int32_t b = set.value(c, o, Bound::Bis);
            // A range of one value reads as that value: 2 and 2 give "2 runways", while 2 and 4
            // give "Between 2 and 4 runways".
            if (v == b) return Around(texts.equal, v);
            return QString::fromLatin1(texts.between[0]) + QString::number(v) +
                   QString::fromLatin1(texts.between[1]) + QString::number(b) +
                   QString::fromLatin1(texts.between[2]);
        }
        case Option::Gr:
            return Around(texts.greater, v);
        case Option::Kl:
            break;
    }
    return Around(texts.less, v);
}

}  // namespace

DelimitationSet DefaultDelimitation() {
    DelimitationSet set;
    // Selecting an option does not switch its criterion on; CriterionOn stays 0, so the default
    // set passes every airport.
    for (Criterion c : kNumericCriteria) set.option(c, Option::Zw) = true;
    set.option(Criterion::ILS, kOptionMit) = true;
    return set;
}

void ResetDelimitations(DelimitationSets& sets) {
    sets.DeliAprtCriteria = DefaultDelimitation();
    sets.DeliDestCriteria = DefaultDelimitation();
}

bool AirportPassesDelimitation(const DelimitationSet& set, const AirportCriteriaFields& airport) {
    for (Criterion c : kNumericCriteria) {
        if (set.on(c) == 1 && !PassesNumeric(set, c, NumericField(airport, c))) return false;
    }
    if (set.on(Criterion::ILS) != 1) return true;
    if (!airport.ils) return false;
    const bool with = set.option(Criterion::ILS, kOptionMit);
    // The text must match exactly: a value other than "1" or "0" fails with either option.
    return *airport.ils == QLatin1String(with ? "1" : "0");
}

// Elevation on with Gr and 5000, plus ILS on with Mit, gives "Elevation is 5000 ft or higher -
// With ILS".
QString DescribeDelimitation(const DelimitationSet& set) {
    QStringList fragments;
    for (Criterion c : kNumericCriteria) {
        if (set.on(c) == 1) fragments << NumericFragment(set, c);
    }
    if (set.on(Criterion::ILS) == 1) {
        fragments << (set.option(Criterion::ILS, kOptionMit) ? QStringLiteral("With ILS")
                                                             : QStringLiteral("Without ILS"));
    }
    if (fragments.isEmpty()) return QStringLiteral("No delimitations set");
    return fragments.join(QStringLiteral(" - "));
}
