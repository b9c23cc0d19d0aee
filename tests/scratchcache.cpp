// Linked into every test program: the program's cache of decoded tables goes to a folder of
// the test's own, made when the test starts and removed when it ends, never to the user's
// cache folder and never to another test's. Programs the test starts inherit it.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct ScratchCache {
    std::string folder;

    ScratchCache() {
        const char* temp = std::getenv("TMPDIR");
        std::string name =
            std::string(temp && *temp ? temp : "/tmp") + "/skyloom-test-cache-XXXXXX";
        if (!mkdtemp(name.data())) return;
        folder = name;
        setenv("XDG_CACHE_HOME", folder.c_str(), 1);
    }
    ~ScratchCache() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

const ScratchCache scratchCache;

}  // namespace
