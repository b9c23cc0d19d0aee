#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

#include "app/pagelayout.h"
#include "map/mapfiletype.h"

class Canvas;
class QPainter;
struct MapScene;
struct MapTiles;
struct MapView;

// How large a map output is: a size in pixels of a 96-dpi screen, or a paper page with the map
// inside its margin; scale multiplies every line width, dot, symbol, text and offset.
struct MapOutputSize {
    QSize size{1920, 1080};
    std::optional<PagePaper> page;
    double scale = 1.0;
};

// Fits the view to the canvas and draws the scene; view itself is not changed, so the window's
// view can be drawn while it is shown. False when a data error ended the drawing; its message
// has been shown.
bool DrawMapFitted(Canvas& canvas, const MapTiles& tiles, const MapView& view,
                   const MapScene& scene);

// The map drawn as vector objects into area of the painter's device, pixelScale device units
// to a pixel of the map. False as above.
bool DrawMapVector(QPainter& painter, const QRectF& area, double pixelScale, const MapTiles& tiles,
                   const MapView& view, const MapScene& scene);

// The scene in the view fitted to size (pixels), every size of the map times scale: an image
// of size pixels that shows what a window of size / scale would. A null image when a data
// error ended the drawing.
QImage RenderMapImage(const MapTiles& tiles, const MapView& view, QSize size, const MapScene& scene,
                      double scale = 1.0);

// The raster image of an output: the size asked for, or the page at 96 dpi times the scale,
// white around the map. Null as above.
QImage RenderMapRaster(const MapTiles& tiles, const MapView& view, const MapScene& scene,
                       const MapOutputSize& output);

// The PDF or SVG file of an output; nullopt when a data error ended the drawing.
std::optional<QByteArray> RenderMapVector(MapFileType type, const MapTiles& tiles,
                                          const MapView& view, const MapScene& scene,
                                          const MapOutputSize& output);

// Encodes a raster map (PNG or JPEG at quality 92) and writes it whole; the reason it failed,
// empty on success. Shows nothing, so it may run on a worker thread.
QString WriteMapImage(const QImage& image, MapFileType type, const QString& file);
