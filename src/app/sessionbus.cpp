#include "app/sessionbus.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// An address no bus listens at: connecting fails at once, as a failed launch does.
constexpr char kNoBus[] = "unix:path=/nonexistent/skyloom-no-session-bus";

}  // namespace

bool SessionBusLaunchIsFutile(const QByteArray& busAddress, const QString& runtimeFolder,
                              bool launcherInstalled) {
    if (!busAddress.isEmpty() || launcherInstalled) return false;
    return runtimeFolder.isEmpty() || !QFileInfo::exists(runtimeFolder + QStringLiteral("/bus"));
}

void SkipFutileSessionBusLaunch() {
    const bool futile = SessionBusLaunchIsFutile(
        qgetenv("DBUS_SESSION_BUS_ADDRESS"), qEnvironmentVariable("XDG_RUNTIME_DIR"),
        !QStandardPaths::findExecutable(QStringLiteral("dbus-launch")).isEmpty());
    if (futile) qputenv("DBUS_SESSION_BUS_ADDRESS", kNoBus);
}
