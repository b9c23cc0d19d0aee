#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "data/networktables.h"

class FlightTable;

// Find anything by the start of any word: airports (ICAO, IATA, name, city, country),
// the airline's flights (number) and its flight services (code, name). Case and accents do
// not count. Build it once; each find works from memory, so it can run on every keystroke.
//
//   SearchIndex index(allAirports, destinations, flightTable, serviceNames);
//   for (const SearchMatch& match : index.find(QStringLiteral("miami intl")))
//       list << match.displayText;  // "KMIA MIA – Miami International Airport, Miami, …"
//   AirportLookup from = index.lookupAirport(QStringLiteral("KIN"));

enum class MatchKind { Airport, Flight, Service };

enum class SearchScope { Everything, AirportsOnly };

struct SearchMatch {
    MatchKind kind = MatchKind::Airport;
    QString code;       // airport ICAO code, flight number, service code
    QString iata;       // airports only
    QString name;       // airport name; a flight's "Kingston → London Heathrow"; service name
    QString city;       // airports only
    QString country;    // airports only
    QString flightKey;  // flights only: the key kept in the selected-flight list
    bool destination = false;  // an airport the airline flies to
    // Airports only: the position in map degrees, for centring the map on it.
    double x = 0;
    double y = 0;
    bool hasPosition = false;
    // "KMIA MIA – Miami International Airport, Miami, United States",
    // "VM 6036 – Kingston → London Heathrow", "Service EUR – Transatlantic Europe"
    QString displayText;
};

// An airport named by the user: found when the text is one airport's ICAO or IATA code,
// or matches exactly one of the airline's destinations, or exactly one airport; otherwise
// candidates holds what it matched (empty for an unknown text).
struct AirportLookup {
    std::optional<SearchMatch> airport;
    std::vector<SearchMatch> candidates;
};

class SearchIndex {
  public:
    static constexpr int kMaxMatches = 50;

    // The index copies what it shows, so the tables need not outlive it. allAirports is
    // allaprt; destinations (dest) marks the airline's airports and names the ends of flights,
    // and a destination missing from allaprt is still found.
    SearchIndex(const AirportDirectory& allAirports, const AirportDirectory& destinations,
                const FlightTable& flights, const std::vector<ServiceName>& services);
    ~SearchIndex();
    SearchIndex(SearchIndex&&) noexcept;
    SearchIndex& operator=(SearchIndex&&) noexcept;

    // Best first: an exact code, then the airline's destinations, then other airports, then
    // flights, then services; within each, matches at the start of the name or city before
    // matches of a later word. Every word of the text must start a word of the match.
    std::vector<SearchMatch> find(const QString& text, SearchScope scope = SearchScope::Everything,
                                  int limit = kMaxMatches) const;

    AirportLookup lookupAirport(const QString& text) const;

  private:
    struct Data;
    std::unique_ptr<Data> data_;
};

// The short text for an airport at the end of a flight: the city, or the name without
// "Airport" when it names the city already ("London Heathrow Airport" -> "London Heathrow").
QString PlaceText(const QString& name, const QString& city);
