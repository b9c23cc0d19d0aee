#include "platform/platform.h"

#include "platform/consoleplatform.h"

namespace {

Platform* installed = nullptr;

}  // namespace

// Without an installed platform (a run without windows, a test that installs none) messages
// go to standard error, so nothing ever blocks on a box nobody can see.
Platform& platform() {
    static ConsolePlatform console;
    return installed ? *installed : console;
}

void setPlatform(Platform* platformInUse) { installed = platformInUse; }
