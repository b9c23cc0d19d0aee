#include "app/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

std::future<void> StartLoadingFontConfiguration() {
    // The toolkit's own first call of FcInit then finds the configuration loaded.
    return std::async(std::launch::async, [] { FcInit(); });
}
