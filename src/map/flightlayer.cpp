#include "map/flightlayer.h"

#include <array>
#include <cmath>

#include "data/flighttable.h"
#include "map/airportlayer.h"
#include "map/airporttable.h"
#include "map/canvas.h"
#include "map/drawnmap.h"
#include "map/flightlegend.h"
#include "map/legclip.h"
#include "map/mapview.h"

namespace {

// Departure, ten stopovers, arrival.
constexpr int kMaxRouteAirports = 12;

float Shifted(float x, double by) { return float(double(x) + by); }

// What every leg of one flight draws with.
struct LegStyle {
    const FlightRecord& flight;
    int legs = 0;
    Rgb color;
};

std::int32_t WindowX(const MapView& view, float x) {
    return std::int32_t(std::floor(double(view.MapScale) * x + view.MapOffX));
}

std::int32_t WindowY(const MapView& view, float y) {
    return std::int32_t(std::floor(double(view.MapScale) * y + view.MapOffY));
}

// The aircraft symbol and the label of the visible part of a leg.
void DrawLegMarks(FlightPass& pass, WindowPoint p1, WindowPoint p2, const QString& label) {
    Canvas& canvas = pass.airports.canvas;
    const LegMarks marks = LegMarksOf(p1, p2, AircraftSymbolSizeOf(pass.airports.view.HiResMode));
    if (pass.options.showAircraftSymbols && marks.hasLength) {
        const Rgb color = canvas.foreColor();
        const int width = canvas.lineWidth();
        canvas.setForeColor(pass.symbolColor);
        canvas.setLineWidth(3);
        canvas.line(float(marks.tail.x), float(marks.tail.y), float(marks.nose.x),
                    float(marks.nose.y));
        canvas.setLineWidth(2);
        canvas.line(float(marks.wingFrom.x), float(marks.wingFrom.y), float(marks.wingTo.x),
                    float(marks.wingTo.y));
        canvas.line(float(marks.tailFrom.x), float(marks.tailFrom.y), float(marks.tailTo.x),
                    float(marks.tailTo.y));
        canvas.setLineWidth(width);
        canvas.setForeColor(color);
    }
    if (pass.options.showFlightNumbers) {
        canvas.setCurrentPosition(float(marks.label.x), float(marks.label.y));
        canvas.print(label);
    }
}

// One leg in map degrees: the short way across the 180th meridian, cut to the view, drawn with
// its marks. True when the leg crosses that meridian, so that it must be drawn once more one
// turn further west. drawn is set when a part lies in the view.
bool DrawLeg(FlightPass& pass, MapLeg leg, const LegStyle& style, int j, const QString& label,
             bool& drawn) {
    const bool crosses = std::abs(double(leg.x1) - leg.x2) > 180;
    if (crosses) {
        float& smaller = leg.x1 < leg.x2 ? leg.x1 : leg.x2;
        smaller = Shifted(smaller, 360);
    }
    const MapView& view = pass.airports.view;
    if (!ClipLegToView(view, leg)) return crosses;
    const WindowPoint p1{WindowX(view, leg.x1), WindowY(view, leg.y1)};
    const WindowPoint p2{WindowX(view, leg.x2), WindowY(view, leg.y2)};
    Canvas& canvas = pass.airports.canvas;
    canvas.setForeColor(style.color);
    canvas.line(float(p1.x), float(p1.y), float(p2.x), float(p2.y));
    if (pass.airports.drawn) {
        pass.airports.drawn->addLeg(DrawnMap::Leg{float(p1.x), float(p1.y), float(p2.x),
                                                  float(p2.y), &style.flight, j, style.legs});
    }
    if (pass.options.showFlightNumbers || pass.options.showAircraftSymbols)
        DrawLegMarks(pass, p1, p2, label);
    drawn = true;
    return crosses;
}

QString LegLabel(const FlightPass& pass, const LegStyle& style, int j) {
    if (!pass.options.showFlightNumbers) return QString();
    if (!pass.options.showLegNumbers) return style.flight.number;
    return style.flight.number + QStringLiteral(" (") + QString::number(j) + u'/' +
           QString::number(style.legs) + u')';
}

// The service entry whose colour a flight takes: the last one with its code, -1 for none.
int ColoringService(const std::vector<FSrvEntry>& services, const QString& code) {
    for (int i = int(services.size()) - 1; i >= 0; --i) {
        if (services[std::size_t(i)].code == code) return i;
    }
    return -1;
}

}  // namespace

bool DrawFlight(FlightPass& pass, const FlightRecord& flight, Rgb color) {
    std::array<const AirportRecord*, kMaxRouteAirports> route{};
    int n = 0;
    const auto add = [&](const QString& code) {
        const AirportRecord* airport = pass.destinations.find(code);
        if (!airport || n == kMaxRouteAirports) return false;
        route[std::size_t(n++)] = airport;
        return true;
    };
    if (!add(flight.departure)) return false;
    for (const QString& stop : flight.stops) {
        if (!add(stop)) return false;
    }
    if (!add(flight.arrival)) return false;

    const MapView& view = pass.airports.view;
    bool needShift = false;
    for (int i = 0; i < n; ++i)
        needShift |= view.MapWraps && route[std::size_t(i)]->x < view.MapFromLon;

    const LegStyle style{flight, n - 1, color};
    bool drawn = false;
    for (const double offset : {0.0, 360.0}) {
        if (offset != 0 && !needShift) break;
        for (int j = 1; j <= style.legs; ++j) {
            const AirportRecord& from = *route[std::size_t(j - 1)];
            const AirportRecord& to = *route[std::size_t(j)];
            const QString label = LegLabel(pass, style, j);
            const MapLeg leg{Shifted(from.x, offset), from.y, Shifted(to.x, offset), to.y};
            if (DrawLeg(pass, leg, style, j, label, drawn)) {
                DrawLeg(pass, MapLeg{Shifted(leg.x1, -360), leg.y1, Shifted(leg.x2, -360), leg.y2},
                        style, j, label, drawn);
            }
            if (pass.options.showAirports)
                DrawAirportAt(pass.airports, from, Shifted(from.x, offset), from.y,
                              pass.airportColor);
        }
        if (pass.options.showAirports) {
            const AirportRecord& arrival = *route[std::size_t(n - 1)];
            DrawAirportAt(pass.airports, arrival, Shifted(arrival.x, offset), arrival.y,
                          pass.airportColor);
        }
    }
    return drawn;
}

std::vector<FlightLegendRow> DrawServiceFlights(FlightPass& pass, const FlightTable& table,
                                                const std::vector<FSrvEntry>& services) {
    std::vector<FlightLegendRow> legend;
    for (const FSrvEntry& service : services) {
        if (!service.show) continue;
        FlightLegendRow row{service.displayText, service.rgb, 0, 0};
        for (const FlightRecord& flight : table.ofService(service.code)) {
            ++row.shown;
            row.flights += DrawFlight(pass, flight, service.rgb) ? 1 : 0;
        }
        if (row.flights > 0) legend.push_back(row);
    }
    return legend;
}

std::vector<FlightLegendRow> DrawSelectedFlights(FlightPass& pass, const FlightTable& table,
                                                 const std::vector<FSrvEntry>& services,
                                                 const QStringList& keys) {
    // One row per service entry; the last is for flights of no service.
    std::vector<FlightLegendRow> rows;
    for (const FSrvEntry& service : services) rows.push_back({service.displayText, service.rgb});
    rows.push_back({QStringLiteral("Other flights"), Rgb{0, 0, 0}});
    for (const QString& key : keys) {
        const FlightRecord* flight = table.findByKey(key);
        if (!flight) continue;
        const int entry = ColoringService(services, flight->service);
        FlightLegendRow& row = rows[entry < 0 ? services.size() : std::size_t(entry)];
        ++row.shown;
        row.flights += DrawFlight(pass, *flight, row.color) ? 1 : 0;
    }
    std::vector<FlightLegendRow> legend;
    for (const FlightLegendRow& row : rows) {
        if (row.flights > 0) legend.push_back(row);
    }
    return legend;
}

void DrawFlightLayer(AirportPass& pass, const FlightScene& scene, AirportSource* destinations,
                     const ColorTable& colors) {
    if (!scene.table) return;
    static const AirportTable kNoDestinations;
    FlightPass flights{pass, destinations ? destinations->table() : kNoDestinations, scene.options,
                       colors[kColorApDest].rgb, colors[kColorAcSymb].rgb};
    const std::vector<FlightLegendRow> legend =
        scene.ShowFSrvFlit
            ? DrawServiceFlights(flights, *scene.table, scene.services)
            : DrawSelectedFlights(flights, *scene.table, scene.services, scene.SeleFlitList);
    if (scene.options.showLegend) {
        DrawFlightLegend(pass.canvas, pass.view, legend,
                         FlightLegendColors{colors[kColorMapBg].rgb, colors[kColorCoast].rgb});
    }
}
