#include "app/startup.h"

#include <future>

#include "app/artwork.h"
#include "app/mainwindow.h"
#include "app/programstate.h"
#include "app/splashwindow.h"
#include "app/startupsteps.h"
#include "platform/platform.h"

namespace {

// The ending of a failed start-up: the splash goes first, as on success, so that a message
// of the unload handler is not hidden behind it; then the unload handler when the window was
// loaded (it also closes the databases), else the databases when they were opened.
StartupOutcome endFailed(ProgramState& state, SplashWindow& splash,
                         std::unique_ptr<MainWindow> mainWindow) {
    splash.close();
    if (mainWindow) mainWindow->unload();
    if (state.databases.databasesOpen) CloseProgramDatabases(state);
    return StartupOutcome{};
}

}  // namespace

std::future<StepMessages> StartReadingProgramData(ProgramState& state,
                                                 const QString& currentDirectory) {
    return std::async(std::launch::async, [&state, currentDirectory] {
        return PrepareProgramData(state, currentDirectory);
    });
}

StartupOutcome Main(ProgramState& state, const QString& currentDirectory) {
    return Main(state, StartReadingProgramData(state, currentDirectory));
}

StartupOutcome Main(ProgramState& state, std::future<StepMessages> data) {
    // Several things at once, none needing the others: the data files are checked and read on
    // a worker, the splash picture and the window icon are painted on two more, and the main
    // window is made here, hidden. The splash shows as soon as its picture is there; then come
    // the data's messages, in the order the steps gave them, and the window's load.
    std::future<QImage> picture =
        std::async(std::launch::async, MakeSplashPicture, SplashWindow::pictureRatio());
    std::future<QList<QImage>> windowIcon = std::async(std::launch::async, MakeWindowIconImages);
    auto mainWindow = std::make_unique<MainWindow>(state);
    SplashWindow splash(picture.get());
    splash.showAndPaint();
    const double start = platform().secondsSinceMidnight();

    // Not loaded: a failure here leaves it to go without its unload handler.
    if (!ShowStepMessages(data.get())) return endFailed(state, splash, nullptr);
    mainWindow->load();
    mainWindow->setWindowIcon(IconFromImages(windowIcon.get()));

    int splashSeconds = 0;
    if (!ReadStartSettings(state, splashSeconds))
        return endFailed(state, splash, std::move(mainWindow));
    mainWindow->setMapBackground(state.tables.colors[kColorMapBg].rgb);
    mainWindow->updateDelimitationTips();

    WaitForSplashEnd(start, splashSeconds);
    splash.close();
    mainWindow->show();
    return StartupOutcome{true, std::move(mainWindow)};
}
