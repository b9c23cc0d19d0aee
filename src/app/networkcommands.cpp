/*
 * Answers the network questions of the command line as text. ParseNetworkQuery checks the parsed
 * options and gives a NetworkQuery, a usage error or neither; RunNetworkQuery then opens the data,
 * passes the query to the function for its kind and closes the data again. Those functions write
 * the answer to the stream and return the status, while messages about names that cannot be
 * resolved go through showMessage instead.
 */
#include "app/networkcommands.h"

#include <QCommandLineParser>
#include <QTextStream>

#include "app/programstate.h"
#include "app/startupsteps.h"
#include "network/airportflights.h"
#include "network/connections.h"
#include "network/routerows.h"
#include "network/searchindex.h"
#include "platform/platform.h"

namespace {

QString KindName(MatchKind kind) {
    switch (kind) {
        case MatchKind::Airport:
            return QStringLiteral("airport");
        case MatchKind::Flight:
            return QStringLiteral("flight");
        case MatchKind::Service:
            return QStringLiteral("service");
    }
    return {};
}

// The airport a FROM or TO argument names, or the message why it names none.
std::optional<QString> ResolveAirport(const SearchIndex& index, const QString& text,
                                      const QString& role) {
    // Three outcomes: one airport gives its code, no candidates gives the "matches no airport"
    // message, and otherwise the candidates are listed one per line so that the user can repeat
    // the command with a code.
    const AirportLookup lookup = index.lookupAirport(text);
    if (lookup.airport) return lookup.airport->code;
    if (lookup.candidates.empty()) {
        showMessage(QStringLiteral("%1 '%2' matches no airport.").arg(role, text),
                    MessageIcon::Error);
        return std::nullopt;
    }
    QStringList lines{QStringLiteral("%1 '%2' matches several airports; give one of their codes:")
                          .arg(role, text)};
    for (const SearchMatch& match : lookup.candidates) lines << match.displayText;
    showMessage(lines.join(u'\n'), MessageIcon::Error);
    return std::nullopt;
}

// With no match FindLines gives an empty text, so only the status tells a script that nothing was
// found.
int RunFind(const NetworkModel& network, const NetworkQuery& query, QTextStream& out) {
    const std::vector<SearchMatch> matches = network.search().find(query.text);
    out << FindLines(matches);
    return matches.empty() ? 1 : 0;
}

int RunConnections(const NetworkModel& network, const NetworkQuery& query, QTextStream& out) {
    const std::optional<QString> from =
        ResolveAirport(network.search(), query.from, QStringLiteral("FROM"));
    // An unresolved FROM ends the command before TO is looked up, so one run reports one of the
    // two at most. Status 2 marks a bad argument, against 1 for two good airports without an
    // itinerary.
    if (!from) return 2;
    const std::optional<QString> to =
        ResolveAirport(network.search(), query.to, QStringLiteral("TO"));
    if (!to) return 2;
    const std::vector<Itinerary> itineraries =
        network.connections().find(*from, *to, query.changes);
    out << ItineraryLines(itineraries);
    return itineraries.empty() ? 1 : 0;
}

// The result points into the table's own records, so it is valid only while the table is
// unchanged. No services given means every flight, as does "all"; the order is the table's.
std::vector<const FlightRecord*> FlightsOf(const FlightTable& table,
                                           const std::optional<ExportFlights>& services) {
    std::vector<const FlightRecord*> flights;
    for (const FlightRecord& flight : table.flights()) {
        if (!services || services->all || services->codes.contains(flight.service))
            flights.push_back(&flight);
    }
    return flights;
}

int RunRoutes(const ProgramState& state, const NetworkQuery& query, QTextStream& out) {
    if (query.flights) {
        // The codes are checked before anything is written, so a mistyped service gives a message
        // and status 2 instead of a table that silently lacks its flights.
        const QString unknown = UnknownServiceMessage(state.tables.flightServices, *query.flights);
        if (!unknown.isEmpty()) {
            showMessage(unknown, MessageIcon::Error);
            return 2;
        }
    }
    const NetworkModel& network = *state.network;
    const std::vector<RouteRow> rows =
        MakeRouteRows(FlightsOf(state.flightData.flights, query.flights), network.distances(),
                      network.services());
    out << RouteTableText(rows, query.format);
    // A table without rows is still an answer, unlike an empty result of the other two questions.
    return 0;
}

}  // namespace

// An option with a value name takes a value; routes has none and is a plain switch. The defaults
// told here, 1 change and csv, are set by the initialisers in NetworkQuery and have to be changed
// together with them.
NetworkOptions::NetworkOptions()
    : find(QStringLiteral("find"),
           QStringLiteral("Print the airports, flights and services that TEXT finds, best first, "
                          "one per line: kind, code, IATA code, name, city, country, separated "
                          "by tabs. Status 1 when nothing matches."),
           QStringLiteral("TEXT")),
      connections(QStringLiteral("connections"),
                  QStringLiteral("Usage: --connections FROM TO. Print the itineraries from FROM "
                                 "to TO on the airline's flights, best first, one per line: "
                                 "flights, change airports, legs, km, separated by tabs. FROM "
                                 "and TO are ICAO or IATA codes, or a text that names one of "
                                 "the airline's destinations or one airport. By route only: "
                                 "the data has no times. Status 1 when there is none."),
                  QStringLiteral("FROM")),
      changes(QStringLiteral("changes"),
              QStringLiteral("With --connections: at most this many changes (default 1)."),
              QStringLiteral("0|1|2")),
      routes(QStringLiteral("routes"),
             QStringLiteral("Print the route table of the flights of --flights (default all) "
                            "with the header flight,service,from,to,stopovers,legs,km,nm.")),
      format(QStringLiteral("format"),
             QStringLiteral("With --routes: comma-separated (csv, the default) or "
                            "tab-separated (tsv)."),
             QStringLiteral("csv|tsv")) {}

NetworkParse ParseNetworkQuery(const QCommandLineParser& parser, const NetworkOptions& options,
                               const QCommandLineOption& flightsOption) {
    // The sum of the three flags tells the cases apart: 0 is no question, 1 a usable one, 2 or 3 a
    // conflict.
    const int asked = int(parser.isSet(options.find)) + int(parser.isSet(options.connections)) +
                      int(parser.isSet(options.routes));
    const QStringList positional = parser.positionalArguments();
    NetworkParse result;
    if (asked == 0) {
        // A stray --flights is not refused here, because it also belongs to --export.
        if (parser.isSet(options.changes) || parser.isSet(options.format))
            result.error =
                QStringLiteral("--changes goes with --connections, --format with --routes");
        return result;
    }
    if (asked > 1) {
        result.error = QStringLiteral("--find, --connections and --routes go one at a time");
        return result;
    }
    NetworkQuery query;
    // The option itself holds only one value, so for "--connections EGLL LFPG" the parser gives
    // EGLL as the value and LFPG as the positional argument. For the other questions a positional
    // argument is an error.
    if (parser.isSet(options.connections)) {
        query.kind = NetworkQuery::Kind::Connections;
        if (positional.size() != 1) {
            result.error = QStringLiteral("--connections wants FROM TO: two airports");
            return result;
        }
        query.from = parser.value(options.connections);
        query.to = positional.constFirst();
    } else if (!positional.isEmpty()) {
        result.error = QStringLiteral("unexpected argument '%1'").arg(positional.constFirst());
        return result;
    }
    if (parser.isSet(options.changes)) {
        const std::optional<int> changes = ParseChanges(parser.value(options.changes));
        // A bad value and a good value with the wrong question give the same message, which names
        // both conditions.
        if (!changes || query.kind != NetworkQuery::Kind::Connections) {
            result.error = QStringLiteral("--changes wants 0, 1 or 2, with --connections");
            return result;
        }
        query.changes = *changes;
    }
    // The kind must be settled before --format and --flights are checked, since both are accepted
    // for routes only. For --find it still has its default here, which is not Routes.
    if (parser.isSet(options.routes)) query.kind = NetworkQuery::Kind::Routes;
    const bool routes = query.kind == NetworkQuery::Kind::Routes;
    if (parser.isSet(options.format)) {
        const std::optional<RouteTextFormat> format =
            ParseRouteFormat(parser.value(options.format));
        if (!format || !routes) {
            result.error = QStringLiteral("--format wants csv or tsv, with --routes");
            return result;
        }
        query.format = *format;
    }
    if (parser.isSet(flightsOption)) {
        query.flights = ParseExportFlights(parser.value(flightsOption));
        // A value that does not parse leaves query.flights empty, which would otherwise mean all
        // flights; returning the error keeps a typing mistake from widening the table.
        if (!query.flights || !routes) {
            result.error = QStringLiteral(
                "--flights wants 'all' or flight-service codes separated by commas, with "
                "--routes or --export");
            return result;
        }
    }
    if (parser.isSet(options.find)) {
        query.kind = NetworkQuery::Kind::Find;
        query.text = parser.value(options.find);
        // Blanks alone are refused, but the text that goes into the search keeps its outer blanks.
        if (query.text.trimmed().isEmpty()) {
            result.error = QStringLiteral("--find wants a text");
            return result;
        }
    }
    // Set only after all the checks, so a result never holds both a query and an error. With
    // neither, no network question was asked.
    result.query = query;
    return result;
}

// The text is compared whole, not converted to a number, so "01", "+1" and " 1" are refused.
std::optional<int> ParseChanges(const QString& text) {
    if (text == u"0") return 0;
    if (text == u"1") return 1;
    if (text == u"2") return 2;
    return std::nullopt;
}

// Letter case counts: "CSV" is refused.
std::optional<RouteTextFormat> ParseRouteFormat(const QString& text) {
    if (text == u"csv") return RouteTextFormat::Csv;
    if (text == u"tsv") return RouteTextFormat::Tsv;
    return std::nullopt;
}

QString FindLines(const std::vector<SearchMatch>& matches) {
    QString text;
    for (const SearchMatch& m : matches)
        text += TextLine({KindName(m.kind), m.code, m.iata, m.name, m.city, m.country},
                         RouteTextFormat::Tsv);
    return text;
}

QString ItineraryLines(const std::vector<Itinerary>& itineraries) {
    QString text;
    for (const Itinerary& trip : itineraries) {
        // An unknown distance becomes an empty last column, not 0, so each line still has four
        // columns.
        const std::optional<int> km = trip.km();
        text += TextLine({trip.flightsText(), trip.via.join(u' '), QString::number(trip.legs),
                          km ? QString::number(*km) : QString()},
                         RouteTextFormat::Tsv);
    }
    return text;
}

int RunNetworkQuery(ProgramState& state, const QString& currentDirectory, const NetworkQuery& query,
                    QTextStream& out) {
    state.paths = ResolveAppPaths(currentDirectory);
    // The paths are resolved first because the check and the opening work from them. The databases
    // are closed on failure too, as the opening may have stopped halfway.
    if (!CheckDataFiles(state.paths) || !OpenProgramData(state)) {
        CloseProgramDatabases(state);
        return 1;
    }
    int status = 1;
    switch (query.kind) {
        case NetworkQuery::Kind::Find:
            status = RunFind(*state.network, query, out);
            break;
        case NetworkQuery::Kind::Connections:
            status = RunConnections(*state.network, query, out);
            break;
        case NetworkQuery::Kind::Routes:
            status = RunRoutes(state, query, out);
            break;
    }
    // The answer is pushed out of the stream's buffer before the databases are closed and the
    // status is returned.
    out.flush();
    CloseProgramDatabases(state);
    return status;
}
