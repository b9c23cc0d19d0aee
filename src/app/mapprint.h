#pragma once

#include <QString>
#include <vector>

class QDate;
class QPainter;
class QPrinter;
class QRectF;
struct FSrvEntry;
struct MapScene;
struct MapTiles;
struct MapView;

// What the flights on a printed map are: the display texts of the services shown, "All
// flights" when every one is, "No flights" when none is; "Selected flights" for flights chosen
// one by one.
QString ShownFlightsText(bool showServiceFlights, const std::vector<FSrvEntry>& services);

// The revision number of all data (key RevSLMAll of the revision file), "Unknown" when the
// file or the key is missing. Only reads: printing leaves the file as it is.
QString DataRevision(const QString& revisionFile);

// The title line of a printed map: the airline, the flights shown, the date and the data's
// revision, joined by middle dots.
QString PrintTitle(const QString& shownFlights, const QDate& date, const QString& revision);

// One page: the title line at the top of page (device units), the map in the view fitted
// below it with its legend, pixelScale device units to a pixel of the map. False when a data
// error ended the drawing; its message has been shown.
bool DrawPrintPage(QPainter& painter, const QRectF& page, double pixelScale, const QString& title,
                   const MapTiles& tiles, const MapView& view, const MapScene& scene);

// Prints that page on the printer, in its printable area at its resolution (a printer made
// for a PDF file needs no printer at all). False as above, or when the printer does not start
// (which is shown as well).
bool PrintMap(QPrinter& printer, const QString& title, const MapTiles& tiles, const MapView& view,
              const MapScene& scene);
