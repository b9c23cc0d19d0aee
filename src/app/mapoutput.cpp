#include "app/mapoutput.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cmath>

#include "app/imagefile.h"
#include "app/mapredraw.h"
#include "map/mapview.h"
#include "map/qimagecanvas.h"
#include "map/vectorcanvas.h"

namespace {

// The map is laid out for the common screen resolution: 96 dpi, 15 window units per pixel.
constexpr double kScreenDpi = 96.0;
// Fine enough that rounding a text size to whole device units changes nothing one can see.
constexpr int kPdfDpi = 1200;
constexpr double kSvgPageDpi = 254.0;  // ten units to a millimetre
constexpr int kJpegQuality = 92;
const QString kDocumentTitle = QStringLiteral("Velmora Airways route map");

// The page of a PDF: the paper, or the size in pixels of a 96-dpi screen without margins.
QPageLayout PdfLayoutOf(const MapOutputSize& output) {
    if (output.page) return PageLayoutOf(*output.page);
    const QSizeF points = QSizeF(output.size) * (72.0 / kScreenDpi);
    return QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF());
}

std::optional<QByteArray> RenderPdf(const MapTiles& tiles, const MapView& view,
                                    const MapScene& scene, const MapOutputSize& output) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Skyloom"));
        writer.setTitle(kDocumentTitle);
        writer.setResolution(kPdfDpi);
        const QPageLayout layout = PdfLayoutOf(output);
        writer.setPageLayout(layout);
        QPainter painter(&writer);
        // The painter's origin is the corner of the area inside the margins.
        const QRectF area(QPointF(),
                          layout.paintRect(QPageLayout::Point).size() * (kPdfDpi / 72.0));
        drawn =
            DrawMapVector(painter, area, output.scale * kPdfDpi / kScreenDpi, tiles, view, scene);
    }
    if (!drawn) return std::nullopt;
    return bytes;
}

std::optional<QByteArray> RenderSvg(const MapTiles& tiles, const MapView& view,
                                    const MapScene& scene, const MapOutputSize& output) {
    // A page is laid out in tenths of a millimetre, so that the file's size in millimetres,
    // from whole units, is the paper's.
    const double dpi = output.page ? kSvgPageDpi : kScreenDpi;
    PagePixels pixels{QSizeF(output.size), QRectF(QPointF(), QSizeF(output.size))};
    if (output.page) {
        const QPageLayout layout = PageLayoutOf(*output.page);
        const QRectF paint = layout.paintRect(QPageLayout::Millimeter);
        pixels = PagePixels{layout.fullRect(QPageLayout::Millimeter).size() * 10,
                            QRectF(paint.topLeft() * 10, paint.size() * 10)};
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setTitle(kDocumentTitle);
        generator.setResolution(int(dpi));
        generator.setSize(pixels.page.toSize());
        generator.setViewBox(QRectF(QPointF(), pixels.page));
        QPainter painter(&generator);
        if (output.page) painter.fillRect(QRectF(QPointF(), pixels.page), Qt::white);
        drawn =
            DrawMapVector(painter, pixels.map, output.scale * dpi / kScreenDpi, tiles, view, scene);
    }
    if (!drawn) return std::nullopt;
    return bytes;
}

QByteArray EncodeJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(image)) return QByteArray();
    return bytes;
}

}  // namespace

bool DrawMapFitted(Canvas& canvas, const MapTiles& tiles, const MapView& view,
                   const MapScene& scene) {
    MapView fitted = view;
    ReadMapWindowSize(fitted, canvas.width(), canvas.height());
    ComputeViewport(fitted, tiles);
    QString failure;
    return DrawProgramMap(canvas, fitted, scene, nullptr, failure);
}

bool DrawMapVector(QPainter& painter, const QRectF& area, double pixelScale, const MapTiles& tiles,
                   const MapView& view, const MapScene& scene) {
    VectorCanvas canvas(painter, area, pixelScale);
    return DrawMapFitted(canvas, tiles, view, scene);
}

QImage RenderMapImage(const MapTiles& tiles, const MapView& view, QSize size, const MapScene& scene,
                      double scale) {
    // A poster is the map of a smaller window on a screen of scale device pixels per pixel:
    // every line, dot and text grows with it. The window is rounded up to whole pixels and
    // the image cut back to the size asked for.
    const QSize window(int(std::ceil(size.width() / scale - 1e-9)),
                       int(std::ceil(size.height() / scale - 1e-9)));
    QImageCanvas canvas(window, scale, kScreenDpi);
    if (!DrawMapFitted(canvas, tiles, view, scene)) return QImage();
    QImage image = canvas.image();
    image.setDevicePixelRatio(1.0);
    if (image.size() != size) image = image.copy(QRect(QPoint(), size));
    return image;
}

QImage RenderMapRaster(const MapTiles& tiles, const MapView& view, const MapScene& scene,
                       const MapOutputSize& output) {
    if (!output.page) return RenderMapImage(tiles, view, output.size, scene, output.scale);
    const PagePixels pixels = PagePixelsOf(PageLayoutOf(*output.page));
    const double scale = output.scale;
    const QRect map(QPoint(int(std::lround(pixels.map.left() * scale)),
                           int(std::lround(pixels.map.top() * scale))),
                    QSize(int(std::lround(pixels.map.width() * scale)),
                          int(std::lround(pixels.map.height() * scale))));
    const QImage mapImage = RenderMapImage(tiles, view, map.size(), scene, scale);
    if (mapImage.isNull()) return QImage();
    QImage page((pixels.page * scale).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(map.topLeft(), mapImage);
    return page;
}

std::optional<QByteArray> RenderMapVector(MapFileType type, const MapTiles& tiles,
                                          const MapView& view, const MapScene& scene,
                                          const MapOutputSize& output) {
    return type == MapFileType::Pdf ? RenderPdf(tiles, view, scene, output)
                                    : RenderSvg(tiles, view, scene, output);
}

QString WriteMapImage(const QImage& image, MapFileType type, const QString& file) {
    if (type == MapFileType::Png) return WriteMapPng(image, file);
    const QByteArray jpeg = EncodeJpeg(image);
    if (jpeg.isEmpty()) return QStringLiteral("the image cannot be encoded");
    return WriteFileWhole(file, jpeg);
}
