/*
 * Finds airports, flights and services by the beginnings of typed words. The constructor turns
 * each source record into an Item holding its ready-made result, its folded search words and its
 * rank tier, then lists the words in one sorted token array. find() collects candidates for one
 * query word from that array, checks the other words against each candidate directly and ranks
 * what is left; lookupAirport() builds on find() to settle on a single airport. Tokens name items
 * by index, so the items must keep their order once the tokens exist.
 */
#include "network/searchindex.h"

#include <QSet>
#include <algorithm>
#include <tuple>

#include "data/flighttable.h"
#include "network/searchtext.h"

namespace {

// Lower ranks first.
enum Tier : std::uint8_t { kExactCode, kDestination, kOtherAirport, kFlight, kService };

struct Item {
    SearchMatch match;
    QStringList words;         // every folded word the item can be found by
    QStringList exactCodes;    // folded codes that put it first when typed whole
    QStringList leadingWords;  // folded first words of the name and city
    // kExactCode is not stored here; find() assigns it for the query at hand.
    Tier tier = kOtherAirport;
};

struct Token {
    QString word;
    std::uint32_t item = 0;
    // Only the word counts, so equal_range finds the tokens of a word whatever their item number
    // is.
    bool operator<(const Token& other) const { return word < other.word; }
};

QString DashJoin(const QString& head, const QString& tail) {
    return head + QStringLiteral(" – ") + tail;
}

Item AirportItem(const AirportEntry& airport, bool destination) {
    Item item;
    SearchMatch& m = item.match;
    m.kind = MatchKind::Airport;
    m.code = airport.code;
    m.iata = airport.iata;
    m.name = airport.name;
    m.city = airport.city;
    m.country = airport.country;
    m.destination = destination;
    m.x = airport.x;
    m.y = airport.y;
    m.hasPosition = airport.hasPosition;
    // Empty parts are left out of both lists, so a missing IATA code or city leaves no stray space
    // or comma in the text.
    QStringList head{airport.code};
    if (!airport.iata.isEmpty()) head << airport.iata;
    QStringList tail;
    for (const QString& part : {airport.name, airport.city, airport.country}) {
        if (!part.isEmpty()) tail << part;
    }
    m.displayText = DashJoin(head.join(u' '), tail.join(QStringLiteral(", ")));
    for (const QString& field :
         {airport.code, airport.iata, airport.name, airport.city, airport.country})
        item.words << FoldedWords(field);
    item.exactCodes << FoldedText(airport.code);
    if (!airport.iata.isEmpty()) item.exactCodes << FoldedText(airport.iata);
    // The country is left out on purpose of ranking: within a tier, an airport found only by its
    // country sorts after one whose name or city begins with the first typed word.
    for (const QString& field : {airport.name, airport.city}) {
        const QStringList words = FoldedWords(field);
        if (!words.isEmpty()) item.leadingWords << words.constFirst();
    }
    item.tier = destination ? kDestination : kOtherAirport;
    return item;
}

QString PlaceOf(const QString& code, const AirportDirectory& destinations) {
    const AirportEntry* airport = destinations.find(code);
    // A place that is not among the destinations is shown by its bare code.
    return airport ? PlaceText(airport->name, airport->city) : code;
}

Item FlightItem(const FlightRecord& flight, const AirportDirectory& destinations) {
    Item item;
    SearchMatch& m = item.match;
    m.kind = MatchKind::Flight;
    m.code = flight.number;
    m.flightKey = flight.key;
    m.name = PlaceOf(flight.departure, destinations) + QStringLiteral(" → ") +
             PlaceOf(flight.arrival, destinations);
    m.displayText = DashJoin(flight.number, m.name);
    item.words = FoldedWords(flight.number);
    // "VM6036" finds "VM 6036" too.
    const QString joined = item.words.join(QString());
    if (item.words.size() > 1) item.words << joined;
    // find() joins the typed words the same way, so "VM 6036" and "VM6036" both count as the exact
    // number.
    item.exactCodes << joined;
    if (!item.words.isEmpty()) item.leadingWords << item.words.constFirst();
    item.tier = kFlight;
    return item;
}

Item ServiceItem(const ServiceName& service) {
    Item item;
    SearchMatch& m = item.match;
    m.kind = MatchKind::Service;
    m.code = service.code;
    m.name = service.name;
    m.displayText = DashJoin(QStringLiteral("Service ") + service.code, service.name);
    item.words = FoldedWords(service.code) + FoldedWords(service.name);
    item.exactCodes << FoldedText(service.code);
    // mid() gives an empty list for a service without a name, where taking the first element would
    // be invalid.
    item.leadingWords = FoldedWords(service.name).mid(0, 1);
    item.tier = kService;
    return item;
}

// A typed word with its long form looked up once, not once per word it is held against.
struct QueryWord {
    QString text;
    QString longForm;

    explicit QueryWord(const QString& word) : text(word), longForm(LongFormOf(word)) {}
    // The typed text may be just the beginning of a word, but its long form must equal the whole
    // word. Data::collect() applies the same rule to the token array; change both together, since
    // find() uses one for the narrowing word and the other for the rest.
    bool starts(const QString& word) const {
        return word.startsWith(text) || (!longForm.isEmpty() && word == longForm);
    }
    bool startsAny(const QStringList& words) const {
        return std::any_of(words.begin(), words.end(),
                           [&](const QString& word) { return starts(word); });
    }
};

// Two typed words may be met by the same item word. With no words left to check, as after a
// one-word query, each item passes.
bool Matches(const Item& item, const std::vector<QueryWord>& queryWords) {
    return std::all_of(queryWords.begin(), queryWords.end(),
                       [&](const QueryWord& queryWord) { return queryWord.startsAny(item.words); });
}

}  // namespace

struct SearchIndex::Data {
    std::vector<Item> items;
    std::vector<Token> tokens;  // sorted by word

    // The items with a word that the query word starts (or whose short form it is).
    // Each item once, however many of its words the query word starts.
    std::vector<std::uint32_t> collect(const QString& queryWord) const {
        std::vector<std::uint32_t> found;
        std::vector<bool> seen(items.size());
        const auto take = [&](const Token& token) {
            if (seen[token.item]) return;
            seen[token.item] = true;
            found.push_back(token.item);
        };
        // In sorted order the words sharing a beginning stand side by side from the lower bound
        // on, so the scan can stop at the first word that differs.
        auto from = std::lower_bound(tokens.begin(), tokens.end(), Token{queryWord, 0});
        for (auto t = from; t != tokens.end() && t->word.startsWith(queryWord); ++t) take(*t);
        const QString longForm = LongFormOf(queryWord);
        if (longForm.isEmpty()) return found;
        auto range = std::equal_range(tokens.begin(), tokens.end(), Token{longForm, 0});
        for (auto t = range.first; t != range.second; ++t) take(*t);
        return found;
    }
};

SearchIndex::SearchIndex(const AirportDirectory& allAirports, const AirportDirectory& destinations,
                         const FlightTable& flights, const std::vector<ServiceName>& services)
    : data_(std::make_unique<Data>()) {
    std::vector<Item>& items = data_->items;
    items.reserve(allAirports.size() + flights.size() + services.size());
    // Codes already added, so an airport in both directories gets one item. Its texts and position
    // then come from allAirports, and the destinations only supply the flag; the second loop adds
    // those that allAirports lacks.
    QSet<QString> seen;
    for (const AirportEntry& airport : allAirports.entries()) {
        if (seen.contains(airport.code)) continue;
        seen.insert(airport.code);
        items.push_back(AirportItem(airport, destinations.contains(airport.code)));
    }
    for (const AirportEntry& airport : destinations.entries()) {
        if (seen.contains(airport.code)) continue;
        seen.insert(airport.code);
        items.push_back(AirportItem(airport, true));
    }
    for (const FlightRecord& flight : flights.flights())
        items.push_back(FlightItem(flight, destinations));
    for (const ServiceName& service : services) items.push_back(ServiceItem(service));

    // An item's place in the list is also the last tie-break in find(): airports, then flights,
    // then services, each in source order.
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        QStringList words = items[i].words;
        words.removeDuplicates();
        for (const QString& word : words) data_->tokens.push_back(Token{word, i});
    }
    // collect() searches by halving, so the tokens must be sorted before the first query.
    std::sort(data_->tokens.begin(), data_->tokens.end());
}

// The destructor and moves are defined here, where Data is complete.
SearchIndex::~SearchIndex() = default;
SearchIndex::SearchIndex(SearchIndex&&) noexcept = default;
SearchIndex& SearchIndex::operator=(SearchIndex&&) noexcept = default;

std::vector<SearchMatch> SearchIndex::find(const QString& text, SearchScope scope,
                                           int limit) const {
    const QStringList queryWords = FoldedWords(text);
    if (queryWords.isEmpty() || limit <= 0) return {};
    // Kept apart from the list below, because the erase there may remove the very word that was
    // typed first.
    const QueryWord first(queryWords.constFirst());
    std::vector<QueryWord> others(queryWords.begin(), queryWords.end());
    // The longest word narrows the candidates most; they all match it already.
    const auto narrowest = std::max_element(
        others.begin(), others.end(),
        [](const QueryWord& a, const QueryWord& b) { return a.text.size() < b.text.size(); });
    // Must come before the erase, which invalidates the iterator.
    const std::vector<std::uint32_t> candidates = data_->collect(narrowest->text);
    others.erase(narrowest);

    const QString whole = queryWords.join(QString());
    using Rank = std::tuple<int, int, std::uint32_t>;  // tier, later word, table order
    std::vector<Rank> ranked;
    for (std::uint32_t id : candidates) {
        const Item& item = data_->items[id];
        if (scope == SearchScope::AirportsOnly && item.match.kind != MatchKind::Airport) continue;
        if (!Matches(item, others)) continue;
        // A code typed whole outranks the item's own tier, so a complete flight number comes
        // before a destination that merely matches.
        const int tier = item.exactCodes.contains(whole) ? kExactCode : item.tier;
        ranked.emplace_back(tier, first.startsAny(item.leadingWords) ? 0 : 1, id);
    }
    const std::size_t count = std::min<std::size_t>(ranked.size(), std::size_t(limit));
    // Tuples compare left to right: (1, 0, 7) comes before (1, 1, 2), because the leading-word
    // match outweighs table order. Only the first count entries need sorting.
    std::partial_sort(ranked.begin(), ranked.begin() + std::ptrdiff_t(count), ranked.end());
    std::vector<SearchMatch> matches;
    matches.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        matches.push_back(data_->items[std::get<2>(ranked[i])].match);
    return matches;
}

// Tries three answers in turn: a candidate whose code or IATA code is the whole text, the only
// destination among the candidates, then the only candidate. One destination among four matches is
// taken; two destinations leave the airport unset, with the candidates still filled in.
AirportLookup SearchIndex::lookupAirport(const QString& text) const {
    AirportLookup lookup;
    lookup.candidates = find(text, SearchScope::AirportsOnly);
    const QString folded = FoldedText(text.trimmed());
    for (const SearchMatch& match : lookup.candidates) {
        if (FoldedText(match.code) == folded ||
            (!match.iata.isEmpty() && FoldedText(match.iata) == folded)) {
            lookup.airport = match;
            return lookup;
        }
    }
    const auto destinations = std::count_if(lookup.candidates.begin(), lookup.candidates.end(),
                                            [](const SearchMatch& m) { return m.destination; });
    if (destinations == 1) {
        lookup.airport = *std::find_if(lookup.candidates.begin(), lookup.candidates.end(),
                                       [](const SearchMatch& m) { return m.destination; });
    } else if (lookup.candidates.size() == 1) {
        lookup.airport = lookup.candidates.front();
    }
    return lookup;
}

// Prefers the city unless the name already contains it: "Gatwick Airport" in "London" gives
// "London", while "London Gatwick Airport" gives "London Gatwick". The size check keeps a name
// that is nothing but the suffix from becoming empty.
QString PlaceText(const QString& name, const QString& city) {
    if (!city.isEmpty() && !name.contains(city)) return city;
    QString place = name;
    const QString suffix = QStringLiteral(" Airport");
    if (place.endsWith(suffix) && place.size() > suffix.size()) place.chop(suffix.size());
    return place.isEmpty() ? city : place;
}
