/*
 * Runs the built program as a child process in the given folder and returns its exit code, output
 * and filtered errors.
 */
#include "support/programrun.h"

#include <QCoreApplication>
#include <QProcess>

ProgramRun RunProgram(const QStringList& arguments, const QString& folder) {
    QProcess program;
    program.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(environment);
    // Found relative to the test program's own folder, so the working directory set above does not
    // matter.
    program.start(QCoreApplication::applicationDirPath() + QStringLiteral("/../src/skyloom"),
                  arguments);
    ProgramRun run;
    // Also false when the program could not be started; the result then keeps exit code -1 and
    // empty texts.
    if (!program.waitForFinished(60000)) {
        program.kill();
        // Reaps the killed process before its QProcess is destroyed.
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    // Qt's own notes (a missing runtime folder) are no message of the program.
    QStringList errors = QString::fromUtf8(program.readAllStandardError()).split(u'\n');
    errors.removeIf([](const QString& line) { return line.startsWith(u"QStandardPaths:"); });
    run.errors = errors.join(u'\n').trimmed();
    return run;
}
