/*
 * Turns option texts into the parts of an export request, checks the finished request, and carries
 * it out from start-up to the written file without a main window. The Parse functions touch no
 * program state and answer nullopt for malformed text; ExportRequestProblem repeats the size,
 * scale and view limits, so a request built in code meets them too. RunExport depends on its
 * order: check the request, resolve the paths, open the data, read the settings, choose flights,
 * view and layers, then draw. From the call of OpenProgramData on, each way out passes through
 * CloseProgramDatabases.
 */
#include "app/mapexport.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <utility>

#include "app/imagefile.h"
#include "app/mainsettings.h"
#include "app/mapredraw.h"
#include "app/programstate.h"
#include "app/startupsteps.h"
#include "map/mapfiletype.h"
#include "map/mapview.h"
#include "platform/platform.h"

namespace {

// Applies to each side separately, so 16384x16384 is accepted; at four bytes a pixel that image
// takes 1 GiB.
constexpr int kMaxExportSide = 16384;

// Draws the request's output and writes it whole. False when a data error ended the drawing
// or the file could not be written; the message has been shown.
bool WriteExport(const ProgramState& state, const MapScene& scene, const ExportRequest& request) {
    // The dereference relies on ExportRequestProblem having refused a name without a known type,
    // for which MapFileTypeOf gives nullopt.
    const MapFileType type = *MapFileTypeOf(request.file);
    const MapOutputSize output{request.size, request.page, request.scale};
    QString error;
    if (IsVectorType(type)) {
        const std::optional<QByteArray> bytes =
            RenderMapVector(type, state.tiles, state.view, scene, output);
        if (!bytes) return false;
        error = WriteFileWhole(request.file, *bytes);
    } else {
        const QImage image = RenderMapRaster(state.tiles, state.view, scene, output);
        if (image.isNull()) return false;
        error = WriteMapImage(image, type, request.file);
    }
    if (error.isEmpty()) return true;
    showMessage(QStringLiteral("The map file '") + request.file +
                    QStringLiteral("' could not be written: ") + error,
                MessageIcon::Error);
    return false;
}

// Bounds as the export takes them: finite, longitudes 0..360 and not equal, latitudes 0..180
// with the top above the bottom. NaN fails every comparison, so it is refused too.
bool viewBoundsInRange(const std::array<float, 4>& bounds) {
    const auto [west, top, east, bottom] = bounds;
    // West may be greater than east: 350 to 10 passes as a view across longitude 360. 0 to 360
    // passes as the full circle, because the two differ as numbers, while 90 to 90 fails.
    const bool lonOk = west >= 0 && west <= 360 && east >= 0 && east <= 360 && west != east;
    // Two limits are enough, since top < bottom keeps top below 180 and bottom above 0.
    const bool latOk = top >= 0 && bottom <= 180 && top < bottom;
    return lonOk && latOk;
}

// Sets the show flags of the services asked for, all others off. The message naming the first
// code that is no service's, with nothing changed; empty when every code is known.
QString ShowExportFlights(std::vector<FSrvEntry>& services, const ExportFlights& flights) {
    if (QString unknown = UnknownServiceMessage(services, flights); !unknown.isEmpty())
        return unknown;
    for (FSrvEntry& service : services)
        service.show = flights.all || flights.codes.contains(service.code);
    return QString();
}

// The Flights menu's check marks as the main window's load sets them.
FlightDisplayOptions FlightOptionsOf(const MenuChecks& checks) {
    FlightDisplayOptions options;
    options.showAirports = checks[kCheckShowAirport];
    options.showFlightNumbers = checks[kCheckShowFlightnumber];
    options.showLegNumbers = checks[kCheckShowLegnumber];
    options.showAircraftSymbols = checks[kCheckShowAircraftSymbol];
    options.showLegend = checks[kCheckShowLegend];
    return options;
}

}  // namespace

QString UnknownServiceMessage(const std::vector<FSrvEntry>& services,
                              const ExportFlights& flights) {
    QStringList known;
    for (const FSrvEntry& service : services) known << service.code;
    // The comparison is exact, letter case included. An empty code list, as ParseExportFlights
    // leaves it for "all", passes.
    for (const QString& code : flights.codes) {
        if (!known.contains(code)) {
            // Both texts go into one arg call, which replaces them in a single pass, so a typed
            // code containing "%2" is shown as typed and not filled in.
            return QStringLiteral(
                       "There is no flight service with the code '%1'. The codes are: %2.")
                .arg(code, known.join(QStringLiteral(", ")));
        }
    }
    return QString();
}

std::optional<QSize> ParseExportSize(const QString& text) {
    // Five digits at most keep toInt far from overflow. Texts such as "0x600" or "20000x100" match
    // here and are refused by the range test below.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,5})[xX](\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return std::nullopt;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || height < 1 || width > kMaxExportSide || height > kMaxExportSide)
        return std::nullopt;
    return QSize(width, height);
}

std::optional<std::array<float, 4>> ParseExportView(const QString& text) {
    // Empty parts are kept, so "1,2,3," gives four parts and fails at the last one, which is no
    // number.
    const QStringList parts = text.split(u',');
    if (parts.size() != 4) return std::nullopt;
    std::array<float, 4> bounds{};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        bounds[static_cast<std::size_t>(i)] = parts[i].trimmed().toFloat(&ok);
        if (!ok) return std::nullopt;
    }
    // toFloat also accepts "nan" and "inf", so a successful conversion alone does not make a bound
    // usable.
    if (!viewBoundsInRange(bounds)) return std::nullopt;
    return bounds;
}

std::optional<LayerSwitches> ParseExportLayers(const QString& text) {
    LayerSwitches layers;
    if (text.trimmed().isEmpty()) return layers;
    // Pairs each accepted word with the switch it sets, through a pointer to member. The loop
    // below needs no change for a further row.
    const std::pair<QLatin1String, bool LayerSwitches::*> names[] = {
        {QLatin1String("centre"), &LayerSwitches::centreMark},
        {QLatin1String("rivers"), &LayerSwitches::rivers},
        {QLatin1String("boundaries"), &LayerSwitches::boundaries},
        {QLatin1String("airports"), &LayerSwitches::allAirports},
        {QLatin1String("destinations"), &LayerSwitches::destinations},
    };
    for (const QString& part : text.split(u',')) {
        const QString name = part.trimmed();
        const auto known = std::find_if(std::begin(names), std::end(names),
                                        [&](const auto& entry) { return entry.first == name; });
        // A switch that is already on means the name came twice, so "rivers,rivers" is refused;
        // this relies on the switches starting off. An empty part, as in "rivers,", matches no
        // name and is refused as well.
        if (known == std::end(names) || layers.*(known->second)) return std::nullopt;
        layers.*(known->second) = true;
    }
    return layers;
}

std::optional<ExportFlights> ParseExportFlights(const QString& text) {
    ExportFlights flights;
    // Only the whole text counts: in "all,X" the word is an ordinary code, looked up among the
    // services later.
    if (text.trimmed() == u"all") {
        flights.all = true;
        return flights;
    }
    for (const QString& part : text.split(u',')) {
        const QString code = part.trimmed();
        // Splitting an empty text yields one empty part, so this line refuses the empty text as
        // well as a stray comma.
        if (code.isEmpty()) return std::nullopt;
        flights.codes << code;
    }
    return flights;
}

std::optional<double> ParseExportScale(const QString& text) {
    bool ok = false;
    const double scale = text.trimmed().toDouble(&ok);
    // The range is tested in its negated form so that NaN, for which both comparisons are false,
    // is refused.
    if (!ok || !(scale >= kMinOutputScale && scale <= kMaxOutputScale)) return std::nullopt;
    return scale;
}

QString ExportRequestProblem(const ExportRequest& request) {
    // Comes first because the type is dereferenced further down.
    if (const QString problem = MapFileTypeProblem(request.file); !problem.isEmpty())
        return problem;
    // Must precede the page size, which is multiplied by the scale.
    if (!(request.scale >= kMinOutputScale && request.scale <= kMaxOutputScale))
        return QStringLiteral("The scale %1 is outside %2 to %3.")
            .arg(request.scale)
            .arg(kMinOutputScale)
            .arg(kMaxOutputScale);
    // An image of a page has the page's pixels at 96 dpi times the scale; a vector page has
    // no pixels to count.
    const bool vectorPage = request.page && IsVectorType(*MapFileTypeOf(request.file));
    // With a page, request.size is ignored. A page 1000 pixels wide gives 16000 at scale 16 and
    // fits; one of 1100 gives 17600 and is refused unless the file is a vector type.
    const QSize size =
        request.page ? (PagePixelsOf(PageLayoutOf(*request.page)).page * request.scale).toSize()
                     : request.size;
    if (!vectorPage && (size.width() < 1 || size.height() < 1 || size.width() > kMaxExportSide ||
                        size.height() > kMaxExportSide))
        return QStringLiteral("The image size %1x%2 is outside 1 to %3 pixels a side.")
            .arg(size.width())
            .arg(size.height())
            .arg(kMaxExportSide);
    if (!request.view) return QString();
    if (!viewBoundsInRange(*request.view))
        return QStringLiteral(
            "The view is outside the map: longitudes 0 to 360, not equal; latitudes 0 to 180, "
            "top less than bottom.");
    const auto [west, top, east, bottom] = *request.view;
    // An east edge at or below the west edge crosses map longitude 360.
    const double spanLon = east > west ? double(east) - west : double(east) + 360.0 - west;
    const double spanLat = double(bottom) - top;
    // Refused only when both spans are too small: 0.4 degrees of longitude by 1 of latitude
    // passes.
    if (spanLon < kMinViewSpanLon && spanLat < kMinViewSpanLat)
        return QStringLiteral(
                   "The view is smaller than the map can show: it needs at least %L1 degrees "
                   "of longitude or %L2 degrees of latitude.")
            .arg(kMinViewSpanLon)
            .arg(kMinViewSpanLat);
    return QString();
}

int RunExport(ProgramState& state, const QString& currentDirectory, const ExportRequest& request) {
    if (const QString problem = ExportRequestProblem(request); !problem.isEmpty()) {
        showMessage(problem, MessageIcon::Error);
        // Asking for the type again tells the two exit codes apart: 2 for an unknown file type, 1
        // for every other problem.
        return MapFileTypeOf(request.file) ? 1 : 2;
    }
    state.paths = ResolveAppPaths(currentDirectory);
    if (!CheckDataFiles(state.paths)) return 1;
    if (!OpenProgramData(state)) {
        CloseProgramDatabases(state);
        return 1;
    }
    // The main window's load reads these keys before the remaining settings; reading them
    // in the same order writes the same defaults, but for the window's place and size,
    // which without a window would be made up.
    const MainWindowSettings windowSettings =
        ReadMainWindowSettings(state.paths.IniFile, std::nullopt, state.saveOptions);
    int splashSeconds = 0;
    if (!ReadStartSettings(state, splashSeconds)) {
        CloseProgramDatabases(state);
        return 1;
    }

    state.flightDisplay.options = FlightOptionsOf(windowSettings.checks);
    // The codes can be checked only now, because the services come from the data opened above.
    if (request.flights) {
        const QString unknown = ShowExportFlights(state.tables.flightServices, *request.flights);
        if (!unknown.isEmpty()) {
            showMessage(unknown, MessageIcon::Error);
            CloseProgramDatabases(state);
            return 2;
        }
    }

    MapView& view = state.view;
    if (request.view) {
        const auto& [west, top, east, bottom] = *request.view;
        SetRequestedView(view, west, top, east, bottom);
    }
    LayerSwitches layers = LayerSwitchesOf(windowSettings.checks, state.paths);
    if (request.layers) {
        // The request replaces the saved layers as a whole: asking for rivers alone switches off
        // airports that the check marks had on.
        layers = *request.layers;
        // An absent database has no layer to draw, whatever was asked for.
        layers.rivers = layers.rivers && state.paths.RiverDbPresent;
        layers.boundaries = layers.boundaries && state.paths.IBoundDbPresent;
    }
    MapScene scene = ProgramScene(state, layers, LabelOptionsOf(windowSettings.checks));
    // Either source is enough, so a request without great circles does not turn off the saved
    // check mark.
    scene.flights.greatCircleRoutes =
        request.greatCircles || windowSettings.checks[kCheckViewGreatCircleRoutes];
    // The result is kept so that the databases are closed after the drawing, whether or not the
    // file was written.
    const bool written = WriteExport(state, scene, request);
    CloseProgramDatabases(state);
    return written ? 0 : 1;
}
