#pragma once

#include <QString>
#include <future>
#include <memory>

#include "app/startupsteps.h"

class MainWindow;
struct ProgramState;

// The outcome of start-up: on success the main window, shown, that the event loop drives
// from now on; on failure nothing is left open or shown.
struct StartupOutcome {
    bool ok = false;
    std::unique_ptr<MainWindow> mainWindow;
};

// The start-up procedure: splash window, program folder from currentDirectory, data files,
// databases and reference tables, the main window loaded hidden, the remaining settings, the
// splash wait, then the main window shown. Every failure has shown its message when it
// returns; the databases are closed and the main window unloaded then.
StartupOutcome Main(ProgramState& state, const QString& currentDirectory);

// The same with the data files already being read by StartReadingProgramData, which needs
// no application object: the viewer starts it before making one.
StartupOutcome Main(ProgramState& state, std::future<StepMessages> data);
std::future<StepMessages> StartReadingProgramData(ProgramState& state,
                                                 const QString& currentDirectory);
