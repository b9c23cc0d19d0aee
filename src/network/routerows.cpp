/*
 * Builds the rows of the route table from flights and writes them as comma- or tab-separated text.
 * MakeRouteRows joins each flight with its distance and service name; RouteTableText then sends
 * the header and the rows through the same TextLine, which escapes the fields and ends the line.
 * The names in RouteTableColumns and the values in Fields match by position alone, so a column
 * must be added, removed or moved in both.
 */
#include "network/routerows.h"

#include <QHash>

#include "data/flighttable.h"
#include "network/flightdistances.h"
#include "network/geodesy.h"

// Each unit is rounded from the metres, not from the other unit: 2700 m is 3 km and 1 nm, while
// going by way of 3 km would give 2 nm.
std::optional<int> RouteRow::km() const {
    return metres ? std::optional(WholeKilometres(*metres)) : std::nullopt;
}

std::optional<int> RouteRow::nm() const {
    return metres ? std::optional(WholeNauticalMiles(*metres)) : std::nullopt;
}

std::vector<RouteRow> MakeRouteRows(const std::vector<const FlightRecord*>& flights,
                                    const FlightDistances& distances,
                                    const std::vector<ServiceName>& services) {
    QHash<QString, QString> serviceNames;
    for (const ServiceName& service : services) {
        // The first name listed for a code wins; insert alone would replace it with a later one.
        if (!serviceNames.contains(service.code)) serviceNames.insert(service.code, service.name);
    }
    std::vector<RouteRow> rows;
    rows.reserve(flights.size());
    for (const FlightRecord* flight : flights) {
        // A flight with an airport the map cannot place is not drawn, so it has no row either.
        const std::optional<double> metres = distances.total(*flight);
        if (!metres) continue;
        RouteRow row;
        row.flight = flight->number;
        row.flightKey = flight->key;
        row.serviceCode = flight->service;
        row.serviceName = serviceNames.value(flight->service);
        row.from = flight->departure;
        row.to = flight->arrival;
        row.stopovers = flight->stops;
        row.legs = int(flight->stops.size()) + 1;
        row.metres = metres;
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList RouteTableColumns() {
    return {QStringLiteral("flight"), QStringLiteral("service"),   QStringLiteral("from"),
            QStringLiteral("to"),     QStringLiteral("stopovers"), QStringLiteral("legs"),
            QStringLiteral("km"),     QStringLiteral("nm")};
}

namespace {

QString CsvField(const QString& field) {
    if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
        !field.contains(u'\r'))
        return field;
    QString quoted = field;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // 5" x becomes "5"" x".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

QString TsvField(QString field) {
    for (QChar& c : field) {
        if (c == u'\t' || c == u'\n' || c == u'\r') c = u' ';
    }
    return field;
}

// An unknown distance stays an empty cell, distinct from a real 0.
QString Number(std::optional<int> value) { return value ? QString::number(*value) : QString(); }

QStringList Fields(const RouteRow& row) {
    return {row.flight,       row.serviceCode,          row.from,
            row.to,           row.stopovers.join(u' '), QString::number(row.legs),
            Number(row.km()), Number(row.nm())};
}

}  // namespace

QString TextLine(const QStringList& fields, RouteTextFormat format) {
    const bool csv = format == RouteTextFormat::Csv;
    QStringList cells;
    for (const QString& field : fields) cells << (csv ? CsvField(field) : TsvField(field));
    return cells.join(csv ? u',' : u'\t') + (csv ? QStringLiteral("\r\n") : QStringLiteral("\n"));
}

QString RouteTableText(const std::vector<RouteRow>& rows, RouteTextFormat format) {
    QString text = TextLine(RouteTableColumns(), format);
    for (const RouteRow& row : rows) text += TextLine(Fields(row), format);
    return text;
}
