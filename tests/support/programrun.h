#pragma once

#include <QString>
#include <QStringList>

// The built program run as a script runs it: in a folder, without a display or a chosen window
// system, with what it printed and its status.
struct ProgramRun {
    int exitCode = -1;  // -1: it crashed or did not end within a minute
    QString out;
    QString errors;  // standard error without Qt's own notes, trimmed
};

ProgramRun RunProgram(const QStringList& arguments, const QString& folder);
