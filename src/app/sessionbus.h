#pragma once

#include <QByteArray>
#include <QString>

// Whether the D-Bus library, asked for the session bus, could only try to start one with
// "dbus-launch" and fail: no bus address given, no bus socket in the runtime folder, no
// launcher installed.
bool SessionBusLaunchIsFutile(const QByteArray& busAddress, const QString& runtimeFolder,
                              bool launcherInstalled);

// The first window asks for the session bus (the accessibility bridge does). Where that can
// only end in a failed "dbus-launch" (a fork and a dozen failed execs, several milliseconds
// of the start), the bus is named absent before the application object is made, which ends
// the same way at once. Changes nothing where a bus can be found or started.
void SkipFutileSessionBusLaunch();
