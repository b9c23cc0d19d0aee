#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStringList>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>

#include "app/desktopplatform.h"
#include "app/fontconfiguration.h"
#include "app/mainwindow.h"
#include "app/mapexport.h"
#include "app/networkcommands.h"
#include "app/programstate.h"
#include "app/sessionbus.h"
#include "app/startup.h"
#include "platform/consoleplatform.h"

namespace {

struct CommandLine {
    bool exportImage = false;
    ExportRequest request;
    std::optional<NetworkQuery> network;  // --find, --connections, --routes
};

int usageError(const QString& text) {
    std::fprintf(stderr, "skyloom: %s\nTry 'skyloom --help'.\n", qUtf8Printable(text));
    return 2;
}

// The standard options of the application object and the window system's plugins. Only
// they make it worth creating the application object (which may need a display) before the
// arguments are known to be right; the object itself takes them out and uses them.
bool isToolkitOption(const QString& name) {
    static const QStringList names =
        QStringLiteral(
            "platform platformpluginpath platformtheme plugin qwindowgeometry qwindowicon "
            "qwindowtitle reverse session style stylesheet widgetcount qmljsdebugger nograb "
            "dograb display geometry title icon name visual sync testability")
            .split(u' ');
    return names.contains(name);
}

// What parsing the arguments came to: an exit status when the program ends here (help,
// version, a usage error), nothing when it runs. toolkitOptions: the parse failed only on
// options the application object may take; unless they are reported, nothing was printed.
struct ParseOutcome {
    std::optional<int> status;
    bool toolkitOptions = false;
};

ParseOutcome parseCommandLine(const QStringList& arguments, CommandLine& commandLine,
                              bool reportUnknownOptions) {
    QCommandLineParser parser;
    // "-platform" is one option, as the application object reads it, not eight letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Skyloom, the route map of Velmora Airways. Without options it opens the "
                       "map window; run it in the program folder, which holds app_data/, "
                       "app_map/ and skyloom.ini."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Draw the map as the window would show it into a file and end, without "
                       "a window or display: an image (.png, .jpg) or a vector file (.pdf, "
                       ".svg)."),
        QStringLiteral("FILE"));
    const QCommandLineOption sizeOption(
        QStringLiteral("size"),
        QStringLiteral("Image size in pixels, for PDF and SVG the page in "
                       "pixels at 96 dpi (default 1920x1080)."),
        QStringLiteral("WIDTHxHEIGHT"));
    const QCommandLineOption viewOption(
        QStringLiteral("view"),
        QStringLiteral("The view in map degrees: map longitude = longitude + 180, map latitude "
                       "= 90 - latitude; an east edge below the west edge crosses map "
                       "longitude 360 (default: the World region of the settings)."),
        QStringLiteral("WEST,TOP,EAST,BOTTOM"));
    const QCommandLineOption layersOption(
        QStringLiteral("layers"),
        QStringLiteral("The layers to draw over the coastlines, comma-separated, any of centre, "
                       "rivers, boundaries, airports, destinations; an empty list draws none "
                       "(default: the layers whose check marks the settings file keeps). "
                       "Rivers and boundaries show only in close-ups."),
        QStringLiteral("LIST"));
    const QCommandLineOption flightsOption(
        QStringLiteral("flights"),
        QStringLiteral("The flights to draw: 'all', or the codes of flight services, "
                       "comma-separated (default: none). They are labelled as the Flights "
                       "menu's check marks in the settings file say. With --routes: the "
                       "flights listed (default: all)."),
        QStringLiteral("all|CODE[,CODE...]"));
    const QCommandLineOption pageOption(
        QStringLiteral("page"),
        QStringLiteral("Instead of --size: a paper page, the map inside a margin of 10 mm."),
        QStringLiteral("A4|A3|A2|A1|A0|Letter[,landscape]"));
    const QCommandLineOption scaleOption(
        QStringLiteral("scale"),
        QStringLiteral("Lines, dots, symbols and texts this many times as large as in the "
                       "window, 0.25 to 16 (default 1): a poster at --size 7680x4320 --scale 4 "
                       "looks like the map at 1920x1080."),
        QStringLiteral("F"));
    const QCommandLineOption greatCirclesOption(
        QStringLiteral("great-circles"),
        QStringLiteral("Draw each leg along the great circle between its airports (default: as "
                       "the settings file's check mark of Views > Great-circle routes)."));
    parser.addOptions({exportOption, sizeOption, viewOption, layersOption, flightsOption,
                       pageOption, scaleOption, greatCirclesOption});
    const NetworkOptions networkOptions;
    parser.addOptions(networkOptions.all());

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        QStringList foreign;
        for (const QString& name : unknown) {
            if (reportUnknownOptions || !isToolkitOption(name)) foreign << name;
        }
        if (!unknown.isEmpty() && foreign.isEmpty()) return ParseOutcome{2, true};
        // Only the options nobody takes are wrong, not the window system's beside them.
        if (foreign.size() == 1 && unknown.size() > 1)
            return {usageError(QStringLiteral("Unknown option '%1'.").arg(foreign.constFirst()))};
        if (foreign.size() > 1 && foreign.size() < unknown.size())
            return {usageError(QStringLiteral("Unknown options: %1.").arg(foreign.join(u", ")))};
        return {usageError(parser.errorText())};
    }
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // The parser names the program by its path, or without an application object not at
        // all; the help says what to type.
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), QStringLiteral("skyloom"));
        if (!arguments.isEmpty())
            help.replace(QStringLiteral("Usage: ") + arguments.constFirst(),
                         QStringLiteral("Usage: skyloom"));
        std::fputs(qUtf8Printable(help), stdout);
        return {0};
    }
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    const NetworkParse network = ParseNetworkQuery(parser, networkOptions, flightsOption);
    if (!network.error.isEmpty()) return {usageError(network.error)};
    commandLine.network = network.query;
    if (!parser.isSet(exportOption) && parser.isSet(greatCirclesOption))
        return {usageError(QStringLiteral("--great-circles goes with --export"))};
    if (commandLine.network && parser.isSet(exportOption))
        return {
            usageError(QStringLiteral("--export goes without --find, --connections, --routes"))};
    if (commandLine.network) {
        if (parser.isSet(sizeOption) || parser.isSet(viewOption) || parser.isSet(layersOption) ||
            parser.isSet(pageOption) || parser.isSet(scaleOption))
            return {usageError(
                QStringLiteral("--size, --page, --scale, --view and --layers go with --export"))};
        return {};
    }
    if (!parser.positionalArguments().isEmpty())
        return {usageError(QStringLiteral("unexpected argument '%1'")
                               .arg(parser.positionalArguments().constFirst()))};

    commandLine.exportImage = parser.isSet(exportOption);
    if (!commandLine.exportImage) {
        if (parser.isSet(sizeOption) || parser.isSet(viewOption) || parser.isSet(layersOption) ||
            parser.isSet(flightsOption) || parser.isSet(pageOption) || parser.isSet(scaleOption))
            return {usageError(QStringLiteral(
                "--size, --page, --scale, --view, --layers and --flights go with --export"))};
        return {};
    }
    commandLine.request.file = parser.value(exportOption);
    commandLine.request.greatCircles = parser.isSet(greatCirclesOption);
    if (parser.isSet(sizeOption)) {
        const std::optional<QSize> size = ParseExportSize(parser.value(sizeOption));
        if (!size)
            return {usageError(QStringLiteral("--size wants WIDTHxHEIGHT, each 1 to 16384"))};
        commandLine.request.size = *size;
    }
    if (parser.isSet(pageOption)) {
        if (parser.isSet(sizeOption))
            return {usageError(QStringLiteral("--page and --size exclude each other"))};
        commandLine.request.page = ParseExportPage(parser.value(pageOption));
        if (!commandLine.request.page)
            return {usageError(
                QStringLiteral("--page wants A4, A3, A2, A1, A0 or Letter, optionally followed "
                               "by ,landscape"))};
    }
    if (parser.isSet(scaleOption)) {
        const std::optional<double> scale = ParseExportScale(parser.value(scaleOption));
        if (!scale) return {usageError(QStringLiteral("--scale wants a number from 0.25 to 16"))};
        commandLine.request.scale = *scale;
    }
    if (parser.isSet(viewOption)) {
        commandLine.request.view = ParseExportView(parser.value(viewOption));
        if (!commandLine.request.view)
            return {usageError(
                QStringLiteral("--view wants WEST,TOP,EAST,BOTTOM: longitudes 0 to 360, not "
                               "equal; latitudes 0 to 180, top less than bottom"))};
    }
    if (parser.isSet(layersOption)) {
        commandLine.request.layers = ParseExportLayers(parser.value(layersOption));
        if (!commandLine.request.layers)
            return {usageError(
                QStringLiteral("--layers wants names from centre, rivers, boundaries, airports, "
                               "destinations, separated by commas, each at most once"))};
    }
    if (parser.isSet(flightsOption)) {
        commandLine.request.flights = ParseExportFlights(parser.value(flightsOption));
        if (!commandLine.request.flights)
            return {usageError(QStringLiteral(
                "--flights wants 'all' or flight-service codes separated by commas"))};
    }
    if (const QString problem = ExportRequestProblem(commandLine.request); !problem.isEmpty())
        return {usageError(problem)};
    return {};
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// No display is needed for an image, unless the window system is named on the command line.
void preferNoDisplayForExport() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

std::unique_ptr<TableCache> userCache() {
    return std::make_unique<TableCache>(TableCache::userFolder());
}

// A run without windows: messages go to standard error, the decoded tables come from the cache.
int runOnConsole(const std::function<int(ProgramState&)>& work) {
    ConsolePlatform console;
    setPlatform(&console);
    ProgramState state;
    state.cache = userCache();
    const int status = work(state);
    setPlatform(nullptr);
    return status;
}

int runExport(const ExportRequest& request) {
    return runOnConsole(
        [&](ProgramState& state) { return RunExport(state, QDir::currentPath(), request); });
}

int showViewer(QApplication& app, ProgramState& state, std::future<StepMessages> data) {
    DesktopPlatform desktop;
    setPlatform(&desktop);
    StartupOutcome outcome = Main(state, std::move(data));
    const int status = outcome.ok ? app.exec() : 1;
    setPlatform(nullptr);
    return status;
}

// The data files are read while the application object is made, which takes a good part of
// start-up (the window system's plugin, its connection); their reading needs neither.
int runViewer(int& argc, char* argv[]) {
    // This thread is Qt's main thread: it must meet Qt's thread data before the worker does.
    QThread::currentThread();
    std::future<void> fontConfiguration = StartLoadingFontConfiguration();
    ProgramState state;
    state.cache = userCache();
    std::future<StepMessages> data = StartReadingProgramData(state, QDir::currentPath());
    QApplication app(argc, argv);
    fontConfiguration.wait();
    return showViewer(app, state, std::move(data));
}

// With the window system's own options on the command line the application object is made
// first, to take them out.
int runViewer(QApplication& app) {
    ProgramState state;
    state.cache = userCache();
    return showViewer(app, state, StartReadingProgramData(state, QDir::currentPath()));
}

int runNetworkQuery(const NetworkQuery& query) {
    return runOnConsole([&](ProgramState& state) {
        QTextStream out(stdout);
        return RunNetworkQuery(state, QDir::currentPath(), query, out);
    });
}

int run(QApplication& app, const CommandLine& commandLine) {
    if (commandLine.network) return runNetworkQuery(*commandLine.network);
    return commandLine.exportImage ? runExport(commandLine.request) : runViewer(app);
}

// The runs that print or write a file need no display.
bool runsWithoutWindow(const QString& argument) {
    for (const char* option : {"--export", "--find", "--connections", "--routes"}) {
        if (argument == QLatin1String(option) || argument.startsWith(QLatin1String(option) + u'='))
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Skyloom"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SKYLOOM_VERSION));

    // Parsed before any application object exists, so --help, --version and a wrong argument
    // need no display.
    CommandLine commandLine;
    const QStringList arguments = argumentsOf(argc, argv);
    const ParseOutcome first = parseCommandLine(arguments, commandLine, false);
    if (!first.toolkitOptions) {
        if (first.status) return *first.status;
        if (!commandLine.exportImage && !commandLine.network) {
            SkipFutileSessionBusLaunch();
            return runViewer(argc, argv);
        }
        preferNoDisplayForExport();
        QApplication app(argc, argv);
        return run(app, commandLine);
    }

    // The window system's own options (-platform, -style, -display …) are known only to the
    // application object: it takes them out, and what it leaves must parse.
    if (std::any_of(arguments.begin(), arguments.end(), runsWithoutWindow))
        preferNoDisplayForExport();
    QApplication app(argc, argv);
    commandLine = CommandLine{};
    const ParseOutcome second = parseCommandLine(QCoreApplication::arguments(), commandLine, true);
    if (second.status) return *second.status;
    return run(app, commandLine);
}
