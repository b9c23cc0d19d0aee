// Time per map redraw with the flights, on the program's default data, into a 1920x1080 image:
//   (h) world view (centre meridian 75° W): coastline and every flight of every flight service
//       (about 2,300), flight numbers, aircraft symbols and route airports on — the program's
//       redraw, recording what it drew for the look-up under the mouse as the window does;
//   (i) the literal path for (h): the coastline by the program's redraw, then per redraw one
//       seek on index fsrv of flit per service and one on index aprt of dest per route airport
//       (the program's Recordset), one QPainter::drawLine per leg and per stroke of a symbol,
//       one drawText per label and one drawEllipse per route airport;
//   (hg) (h) with every leg along the great circle between its airports;
//   (h40) (h) on a network forty times the size, made here: each flight forty times over on
//       its own route, each copy with a flight number of its own, so every label is a new text.
// Before timing, the first redraw of a fresh canvas (which makes the label masks) is timed
// once, and the flights and legs drawn are counted.

#include "flightlayer_bench.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QPainter>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "benchsupport.h"
#include "data/databases.h"
#include "data/flighttable.h"
#include "data/referenceloaders.h"
#include "map/airporttable.h"
#include "map/drawnmap.h"
#include "map/drawworld.h"
#include "map/legclip.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"

namespace {

struct FlightLayerData {
    bool ok = false;
    Databases databases;
    ReferenceTables tables;
    FlightTable flights;
    FlightTable flightsTimes40;
    std::unique_ptr<MapLayerSource> coast;
    std::unique_ptr<AirportSource> destinations;
};

// Each flight forty times, copies next to each other so each service's flights stay one run;
// the copies' numbers and keys differ, so no two labels of the network are the same text.
FlightTable FortyTimesOver(const FlightTable& flights) {
    std::vector<FlightRecord> records;
    records.reserve(flights.size() * 40);
    for (const FlightRecord& flight : flights.flights()) {
        for (int copy = 0; copy < 40; ++copy) {
            FlightRecord record = flight;
            if (copy > 0) {
                record.number += QStringLiteral("/%1").arg(copy);
                record.key += QStringLiteral("/%1").arg(copy);
            }
            records.push_back(std::move(record));
        }
    }
    return FlightTable(std::move(records));
}

// Opened on first use; the flights and destinations are decoded once, as the program does.
FlightLayerData& Data() {
    static const std::unique_ptr<FlightLayerData> data = [] {
        auto loaded = std::make_unique<FlightLayerData>();
        FlightLayerData& d = *loaded;
        const QString folder = BenchProgramFolder() + u'/';
        if (!QFileInfo::exists(DataFilePath(folder, QStringLiteral("vmadata.mdb"))) ||
            !QFileInfo::exists(MapFilePath(folder, QStringLiteral("coast.mdb"))) ||
            !OpenDatabases(d.databases, folder, false, false).ok ||
            !LoadFlightServices(d.tables, d.databases).ok)
            return loaded;
        d.flights = ReadFlightTable(*d.databases.flit);
        d.flightsTimes40 = FortyTimesOver(d.flights);
        d.coast = std::make_unique<MapLayerSource>(*d.databases.coast);
        d.destinations = std::make_unique<AirportSource>(*d.databases.dest);
        d.destinations->table();
        for (FSrvEntry& service : d.tables.flightServices) service.show = true;
        d.ok = true;
        return loaded;
    }();
    return *data;
}

MapScene Scene(const FlightTable* flights) {
    FlightLayerData& d = Data();
    MapScene scene;
    scene.colors = BenchColors();
    scene.fonts = BenchFonts();
    scene.sources = MapSources{d.coast.get(), nullptr, nullptr};
    scene.airports = AirportSources{nullptr, d.destinations.get()};
    scene.criteria = DelimitationSets{DefaultDelimitation(), DefaultDelimitation()};
    scene.flights.table = flights;
    scene.flights.services = d.tables.flightServices;
    scene.flights.options = FlightLayerOptions{true, true, false, true, false};
    return scene;
}

void RunFlightsWorldView(benchmark::State& state, const FlightTable& flights,
                         bool greatCircles = false) {
    if (!Data().ok) {
        state.SkipWithError("no program data");
        return;
    }
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    MapScene scene = Scene(&flights);
    scene.flights.greatCircleRoutes = greatCircles;
    DrawnMap drawn;
    DrawWorld(canvas, view, scene, &drawn);  // label masks made once, before timing
    for (auto _ : state) {
        DrawWorld(canvas, view, scene, &drawn);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["legs"] = double(drawn.legs().size());
}

void BM_FlightsWorldView(benchmark::State& state) { RunFlightsWorldView(state, Data().flights); }
void BM_GreatCircleFlightsWorldView(benchmark::State& state) {
    RunFlightsWorldView(state, Data().flights, true);
}
void BM_FlightsNetworkTimes40(benchmark::State& state) {
    RunFlightsWorldView(state, Data().flightsTimes40);
}

// The literal flight layer, one painter for the layer.
class LiteralFlights {
  public:
    // An object is made anew for each redraw, so the font set-up and field look-ups here count in
    // the measured time. Rows are then read by field number instead of by name.
    LiteralFlights(QImage& image, MapView& view, const ColorTable& colors)
        : painter_(&image), view_(view), colors_(colors) {
        painter_.setRenderHint(QPainter::Antialiasing, false);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(9);  // 7 points at 96 dpi
        painter_.setFont(font);
        ascent_ = painter_.fontMetrics().ascent();
        Recordset& flit = *Data().databases.flit;
        number_ = flit.fieldIndex(QStringLiteral("Flit"));
        service_ = flit.fieldIndex(QStringLiteral("Flit_FSrv"));
        departure_ = flit.fieldIndex(QStringLiteral("Flit_Dep"));
        arrival_ = flit.fieldIndex(QStringLiteral("Flit_Arr"));
        for (int i = 0; i < 10; ++i)
            stops_[std::size_t(i)] = flit.fieldIndex(QStringLiteral("Flit_Stop%1").arg(i + 1));
        Recordset& dest = *Data().databases.dest;
        lon_ = dest.fieldIndex(QStringLiteral("AP_Lon"));
        lat_ = dest.fieldIndex(QStringLiteral("AP_Lat"));
        name_ = dest.fieldIndex(QStringLiteral("AP_Name"));
        city_ = dest.fieldIndex(QStringLiteral("AP_City"));
    }

    // Counts the leg parts drawn: one clipped away adds nothing, and a leg visible at both map
    // edges adds two.
    long long legs = 0;

    void drawAll(const std::vector<FSrvEntry>& services) {
        Recordset& flit = *Data().databases.flit;
        flit.setIndex(QStringLiteral("fsrv"));
        for (const FSrvEntry& service : services) {
            // The seek lands on the service's rows, and the loop follows them until the code
            // changes. This relies on rows of one service standing together, so index fsrv must be
            // set first; it is left set afterwards.
            flit.seek(service.code);
            if (flit.noMatch()) continue;
            for (; !flit.eof() && flit.field(service_).text() == service.code; flit.moveNext())
                drawFlight(flit, service.rgb);
        }
    }

  private:
    struct Airport {
        QString code;
        float x = 0;
        float y = 0;
    };

    void drawFlight(const Recordset& flit, Rgb color) {
        const QString number = flit.field(number_).text();
        QStringList codes{flit.field(departure_).text()};
        // The first null ends the stops. A flight with one stop gives three codes and so two legs;
        // a nonstop flight gives departure and arrival only.
        for (int field : stops_) {
            const FieldValue stop = flit.field(field);
            if (stop.isNull()) break;
            codes << stop.text();
        }
        codes << flit.field(arrival_).text();
        std::vector<Airport> route;
        Recordset& dest = *Data().databases.dest;
        bool needShift = false;
        for (const QString& code : codes) {
            dest.seek(code);
            // One unknown airport drops the whole flight. Nothing of it has been painted yet,
            // since drawing waits until the route is complete.
            if (dest.noMatch()) return;
            route.push_back(Airport{code, dest.field(lon_).toFloat(), dest.field(lat_).toFloat()});
            // Read as the airports would be shown in a close-up.
            benchmark::DoNotOptimize(dest.field(name_).text());
            benchmark::DoNotOptimize(dest.field(city_).text());
            // Stays set once an airport lies left of the map's western edge on a wrapping map;
            // such a point shows up 360 degrees further on. With MapFromLon 100, x = 40 appears at
            // 400.
            needShift |= view_.MapWraps && route.back().x < view_.MapFromLon;
        }
        // The second pass repeats the route at +360 and is skipped when no airport needs it. The
        // route holds at least departure and arrival here, so route.back() is valid.
        for (const double offset : {0.0, 360.0}) {
            if (offset != 0 && !needShift) break;
            for (std::size_t j = 0; j + 1 < route.size(); ++j) {
                const MapLeg leg{float(route[j].x + offset), route[j].y,
                                 float(route[j + 1].x + offset), route[j + 1].y};
                // drawLeg returns true for a leg across the map's seam, which is then drawn again
                // 360 to the left. From 350 to 10, the first call draws 350 to 370 and the second,
                // given -10 and -350, draws -10 to 10, each before clipping. The second result is
                // ignored, so there is one repeat.
                if (drawLeg(leg, number, color))
                    drawLeg({float(leg.x1 - 360.0), leg.y1, float(leg.x2 - 360.0), leg.y2}, number,
                            color);
                // Drawn after the leg that leaves it, so the dot lies over the start of that line.
                // The loop ends one airport early; the arrival is drawn after it.
                drawAirport(route[j], offset);
            }
            drawAirport(route.back(), offset);
        }
    }

    bool drawLeg(MapLeg leg, const QString& label, Rgb color) {
        const bool crosses = std::abs(double(leg.x1) - leg.x2) > 180;
        // A difference over 180 means the short way runs across the seam, so the smaller x is
        // raised by 360. leg is a copy, so the caller's values stay as they were.
        if (crosses) (leg.x1 < leg.x2 ? leg.x1 : leg.x2) += 360;
        // Returns crosses even when nothing of this part is in view, because the copy 360 to the
        // left may still be.
        if (!ClipLegToView(view_, leg)) return crosses;
        // floor rounds the same way on both sides of zero: -0.5 becomes -1, where a plain cast
        // would give 0.
        const auto at = [&](float x, float y) {
            return WindowPoint{
                std::int32_t(std::floor(double(view_.MapScale) * x + view_.MapOffX)),
                std::int32_t(std::floor(double(view_.MapScale) * y + view_.MapOffY))};
        };
        const WindowPoint p1 = at(leg.x1, leg.y1);
        const WindowPoint p2 = at(leg.x2, leg.y2);
        const QColor qcolor(color.red, color.green, color.blue);
        painter_.setPen(QPen(qcolor, 1));
        painter_.drawLine(pixel(p1), pixel(p2));
        const LegMarks marks = LegMarksOf(p1, p2, AircraftSymbolSizeOf(view_.HiResMode));
        // A leg without length has no direction to point a symbol in, but its label is still
        // drawn.
        if (marks.hasLength) {
            const Rgb symbol = colors_[kColorAcSymb].rgb;
            const QColor symbolColor(symbol.red, symbol.green, symbol.blue);
            painter_.setPen(QPen(symbolColor, 3));
            painter_.drawLine(pixel(marks.tail), pixel(marks.nose));
            painter_.setPen(QPen(symbolColor, 2));
            painter_.drawLine(pixel(marks.wingFrom), pixel(marks.wingTo));
            painter_.drawLine(pixel(marks.tailFrom), pixel(marks.tailTo));
            // Back to the service's colour, as drawText uses the current pen and would otherwise
            // write the label in the symbol's.
            painter_.setPen(qcolor);
        }
        painter_.drawText(QPoint(pixel(marks.label).x(), pixel(marks.label).y() + ascent_), label);
        ++legs;
        return crosses;
    }

    void drawAirport(const Airport& airport, double offset) {
        if (ProjectPoint(view_, float(airport.x + offset), airport.y) != Projection::Inside) return;
        const Rgb rgb = colors_[kColorApDest].rgb;
        const QColor color(rgb.red, rgb.green, rgb.blue);
        painter_.setPen(color);
        painter_.setBrush(color);
        painter_.drawEllipse(QPoint(view_.ProjX / 15, view_.ProjY / 15), 1, 1);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawText(QPoint((view_.ProjX + 50) / 15, (view_.ProjY + 50) / 15 + ascent_),
                          airport.code);
    }

    // The remainder is dropped: 3000 and 3014 both give pixel 200, 3015 gives 201.
    static QPoint pixel(WindowPoint p) { return QPoint(p.x / 15, p.y / 15); }

    QPainter painter_;
    MapView& view_;
    const ColorTable& colors_;
    int ascent_ = 0;
    int number_ = 0, service_ = 0, departure_ = 0, arrival_ = 0;
    std::array<int, 10> stops_{};
    int lon_ = 0, lat_ = 0, name_ = 0, city_ = 0;
};

void BM_LiteralFlightsWorldView(benchmark::State& state) {
    if (!Data().ok) {
        state.SkipWithError("no program data");
        return;
    }
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    const MapScene base = Scene(nullptr);
    long long legs = 0;
    for (auto _ : state) {
        DrawWorld(canvas, view, base);
        QImage& image = const_cast<QImage&>(canvas.image());
        LiteralFlights literal(image, view, base.colors);
        literal.drawAll(Data().tables.flightServices);
        legs = literal.legs;
        benchmark::DoNotOptimize(image.constBits());
    }
    Data().databases.flit->clearIndex();
    state.counters["legs"] = double(legs);
}

struct Once {
    double firstRedrawMs = 0;
    std::size_t legs = 0;
    std::size_t routeAirports = 0;
};

Once MeasureOnce() {
    Once once;
    QImageCanvas canvas(QSize(kBenchWidth, kBenchHeight));
    MapView view = BenchWorldView(canvas);
    DrawnMap drawn;
    QElapsedTimer timer;
    timer.start();
    DrawWorld(canvas, view, Scene(&Data().flights), &drawn);
    once.firstRedrawMs = timer.nsecsElapsed() / 1e6;
    once.legs = drawn.legs().size();
    once.routeAirports = drawn.dots().size();
    return once;
}

const bool registered = [] {
    RegisterBench("BM_FlightsWorldView", BM_FlightsWorldView, 15);
    RegisterBench("BM_GreatCircleFlightsWorldView", BM_GreatCircleFlightsWorldView, 15);
    RegisterBench("BM_LiteralFlightsWorldView", BM_LiteralFlightsWorldView, 7);
    RegisterBench("BM_FlightsNetworkTimes40", BM_FlightsNetworkTimes40, 7);
    return true;
}();

}  // namespace

void PrintFlightLayerBenchSummary(const std::map<std::string, double>& medians) {
    if (!Data().ok) {
        std::printf("\nFlight layer benchmarks skipped: no vmadata.mdb and coast.mdb in %s\n",
                    qPrintable(BenchProgramFolder()));
        return;
    }
    const double h = MedianOf(medians, "BM_FlightsWorldView");
    const double hg = MedianOf(medians, "BM_GreatCircleFlightsWorldView");
    const double i = MedianOf(medians, "BM_LiteralFlightsWorldView");
    const double h40 = MedianOf(medians, "BM_FlightsNetworkTimes40");
    const Once once = MeasureOnce();
    std::printf("\nMedian time per redraw with flights, 1920x1080:\n");
    std::printf("  (h) world view, coastline and all %zu flights     %8.2f ms  (goal <= 15)\n",
                Data().flights.size(), h);
    std::printf("  (hg) (h) with great-circle routes                 %8.2f ms  (goal <= 20)\n", hg);
    std::printf("  (i) literal flights over (h)'s coastline          %8.2f ms\n", i);
    std::printf("  (h) drew %zu leg parts and %zu route airport dots; first redraw %.1f ms\n",
                once.legs, once.routeAirports, once.firstRedrawMs);
    std::printf("  (h40) the x40 network, %zu flights, labelled   %8.2f ms  (goal <= 100)\n",
                Data().flightsTimes40.size(), h40);
    std::printf("Ratio (i)/(h) = %.1f (goal at least 10)\n", h > 0 ? i / h : 0.0);
}
