#include "app/GameApp.h"
#include "engine/util/Log.h"

void ApplyStartFlag(const AppOptions& options) {
    if (options.start.empty()) return;
    // The world arrives in a later build step; until then say so instead of pretending.
    engine::Log::Error("--start {}: the world is not available in this build", options.start);
}
