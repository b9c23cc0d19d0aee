#include "app/startup.h"

#include <future>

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

StartupOutcome Main(ProgramState& state, const QString& currentDirectory) {
    // The data files are checked and read on a worker while the splash window is made and
    // painted, which needs none of them; their messages come after the splash, in the order
    // the steps gave them. Until then nothing here touches state.
    std::future<StepMessages> data = std::async(std::launch::async, [&state, currentDirectory] {
        return PrepareProgramData(state, currentDirectory);
    });
    SplashWindow splash;
    splash.showAndPaint();
    const double start = platform().secondsSinceMidnight();

    if (!ShowStepMessages(data.get())) return endFailed(state, splash, nullptr);

    auto mainWindow = std::make_unique<MainWindow>(state);
    mainWindow->load();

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
