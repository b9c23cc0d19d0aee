#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/networktables.h"

struct FlightRecord;
class FlightDistances;

// The route table: one row per flight with its service, ends, stopovers, legs and distance,
// and the same rows as CSV or tab-separated text.
//
//   std::vector<RouteRow> rows = MakeRouteRows(shownFlights, distances, serviceNames);
//   QString csv = RouteTableText(rows, RouteTextFormat::Csv);

struct RouteRow {
    QString flight;     // flight number
    QString flightKey;  // for the selected-flight list
    QString serviceCode;
    QString serviceName;  // "" when the code is not a known service
    QString from;         // departure code
    QString to;           // arrival code
    QStringList stopovers;
    int legs = 0;
    std::optional<double> metres;  // nullopt when an airport of the route has no position

    std::optional<int> km() const;
    std::optional<int> nm() const;
};

// In the order given; a flight with an airport that is no destination with a usable position
// is left out, as the map leaves it out.
std::vector<RouteRow> MakeRouteRows(const std::vector<const FlightRecord*>& flights,
                                    const FlightDistances& distances,
                                    const std::vector<ServiceName>& services);

enum class RouteTextFormat {
    Csv,  // comma-separated, fields quoted as RFC 4180 asks, CRLF line ends
    Tsv,  // tab-separated, LF line ends; tabs and line breaks inside a field become spaces
};

// The header "flight,service,from,to,stopovers,legs,km,nm" then one line per row; the
// stopovers joined by spaces, an unknown distance empty.
QString RouteTableText(const std::vector<RouteRow>& rows, RouteTextFormat format);
// One line of such text, its line end included.
QString TextLine(const QStringList& fields, RouteTextFormat format);

// The header's column names, in order.
QStringList RouteTableColumns();
