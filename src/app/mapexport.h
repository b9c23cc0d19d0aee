#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "app/mapoutput.h"
#include "map/drawworld.h"

struct FSrvEntry;
struct MapTiles;
struct MapView;
struct ProgramState;

// The flight services whose flights an export draws.
struct ExportFlights {
    bool all = false;
    QStringList codes;  // when not all
    friend bool operator==(const ExportFlights&, const ExportFlights&) = default;
};

// The map as a file, without a window: what the map window would show at that size. The
// file's extension tells its type: PNG, JPEG, PDF or SVG.
struct ExportRequest {
    QString file;
    QSize size{1920, 1080};         // pixels; of the page, for PDF and SVG
    std::optional<PagePaper> page;  // instead of size: the paper, the map inside its margin
    double scale = 1.0;             // lines, dots and texts this many times the window's
    // West, top, east, bottom in map degrees; none: the World region of the settings.
    std::optional<std::array<float, 4>> view;
    // The layers drawn; none: those the saved check marks switch on.
    std::optional<LayerSwitches> layers;
    // The flights drawn; none: no flights, as the window starts.
    std::optional<ExportFlights> flights;
    // Legs along great circles; else as the saved check mark says.
    bool greatCircles = false;
};

// "WIDTHxHEIGHT", each 1..16384. nullopt for anything else.
std::optional<QSize> ParseExportSize(const QString& text);
// "WEST,TOP,EAST,BOTTOM" in map degrees: longitudes 0..360 and not equal, latitudes
// 0..180 with top above bottom. nullopt for anything else.
std::optional<std::array<float, 4>> ParseExportView(const QString& text);

// A comma-separated list of layer names, each at most once: centre, rivers, boundaries,
// airports, destinations; the empty text names none. nullopt for anything else.
std::optional<LayerSwitches> ParseExportLayers(const QString& text);

// "all", or flight-service codes separated by commas (spaces around them are dropped).
// nullopt for the empty text or an empty code.
std::optional<ExportFlights> ParseExportFlights(const QString& text);

// The message naming the first code of flights that is no service's; empty when all are known.
QString UnknownServiceMessage(const std::vector<FSrvEntry>& services, const ExportFlights& flights);

// A number from 0.25 to 16. nullopt for anything else.
std::optional<double> ParseExportScale(const QString& text);

// Why the request cannot be drawn, as a message; empty when it can. Checks what the parsers
// check (for requests made otherwise), the file's type, that a raster page fits the largest
// image, and that the view is not smaller than the zoom reaches: at least 0.5 degrees of
// longitude or 0.25 of latitude.
QString ExportRequestProblem(const ExportRequest& request);

// Runs the start-up steps without windows in currentDirectory (the program folder), then
// draws and writes the file. Messages go through the platform layer. Returns 0 on success,
// 1 when the request, start-up or the writing failed, 2 when the file's type is none of those
// or a flight-service code of the request is not in the data. The image replaces an existing file
// only once it is written completely. The flights are labelled as the saved check marks of the
// Flights menu say.
int RunExport(ProgramState& state, const QString& currentDirectory, const ExportRequest& request);
