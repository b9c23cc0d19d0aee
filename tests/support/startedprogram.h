#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "app/mainwindow.h"
#include "app/programstate.h"
#include "support/fakeplatform.h"
#include "support/fixturedata.h"

class QAction;
class MapWindow;

// Start-up's steps for the program folder, up to the main window's load and the remaining
// settings; the window is not shown. False when a step failed.
bool StartProgramIn(const QString& folder, ProgramState& state,
                    std::unique_ptr<MainWindow>& window);

// A fixture program folder with its data and settings, and the program start-up makes of it.
struct StartedProgram {
    QTemporaryDir dir;
    FakePlatform fake;
    ProgramState state;
    std::unique_ptr<MainWindow> window;

    QString iniFile() const;
    // Up to the main window's load (StartProgramIn); the window is not shown yet.
    // ini: the settings file's text, or a null array for none. False when start-up failed.
    bool start(const QByteArray& ini, const fixture::ProgramFolderOptions& options = {});
    // The whole start-up as the program runs it (Main), without the splash wait and with
    // saving off unless menuChecks (lines of [MenuEntryChecked]) says otherwise; true when the
    // main window came up and is exposed.
    bool startMain(const QByteArray& menuChecks = QByteArray());
    // The named action; the test ends when there is none.
    QAction* action(const QString& name) const;
    MapWindow& map() const;
    QByteArray iniText() const;
};
