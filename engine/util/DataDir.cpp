/*
 * Chooses the folder for saved data and creates it, preferring a process-wide override to the
 * environment. The path is worked out again on each call, so a changed override counts from the
 * next one.
 */
#include "engine/util/DataDir.h"

#include <cstdlib>
#include <mutex>
#include <system_error>

#include "engine/util/Log.h"

namespace engine {

namespace {

struct OverrideState {
    std::mutex mutex;
    std::filesystem::path dir;
};

// Built on first use, so it is ready even for calls during static initialisation.
OverrideState& Override() {
    static OverrideState state;
    return state;
}

std::filesystem::path FromEnvironment() {
    // Relative values are to be ignored, as the XDG rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "blockwalker";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "blockwalker";
    Log::Warn("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./blockwalker-data");
    return std::filesystem::path("blockwalker-data");
}

} // namespace

void DataDir::SetOverride(const std::filesystem::path& dir) {
    std::lock_guard lock(Override().mutex);
    Override().dir = dir;
}

void DataDir::ClearOverride() {
    // An empty path stands for no override.
    SetOverride({});
}

std::filesystem::path DataDir::Resolve() {
    std::filesystem::path dir;
    {
        // The lock covers only the copy, not the file system work below.
        std::lock_guard lock(Override().mutex);
        dir = Override().dir;
    }
    if (dir.empty()) dir = FromEnvironment();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A failure is only logged; the caller still gets the path.
    if (ec) Log::Error("Cannot create the data folder {}: {}", dir.string(), ec.message());
    return dir;
}

std::filesystem::path DataDir::StorePath() {
    return Resolve() / StoreFileName;
}

} // namespace engine
