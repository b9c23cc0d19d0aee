#pragma once

#include <QCommandLineOption>
#include <QString>
#include <optional>
#include <vector>

#include "app/mapexport.h"
#include "network/routerows.h"

class QCommandLineParser;
class QTextStream;
struct Itinerary;
struct ProgramState;
struct SearchMatch;

// The command line's questions about the network (--find, --connections, --routes): the
// same logic the window asks, answered as text lines for scripts.

struct NetworkQuery {
    enum class Kind { Find, Connections, Routes };
    Kind kind = Kind::Find;
    QString text;                          // --find
    QString from, to;                      // --connections
    int changes = 1;                       // --changes
    std::optional<ExportFlights> flights;  // --routes --flights; none: all
    RouteTextFormat format = RouteTextFormat::Csv;
};

// The options of the questions, for the command line's parser; --flights is the export's.
struct NetworkOptions {
    QCommandLineOption find;
    QCommandLineOption connections;
    QCommandLineOption changes;
    QCommandLineOption routes;
    QCommandLineOption format;

    NetworkOptions();
    QList<QCommandLineOption> all() const { return {find, connections, changes, routes, format}; }
};

// What the parsed command line asks of the network: no query when none of --find,
// --connections, --routes is given; otherwise the query, or the usage error. TO of
// --connections is the parser's one positional argument.
struct NetworkParse {
    std::optional<NetworkQuery> query;
    QString error;
};
NetworkParse ParseNetworkQuery(const QCommandLineParser& parser, const NetworkOptions& options,
                               const QCommandLineOption& flightsOption);

// "0", "1" or "2"; nullopt for anything else.
std::optional<int> ParseChanges(const QString& text);
// "csv" or "tsv"; nullopt for anything else.
std::optional<RouteTextFormat> ParseRouteFormat(const QString& text);

// One tab-separated line per match: kind, code, iata, name, city, country.
QString FindLines(const std::vector<SearchMatch>& matches);
// One tab-separated line per itinerary: flights joined by " + ", via airports joined by " ",
// legs, km.
QString ItineraryLines(const std::vector<Itinerary>& itineraries);

// Opens the data in currentDirectory (the program folder) without a window and writes the
// answer to out. Returns 0 with an answer; 1 when nothing matches or no itinerary exists, or
// the data cannot be opened; 2 for an airport or service code that names none or several
// (the message, with the candidates, goes through the platform layer).
int RunNetworkQuery(ProgramState& state, const QString& currentDirectory, const NetworkQuery& query,
                    QTextStream& out);
