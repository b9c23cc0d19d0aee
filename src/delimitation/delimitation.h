#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

// The airport criteria of one map layer, its delimitation: elevation, number of runways,
// length of the longest runway and ILS equipment, each switched on or off by itself. An
// airport is drawn only when it meets every criterion that is on.

enum class Criterion { Elev = 0, RwyAnz, RwyLen, ILS };
inline constexpr int kCriterionCount = 4;

// Options of the three numeric criteria; the ILS criterion uses the first two as Mit / Ohne.
enum class Option { Zw = 0, Gr, Kl };
inline constexpr Option kOptionMit = Option::Zw;   // airport with ILS
inline constexpr Option kOptionOhne = Option::Gr;  // airport without ILS
inline constexpr int kOptionCount = 3;

// The two bounds kept per option: Zw uses both, Gr and Kl only Von.
enum class Bound { Von = 0, Bis };

struct DelimitationSet {
    // 1 = the criterion is on, 0 = off; only exactly 1 counts as on.
    std::array<std::uint8_t, kCriterionCount> CriterionOn{};
    // The selected option of each criterion.
    std::array<std::array<bool, kOptionCount>, kCriterionCount> OptionOn{};
    // The bounds of every option, kept while another option is selected.
    std::array<std::array<std::array<std::int32_t, 2>, kOptionCount>, kCriterionCount> Value{};

    std::uint8_t& on(Criterion c) { return CriterionOn[std::size_t(c)]; }
    std::uint8_t on(Criterion c) const { return CriterionOn[std::size_t(c)]; }
    bool& option(Criterion c, Option o) { return OptionOn[std::size_t(c)][std::size_t(o)]; }
    bool option(Criterion c, Option o) const { return OptionOn[std::size_t(c)][std::size_t(o)]; }
    std::int32_t& value(Criterion c, Option o, Bound b) {
        return Value[std::size_t(c)][std::size_t(o)][std::size_t(b)];
    }
    std::int32_t value(Criterion c, Option o, Bound b) const {
        return Value[std::size_t(c)][std::size_t(o)][std::size_t(b)];
    }

    friend bool operator==(const DelimitationSet&, const DelimitationSet&) = default;
};

// The two sets of the program: for the layer of all airports and for the VMA destinations.
struct DelimitationSets {
    DelimitationSet DeliAprtCriteria;
    DelimitationSet DeliDestCriteria;
};

// Every criterion off, option Zw (Mit for ILS) selected, every bound 0.
DelimitationSet DefaultDelimitation();

// Puts both sets to the default.
void ResetDelimitations(DelimitationSets& sets);

// The four criteria fields of an airport record; nullopt where the record holds no value.
struct AirportCriteriaFields {
    std::optional<std::int32_t> elevation;      // AP_Elev, feet
    std::optional<std::int32_t> runways;        // AP_RwyNr
    std::optional<std::int32_t> longestRunway;  // AP_RwyMaxL, feet
    std::optional<QString> ils;                 // AP_ILS as text: "1" with ILS, "0" without
};

// True when the airport meets every criterion of the set that is on. A field without a value
// fails a criterion that is on and does not matter to one that is off.
bool AirportPassesDelimitation(const DelimitationSet& set, const AirportCriteriaFields& airport);

// One line naming the criteria that are on, joined by " - ", or "No delimitations set".
QString DescribeDelimitation(const DelimitationSet& set);
