#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

class QAction;

// A program folder with its data and settings, and the program state start-up makes of it
// up to the main window's load and the remaining settings; the window is not shown yet.
struct StartedProgram {
    QTemporaryDir dir;
    FakePlatform fake;
    ProgramState state;
    std::unique_ptr<MainWindow> window;

    QString iniFile() const;
    // ini: the settings file's text, or a null array for none. False when start-up failed.
    bool start(const QByteArray& ini, const fixture::ProgramFolderOptions& options = {});
    QAction* action(const char* name) const;
    QByteArray iniText() const;
};
