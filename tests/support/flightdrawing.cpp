/*
 * Sets up a small map scene of destinations and flights, draws it with DrawWorld into a recording
 * canvas and turns the recorded calls into short strings for tests to compare. The constructor
 * fills the scene, draw() replaces the recording, and legs() and prints() read what the last
 * draw() left there. Before the first draw() both lists are empty.
 */
#include "support/flightdrawing.h"

namespace flightdrawing {

AirportRecord Airport(const char* code, float x, float y) {
    return *MakeAirportRecord(AirportCriteriaFields{100, 2, 8000, QStringLiteral("1")},
                              QString::fromLatin1(code), QStringLiteral("Name"),
                              QStringLiteral("City"), x, y);
}

FlightRecord Flight(const char* number, const char* service, const char* departure,
                    QStringList stops, const char* arrival) {
    return FlightRecord{QString::fromLatin1(number),
                        QString::fromLatin1(service),
                        QString::fromLatin1(service) + u'-' + QString::fromLatin1(number),
                        QString::fromLatin1(departure),
                        std::move(stops),
                        QString::fromLatin1(arrival)};
}

FlightLayerOptions Options(bool numbers, bool legNumbers, bool symbols, bool airports) {
    return FlightLayerOptions{airports, numbers, legNumbers, symbols, false};
}

std::vector<FSrvEntry> Services() {
    return {FSrvEntry{"EX", "12 - Express", false, kRed, true},
            FSrvEntry{"RG", "7 - Regional", false, kGreen, true}};
}

Drawing::Drawing(std::vector<AirportRecord> airports, std::vector<FlightRecord> flights, MapView v)
    : destinations(AirportTable(std::move(airports))), table(std::move(flights)), view(v) {
    scene.colors[kColorMapBg].rgb = kBackground;
    scene.colors[kColorApDest].rgb = kDest;
    scene.colors[kColorAcSymb].rgb = kSymbol;
    scene.fonts[kFontLoRes] = FontEntry{"LORES", "Lo Face", 7, {}};
    scene.fonts[kFontHiRes] = FontEntry{"HIRES", "Hi Face", 9, {}};
    // The scene keeps addresses of members of this very object, so a copied Drawing would still
    // point at the tables of its source.
    scene.airports.destinations = &destinations;
    scene.flights.table = &table;
    scene.flights.services = Services();
    for (FSrvEntry& service : scene.flights.services) service.show = true;
    scene.flights.options = kLinesOnly;
}

void Drawing::draw() {
    // Drops the recorded calls only; the canvas pen keeps the state the previous draw left.
    canvas.reset();
    DrawWorld(canvas, view, scene, &drawn);
}

QStringList Drawing::legs(Rgb color) const {
    QStringList result;
    for (const auto& s : canvas.segments(color)) {
        // Thicker segments of the same colour are skipped. A red one of width 1 from 10,20 to
        // 30,40 becomes "10,20 30,40".
        if (s.lineWidth == 1) result << Segment(s.x1, s.y1, s.x2, s.y2);
    }
    return result;
}

QStringList Drawing::prints() const {
    QStringList result;
    for (const auto& call : canvas.calls) {
        // Halos repeat a label in the background colour, so counting them would list the label
        // more than once.
        if (call.op != QLatin1String("print") || IsHalo(call)) continue;
        result << QStringLiteral("%1@%2,%3/%4")
                      .arg(call.text)
                      .arg(call.pen.currentX)
                      .arg(call.pen.currentY)
                      .arg(call.pen.foreColor.red);
    }
    return result;
}

QString Segment(double x1, double y1, double x2, double y2) {
    // arg() writes a double with six significant digits, so expected values are best built with
    // this function too.
    return QStringLiteral("%1,%2 %3,%4").arg(x1).arg(y1).arg(x2).arg(y2);
}

}  // namespace flightdrawing
