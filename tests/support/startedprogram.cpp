/*
 * Brings up the program on a fixture folder by one of two routes. start() goes through
 * StartProgramIn, which takes the steps one by one and leaves the window hidden, while startMain()
 * hands the folder to Main and waits until the window is exposed. One of them must have set window
 * before action() or map() is called, since both dereference it.
 */
#include "support/startedprogram.h"

#include <QAction>
#include <QtTest>

#include "app/startup.h"
#include "app/startupsteps.h"

bool StartProgramIn(const QString& folder, ProgramState& state,
                    std::unique_ptr<MainWindow>& window) {
    state.paths = ResolveAppPaths(folder);
    if (!CheckDataFiles(state.paths) || !OpenProgramData(state)) return false;
    window = std::make_unique<MainWindow>(state);
    window->load();
    int seconds = 0;
    // The seconds value is discarded. On false here, window is already set, unlike after a failure
    // above.
    return ReadStartSettings(state, seconds);
}

QString StartedProgram::iniFile() const { return dir.filePath(QStringLiteral("skyloom.ini")); }

bool StartedProgram::start(const QByteArray& ini, const fixture::ProgramFolderOptions& options) {
    fixture::WriteProgramFolder(dir.path(), options);
    if (!ini.isNull()) fixture::WriteFile(iniFile(), ini);
    return StartProgramIn(dir.path(), state, window);
}

bool StartedProgram::startMain(const QByteArray& menuChecks) {
    fixture::WriteProgramFolder(dir.path());
    // menuChecks is appended last so that its lines fall under [MenuEntryChecked].
    fixture::WriteFile(iniFile(),
                       "[SplashWindow]\nSecondsToShow=0\n[MainWindow]\nSave=0\n"
                       "[MenuEntryChecked]\n" +
                           menuChecks);
    StartupOutcome outcome = Main(state, dir.path());
    if (!outcome.ok || !outcome.mainWindow) return false;
    window = std::move(outcome.mainWindow);
    return QTest::qWaitForWindowExposed(window.get());
}

QAction* StartedProgram::action(const QString& name) const {
    QAction* found = window->findChild<QAction*>(name);
    if (!found) qFatal("no action %s", qPrintable(name));
    return found;
}

MapWindow& StartedProgram::map() const { return window->mapWindow(); }

QByteArray StartedProgram::iniText() const { return fixture::ReadFile(iniFile()); }
