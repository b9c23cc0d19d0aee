#include "support/startedprogram.h"

#include <QAction>
#include <QFile>

#include "app/startupsteps.h"

QString StartedProgram::iniFile() const { return dir.filePath(QStringLiteral("skyloom.ini")); }

bool StartedProgram::start(const QByteArray& ini, const fixture::ProgramFolderOptions& options) {
    fixture::WriteProgramFolder(dir.path(), options);
    if (!ini.isNull()) fixture::WriteFile(iniFile(), ini);
    state.paths = ResolveAppPaths(dir.path());
    if (!CheckDataFiles(state.paths) || !OpenProgramData(state)) return false;
    window = std::make_unique<MainWindow>(state);
    window->load();
    int seconds = 0;
    return ReadStartSettings(state, seconds);
}

QAction* StartedProgram::action(const char* name) const {
    return window->findChild<QAction*>(QLatin1String(name));
}

QByteArray StartedProgram::iniText() const { return fixture::ReadFile(iniFile()); }
