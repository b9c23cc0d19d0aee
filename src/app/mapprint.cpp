/*
 * Composes the title line of a printed map and draws one page with that title above the map.
 * PrintTitle joins texts of the kind ShownFlightsText and DataRevision return, and the finished
 * title is handed to the drawing. PrintMap starts a painter on the printer and gives DrawPrintPage
 * the printable area and the scale; no state is kept between calls.
 */
#include "app/mapprint.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QStringList>
#include <algorithm>

#include "app/mapoutput.h"
#include "map/drawworld.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/settingskeys.h"

namespace {

constexpr double kScreenDpi = 96.0;
constexpr double kTitlePoints = 11;
// Between the title line and the map, in title lines.
constexpr double kTitleGap = 0.5;

}  // namespace

QString ShownFlightsText(bool showServiceFlights, const std::vector<FSrvEntry>& services) {
    if (!showServiceFlights) return QStringLiteral("Selected flights");
    QStringList shown;
    for (const FSrvEntry& service : services) {
        if (service.show) shown << service.displayText;
    }
    if (shown.isEmpty()) return QStringLiteral("No flights");
    // The empty test comes first, so an empty service list, where both counts are 0, reads "No
    // flights" and not "All flights".
    if (shown.size() == qsizetype(services.size())) return QStringLiteral("All flights");
    return shown.join(QStringLiteral(", "));
}

QString DataRevision(const QString& revisionFile) {
    QString revision;
    const SettingKey& key = keys::RevSLM::RevSLMAll;
    if (!ReadIniValue(revisionFile, key.section, key.key, revision) || revision.isEmpty())
        return key.defaultValue.toString();
    return revision;
}

QString PrintTitle(const QString& shownFlights, const QDate& date, const QString& revision) {
    return QStringList{QStringLiteral("Velmora Airways (VMA)"), shownFlights,
                       date.toString(QStringLiteral("d MMMM yyyy")),
                       QStringLiteral("data revision ") + revision}
        .join(QStringLiteral(" \u00B7 "));
}

bool DrawPrintPage(QPainter& painter, const QRectF& page, double pixelScale, const QString& title,
                   const MapTiles& tiles, const MapView& view, const MapScene& scene) {
    QFont font;
    // Points become screen pixels, then device units: 11 pt is 14.67 pixels at 96 dpi, and at a
    // scale of 3.125 (a 300-dpi printer) 45.83, rounded to 46. Qt wants a pixel size above 0,
    // hence the minimum of 1.
    font.setPixelSize(std::max(1, qRound(kTitlePoints * kScreenDpi / 72.0 * pixelScale)));
    font.setBold(true);
    const QFontMetricsF metrics(font, painter.device());
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(page.left(), page.top(), page.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(title, Qt::ElideRight, page.width()));
    painter.restore();
    // One line for the text and half a line of gap: with a line height of 40 units the map starts
    // 60 units below the top of the page.
    const double mapTop = page.top() + metrics.height() * (1 + kTitleGap);
    const QRectF area(page.left(), mapTop, page.width(), page.bottom() - mapTop);
    // The legend is switched on in a copy, so the caller's scene keeps its own setting.
    MapScene printed = scene;
    printed.flights.options.showLegend = true;
    return DrawMapVector(painter, area, pixelScale, tiles, view, printed);
}

bool PrintMap(QPrinter& printer, const QString& title, const MapTiles& tiles, const MapView& view,
              const MapScene& scene) {
    QPainter painter;
    if (!painter.begin(&printer)) {
        showMessage(
            QStringLiteral("The map cannot be printed: the printer '%1' does not start.")
                .arg(printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName()
                                                                   : printer.printerName()),
            MessageIcon::Exclamation);
        return false;
    }
    // The painter's origin is the corner of the printable area.
    const QRectF page(QPointF(), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    return DrawPrintPage(painter, page, printer.resolution() / kScreenDpi, title, tiles, view,
                         scene);
}
