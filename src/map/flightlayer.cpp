#include "map/flightlayer.h"

#include <QStringBuilder>
#include <cmath>
#include <functional>
#include <optional>
#include <span>

#include "data/flighttable.h"
#include "map/airportlayer.h"
#include "map/airporttable.h"
#include "map/canvas.h"
#include "map/drawnmap.h"
#include "map/flightbundles.h"
#include "map/labelqueue.h"
#include "map/lastcopies.h"
#include "map/legclip.h"
#include "map/legpath.h"
#include "map/mapview.h"

namespace {

// Near 360 a float steps by about 0.00003 degrees, so the sum is taken in double and rounded only
// once.
float Shifted(float x, double by) { return float(double(x) + by); }

// Floor, not a plain cast, so that positions left of the window round the same way as the others:
// -0.5 becomes -1, not 0.
std::int32_t WindowX(const MapView& view, float x) {
    return std::int32_t(std::floor(double(view.MapScale) * x + view.MapOffX));
}

std::int32_t WindowY(const MapView& view, float y) {
    return std::int32_t(std::floor(double(view.MapScale) * y + view.MapOffY));
}

// One line of a leg: the flights drawn on it (the first one names it), its colour and label,
// and how far it lies beside the true leg, in window units to the left of its direction.
// A line that a later flight draws again at the same place leaves its line and aircraft
// symbol to that copy (lastcopies.h).
struct LegLine {
    std::span<const FlightLeg> flights;
    Rgb color;
    QString label;
    double offset = 0;
    bool lastCopy = true;
};

// The aircraft symbol and the label of the visible part of a leg; held back when labels
// wait for the end of the redraw. A leg that starts outside the view gets them only where
// they fit inside it then.
void DrawLegMarks(FlightPass& pass, WindowPoint p1, WindowPoint p2, const LegLine& line,
                  double length, bool startsOutside) {
    Canvas& canvas = pass.airports.canvas;
    const LegMarks marks = LegMarksOf(p1, p2, AircraftSymbolSizeOf(pass.airports.view.HiResMode));
    const bool symbol = pass.options.showAircraftSymbols;
    if (LabelQueue* labels = pass.airports.labels) {
        labels->addLegMarks(LabelQueue::LegMarksEntry{length, marks, symbol, pass.symbolColor,
                                                      line.label, line.color, startsOutside});
        return;
    }
    if (symbol && line.lastCopy && marks.hasLength)
        DrawAircraftSymbol(canvas, marks, pass.symbolColor);
    if (pass.options.showFlightNumbers) {
        canvas.setCurrentPosition(float(marks.label.x), float(marks.label.y));
        canvas.print(line.label);
    }
}

// Moves the leg the line's offset to the left of its direction.
void MoveAside(const MapView& view, MapLeg& leg, double offset) {
    const double dx = double(leg.x2) - leg.x1;
    const double dy = double(leg.y2) - leg.y1;
    const double length = std::hypot(dx, dy);
    if (offset == 0 || length == 0 || view.MapScale <= 0) return;
    const double by = offset / double(view.MapScale) / length;
    const float ax = float(dy * by);
    const float ay = float(-dx * by);
    leg = MapLeg{leg.x1 + ax, leg.y1 + ay, leg.x2 + ax, leg.y2 + ay};
}

void RecordLeg(FlightPass& pass, WindowPoint p1, WindowPoint p2, const LegLine& line) {
    DrawnMap* drawn = pass.airports.drawn;
    if (!drawn) return;
    const FlightLeg& first = line.flights.front();
    const DrawnMap::Leg leg{float(p1.x),  float(p1.y), float(p2.x), float(p2.y),
                            first.flight, first.leg,   first.legs};
    if (line.flights.size() == 1) {
        drawn->addLeg(leg);
    } else {
        drawn->addSharedLeg(leg, line.flights);
    }
}

// One leg in map degrees: the short way across the 180th meridian, cut to the view, drawn with
// its marks. True when the leg crosses that meridian, so that it must be drawn once more one
// turn further west. drawn is set when a part lies in the view.
bool DrawLeg(FlightPass& pass, MapLeg leg, const LegLine& line, bool& drawn) {
    const bool crosses = std::abs(double(leg.x1) - leg.x2) > 180;
    if (crosses) {
        float& smaller = leg.x1 < leg.x2 ? leg.x1 : leg.x2;
        smaller = Shifted(smaller, 360);
    }
    const MapView& view = pass.airports.view;
    MoveAside(view, leg, line.offset);
    const double length =
        std::hypot(double(leg.x2) - leg.x1, double(leg.y2) - leg.y1) * double(view.MapScale);
    const bool startsOutside = ClipOutCode(view, leg.x1, leg.y1) != 0;
    if (!ClipLegToView(view, leg)) return crosses;
    const WindowPoint p1{WindowX(view, leg.x1), WindowY(view, leg.y1)};
    const WindowPoint p2{WindowX(view, leg.x2), WindowY(view, leg.y2)};
    Canvas& canvas = pass.airports.canvas;
    canvas.setForeColor(line.color);  // the label's colour too
    if (line.lastCopy) canvas.line(float(p1.x), float(p1.y), float(p2.x), float(p2.y));
    RecordLeg(pass, p1, p2, line);
    if (pass.options.showFlightNumbers || pass.options.showAircraftSymbols)
        DrawLegMarks(pass, p1, p2, line, length, startsOutside);
    drawn = true;
    return crosses;
}

// A leg along its geodesic: on each side of the seam it crosses, cut to the view piece by
// piece, with its marks where the straight leg's would be, along the curve.
void DrawCurvedLeg(FlightPass& pass, const MapLeg& leg, const LegLine& line, bool& drawn) {
    const MapView& view = pass.airports.view;
    Canvas& canvas = pass.airports.canvas;
    const std::span<const MapPoint> curve = pass.curves->curveOf(leg);
    for (const double turn : SeamCopies(curve, leg.x2)) {
        const std::vector<MapPoint> placed = PlacedCurve(view, curve, turn, line.offset);
        const std::vector<WindowSegment> visible = VisibleSegments(view, placed);
        if (visible.empty()) continue;
        canvas.setForeColor(line.color);
        for (const WindowSegment& piece : visible) {
            if (line.lastCopy)
                canvas.line(float(piece.from.x), float(piece.from.y), float(piece.to.x),
                            float(piece.to.y));
            RecordLeg(pass, piece.from, piece.to, line);
        }
        if (pass.options.showFlightNumbers || pass.options.showAircraftSymbols) {
            const WindowSegment chord = MarksChord(visible);
            const MapPoint start = placed.front();
            DrawLegMarks(pass, chord.from, chord.to, line, WindowLength(view, placed),
                         ClipOutCode(view, float(start.x), float(start.y)) != 0);
        }
        drawn = true;
    }
}

// The leg drawn, and once more one turn further west when it crosses the 180th meridian.
void DrawLegBothWays(FlightPass& pass, const MapLeg& leg, const LegLine& line, bool& drawn) {
    if (pass.curves) {
        DrawCurvedLeg(pass, leg, line, drawn);
        return;
    }
    if (DrawLeg(pass, leg, line, drawn)) {
        DrawLeg(pass, MapLeg{Shifted(leg.x1, -360), leg.y1, Shifted(leg.x2, -360), leg.y2}, line,
                drawn);
    }
}

QString LegLabel(const FlightPass& pass, const FlightLeg& leg) {
    if (!pass.options.showFlightNumbers) return QString();
    if (!pass.options.showLegNumbers) return leg.flight->number;
    // Built in one piece: the labels are made anew on every redraw.
    return leg.flight->number % u" (" % QString::number(leg.leg) % u'/' %
           QString::number(leg.legs) % u')';
}

MapLeg LegOf(const AirportRecord& from, const AirportRecord& to, double offset) {
    return MapLeg{Shifted(from.x, offset), from.y, Shifted(to.x, offset), to.y};
}

// In a wrapped view, a flight with an airport west of the view's west edge is drawn a second
// time one turn further east.
bool NeedsShift(const MapView& view, const FlightRoute& route) {
    bool needShift = false;
    for (int i = 0; i < route.count; ++i)
        needShift |= view.MapWraps && route.airports[std::size_t(i)]->x < view.MapFromLon;
    return needShift;
}

void DrawRouteAirport(FlightPass& pass, const AirportRecord& airport, double offset,
                      bool lastCopy) {
    DrawAirportAt(pass.airports, airport, Shifted(airport.x, offset), airport.y, pass.airportColor,
                  LabelRank::RouteAirport,
                  lastCopy ? AirportParts::DotAndLabel : AirportParts::QueuedLabelOnly);
}

// The flights to draw, and the legend rows they count in.
struct ShownFlights {
    std::vector<ShownFlight> flights;
    std::vector<FlightLegendRow> legend;
};

ShownFlights ServiceFlights(const FlightTable& table, const std::vector<FSrvEntry>& services) {
    ShownFlights shown;
    for (std::size_t i = 0; i < services.size(); ++i) {
        const FSrvEntry& service = services[i];
        if (!service.show) continue;
        const std::size_t row = shown.legend.size();
        shown.legend.push_back(FlightLegendRow{service.displayText, service.rgb, 0, 0});
        for (const FlightRecord& flight : table.ofService(service.code))
            shown.flights.push_back(ShownFlight{&flight, service.rgb, i, row});
    }
    return shown;
}

// The service entry whose colour a flight takes: the last one with its code, none: the
// list's length.
std::size_t ColoringService(const std::vector<FSrvEntry>& services, const QString& code) {
    for (std::size_t i = services.size(); i-- > 0;) {
        if (services[i].code == code) return i;
    }
    return services.size();
}

ShownFlights SelectedFlights(const FlightTable& table, const std::vector<FSrvEntry>& services,
                             const QStringList& keys) {
    ShownFlights shown;
    for (const QString& key : keys) {
        const FlightRecord* flight = table.findByKey(key);
        if (!flight) continue;
        const std::size_t entry = ColoringService(services, flight->service);
        const Rgb color = entry < services.size() ? services[entry].rgb : Rgb{0, 0, 0};
        shown.flights.push_back(ShownFlight{flight, color, entry, 0});
    }
    // One row per entry that coloured a flight, in list order; the last place is for flights
    // of no service.
    std::vector<std::size_t> rowOf(services.size() + 1, 0);
    std::vector<bool> used(services.size() + 1, false);
    for (const ShownFlight& flight : shown.flights) used[flight.service] = true;
    for (std::size_t i = 0; i <= services.size(); ++i) {
        if (!used[i]) continue;
        rowOf[i] = shown.legend.size();
        if (i < services.size()) {
            shown.legend.push_back(FlightLegendRow{services[i].displayText, services[i].rgb, 0, 0});
        } else {
            shown.legend.push_back(
                FlightLegendRow{QStringLiteral("Other flights"), {0, 0, 0}, 0, 0});
        }
    }
    for (ShownFlight& flight : shown.flights) flight.legendRow = rowOf[flight.service];
    return shown;
}

// The flights' routes and which of their marks are drawn again later.
struct FlightRoutes {
    std::vector<std::optional<FlightRoute>> routes;
    std::vector<bool> shifted;
};

FlightRoutes RoutesOf(const FlightPass& pass, const std::vector<ShownFlight>& shown) {
    FlightRoutes routes;
    for (const ShownFlight& flight : shown) {
        const std::optional<FlightRoute>& route =
            routes.routes.emplace_back(RouteOf(*flight.flight, pass.destinations));
        routes.shifted.push_back(route && NeedsShift(pass.airports.view, *route));
    }
    return routes;
}

void DrawRouteAirports(FlightPass& pass, const FlightRoutes& routes, const LastCopies& last) {
    for (std::uint32_t i = 0; i < routes.routes.size(); ++i) {
        const std::optional<FlightRoute>& route = routes.routes[i];
        if (!route) continue;
        for (std::uint16_t turn = 0; turn < (routes.shifted[i] ? 2 : 1); ++turn) {
            for (std::uint16_t place = 0; place < route->count; ++place)
                DrawRouteAirport(pass, *route->airports[place], 360.0 * turn,
                                 last.isLastAirport({i, place, turn}));
        }
    }
}

// Each shared leg once per service, its lines side by side in the order of the services, then
// the route airports of every flight. Which of the flights had a part drawn.
std::vector<bool> DrawSharedLegsApart(FlightPass& pass, const std::vector<ShownFlight>& shown,
                                      const FlightRoutes& flightRoutes, const LastCopies& last) {
    const std::vector<std::optional<FlightRoute>>& routes = flightRoutes.routes;
    std::vector<bool> drawn(shown.size(), false);
    const std::less<const AirportRecord*> before;
    for (const LegBundle& bundle : BundleSharedLegs(shown, routes)) {
        bool needShift = false;
        for (const std::size_t i : bundle.shown) needShift |= flightRoutes.shifted[i];
        QString label = LegLabel(pass, bundle.flights.front());
        if (const int more = bundle.distinctFlights() - 1; more > 0 && !label.isEmpty())
            label += QStringLiteral(" +") + QString::number(more);
        // Every service's line of a pair on the same side, whichever way its first flight flies.
        const double side = before(bundle.from, bundle.to) ? 1 : -1;
        const LegLine line{bundle.flights, bundle.color, label,
                           side * SlotOffset(bundle.slot, bundle.sharing)};
        bool lineDrawn = false;
        for (const double offset : {0.0, 360.0}) {
            if (offset != 0 && !needShift) break;
            DrawLegBothWays(pass, LegOf(*bundle.from, *bundle.to, offset), line, lineDrawn);
        }
        if (!lineDrawn) continue;
        for (const std::size_t i : bundle.shown) drawn[i] = true;
    }
    if (pass.options.showAirports) DrawRouteAirports(pass, flightRoutes, last);
    return drawn;
}

// One flight, the i-th of the redraw, along its route: pass 1 as placed, pass 2 one turn
// further east when the route needs it; each leg with its marks, then its first airport, and
// the arrival after the last leg. True when a part of it was drawn.
bool DrawFlight(FlightPass& pass, const ShownFlight& shown, const FlightRoutes& routes,
                const LastCopies& last, std::uint32_t i) {
    const FlightRoute& route = *routes.routes[i];
    const int legs = route.legs();
    bool drawn = false;
    for (std::uint16_t turn = 0; turn < (routes.shifted[i] ? 2 : 1); ++turn) {
        const double offset = 360.0 * turn;
        for (std::uint16_t j = 1; j <= legs; ++j) {
            const AirportRecord& from = *route.airports[j - 1];
            const FlightLeg leg{shown.flight, j, legs};
            const LegLine line{std::span(&leg, 1), shown.color, LegLabel(pass, leg), 0,
                               last.isLastLeg({i, j, turn})};
            DrawLegBothWays(pass, LegOf(from, *route.airports[j], offset), line, drawn);
            if (pass.options.showAirports)
                DrawRouteAirport(pass, from, offset,
                                 last.isLastAirport({i, std::uint16_t(j - 1), turn}));
        }
        if (pass.options.showAirports)
            DrawRouteAirport(pass, *route.airports[std::size_t(legs)], offset,
                             last.isLastAirport({i, std::uint16_t(legs), turn}));
    }
    return drawn;
}

}  // namespace

FlightsThrough CountFlightsThrough(const FlightTable& flights, const AirportTable& destinations) {
    std::vector<int> counts(destinations.size(), 0);
    std::vector<int> lastFlight(destinations.size(), -1);
    const AirportRecord* first = destinations.records().data();
    int number = 0;
    const auto count = [&](const QString& code) {
        const AirportRecord* airport = destinations.find(code);
        if (!airport) return;
        const std::size_t i = std::size_t(airport - first);
        if (lastFlight[i] == number) return;
        lastFlight[i] = number;
        ++counts[i];
    };
    for (const FlightRecord& flight : flights.flights()) {
        count(flight.departure);
        for (const QString& stop : flight.stops) count(stop);
        count(flight.arrival);
        ++number;
    }
    return FlightsThrough(destinations.records(), std::move(counts));
}

std::vector<FlightLegendRow> DrawFlightLayer(AirportPass& pass, const FlightScene& scene,
                                             AirportSource* destinations, const ColorTable& colors,
                                             bool sharedLegsApart) {
    if (!scene.table) return {};
    static const AirportTable kNoDestinations;
    FlightPass flights{pass, destinations ? destinations->table() : kNoDestinations, scene.options,
                       colors[kColorApDest].rgb, colors[kColorAcSymb].rgb};
    std::optional<LegCurves> curves;
    if (scene.greatCircleRoutes) flights.curves = &curves.emplace(HalfPixelDegrees(pass.view));
    ShownFlights shown = scene.ShowFSrvFlit
                             ? ServiceFlights(*scene.table, scene.services)
                             : SelectedFlights(*scene.table, scene.services, scene.SeleFlitList);
    const FlightRoutes routes = RoutesOf(flights, shown.flights);
    const LastCopies last(routes.routes, shown.flights, routes.shifted, flights.destinations,
                          !sharedLegsApart);
    std::vector<bool> drawn;
    if (sharedLegsApart) {
        drawn = DrawSharedLegsApart(flights, shown.flights, routes, last);
    } else {
        drawn.reserve(shown.flights.size());
        for (std::uint32_t i = 0; i < shown.flights.size(); ++i)
            drawn.push_back(routes.routes[i] &&
                            DrawFlight(flights, shown.flights[i], routes, last, i));
    }
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        FlightLegendRow& row = shown.legend[shown.flights[i].legendRow];
        ++row.shown;
        row.flights += drawn[i] ? 1 : 0;
    }
    std::vector<FlightLegendRow> legend;
    for (const FlightLegendRow& row : shown.legend) {
        if (row.flights > 0) legend.push_back(row);
    }
    return legend;
}
