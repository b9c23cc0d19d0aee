#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <array>
#include <optional>

struct LayerSwitches;
struct MapView;
struct ProgramState;

// The map as an image file, without a window: what the map window would show at that size.
struct ExportRequest {
    QString file;
    QSize size{1920, 1080};  // pixels
    // West, top, east, bottom in map degrees; none: the World region of the settings.
    std::optional<std::array<float, 4>> view;
};

// "WIDTHxHEIGHT", each 1..16384. nullopt for anything else.
std::optional<QSize> ParseExportSize(const QString& text);
// "WEST,TOP,EAST,BOTTOM" in map degrees: longitudes 0..360 and not equal, latitudes
// 0..180 with top above bottom. nullopt for anything else.
std::optional<std::array<float, 4>> ParseExportView(const QString& text);

// The map of the requested view fitted to size (pixels) as every export draws it: at 96 dpi,
// with the program's colours, fonts and map databases and the given layers. view itself is
// not changed, so the window's view can be exported while it is shown.
QImage RenderMapImage(ProgramState& state, const MapView& view, QSize size,
                      const LayerSwitches& layers);

// Why the request cannot be drawn, as a message; empty when it can. Checks what the two
// parsers check (for requests made otherwise) and that the view is not smaller than the zoom
// reaches: at least 0.5 degrees of longitude or 0.25 of latitude.
QString ExportRequestProblem(const ExportRequest& request);

// Runs the start-up steps without windows in currentDirectory (the program folder), then
// draws and writes the PNG. Messages go through the platform layer. Returns 0 on success,
// 1 when the request, start-up or the writing failed. The image replaces an existing file
// only once it is written completely.
int RunExport(ProgramState& state, const QString& currentDirectory, const ExportRequest& request);
