#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QStringList>
#include <cstdio>

#include "app/consoleplatform.h"
#include "app/mainwindow.h"
#include "app/mapexport.h"
#include "app/programstate.h"
#include "app/startup.h"

namespace {

struct CommandLine {
    bool exportImage = false;
    ExportRequest request;
};

int usageError(const QString& text) {
    std::fprintf(stderr, "skyloom: %s\nTry 'skyloom --help'.\n", qUtf8Printable(text));
    return 2;
}

// Parsed before any application object exists, so --help, --version and a wrong argument
// need no display.
std::optional<int> parseCommandLine(int argc, char* argv[], CommandLine& commandLine) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Skyloom, the route map of Velmora Airways. Without options it opens the "
                       "map window; run it in the program folder, which holds app_data/, "
                       "app_map/ and skyloom.ini."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Draw the map as the window would show it into a PNG file and end, "
                       "without a window or display."),
        QStringLiteral("FILE.png"));
    const QCommandLineOption sizeOption(QStringLiteral("size"),
                                        QStringLiteral("Image size in pixels (default 1920x1080)."),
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
    parser.addOptions({exportOption, sizeOption, viewOption, layersOption});

    if (!parser.parse(arguments)) return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        // Without an application object the parser cannot know the program's name.
        QString help = parser.helpText();
        help.replace(QStringLiteral("<executable_name>"), QStringLiteral("skyloom"));
        std::fputs(qUtf8Printable(help), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) parser.showVersion();
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));

    commandLine.exportImage = parser.isSet(exportOption);
    if (!commandLine.exportImage) {
        if (parser.isSet(sizeOption) || parser.isSet(viewOption) || parser.isSet(layersOption))
            return usageError(QStringLiteral("--size, --view and --layers go with --export"));
        return std::nullopt;
    }
    commandLine.request.file = parser.value(exportOption);
    if (parser.isSet(sizeOption)) {
        const std::optional<QSize> size = ParseExportSize(parser.value(sizeOption));
        if (!size) return usageError(QStringLiteral("--size wants WIDTHxHEIGHT, each 1 to 16384"));
        commandLine.request.size = *size;
    }
    if (parser.isSet(viewOption)) {
        commandLine.request.view = ParseExportView(parser.value(viewOption));
        if (!commandLine.request.view)
            return usageError(
                QStringLiteral("--view wants WEST,TOP,EAST,BOTTOM: longitudes 0 to 360, not "
                               "equal; latitudes 0 to 180, top less than bottom"));
    }
    if (parser.isSet(layersOption)) {
        commandLine.request.layers = ParseExportLayers(parser.value(layersOption));
        if (!commandLine.request.layers)
            return usageError(
                QStringLiteral("--layers wants names from centre, rivers, boundaries, airports, "
                               "destinations, separated by commas, each at most once"));
    }
    return std::nullopt;
}

int runExport(int argc, char* argv[], const ExportRequest& request) {
    // No display is needed for an image.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConsolePlatform console;
    setPlatform(&console);
    ProgramState state;
    const int status = RunExport(state, QDir::currentPath(), request);
    setPlatform(nullptr);
    return status;
}

int runViewer(int argc, char* argv[]) {
    QApplication app(argc, argv);
    ProgramState state;
    StartupOutcome outcome = Main(state, QDir::currentPath());
    if (!outcome.ok) return 1;
    return app.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setApplicationName(QStringLiteral("Skyloom"));
    QCoreApplication::setApplicationVersion(QStringLiteral(SKYLOOM_VERSION));

    CommandLine commandLine;
    if (const std::optional<int> status = parseCommandLine(argc, argv, commandLine)) return *status;
    if (commandLine.exportImage) return runExport(argc, argv, commandLine.request);
    return runViewer(argc, argv);
}
