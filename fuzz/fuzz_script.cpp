// Headless scripts against the running game: any script text is parsed without a crash, and played
// into a running game, sandbox or level 1 (spawns, taps, presses, drags, keys, finishes), for at
// most half a simulated second without a crash or a hang. Commands that write files answer as if
// they had, and write nothing.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "engine/core/Engine.h"
#include "engine/input/InputScript.h"
#include "fuzz/FuzzSupport.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesPerInput = 30;

// Never destroyed at exit: the engine's registries are statics that may already be gone then.
GameApp* app = nullptr;
std::filesystem::path dataDir;

void StepFrame() {
    app->engine().input.BeginFrame();
    app->engine().Step(kFrame);
}

GameService* Game() {
    auto* l = GameLanuncher::Ins();
    return l ? l->GetService<GameService>() : nullptr;
}

// A fresh game running, started as the menu's buttons start one.
void StartSandbox() {
    delete app;
    app = nullptr;
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.string();
    o.settingsFile = (dataDir / "no-settings.json").string();
    // Sandbox worlds and level 1 take turns.
    static int starts = 0;
    o.start = starts++ % 2 == 0 ? "sandbox" : "level";
    o.startLevel = 1;
    app = new GameApp(o);
    std::string error;
    fuzz::Require(app->Boot(&error), "the game boots");
    for (int i = 0; i < 300 && !(Game() && Game()->IsProcessing()); ++i) StepFrame();
    fuzz::Require(Game() && Game()->IsProcessing(), "the game starts");
    // The fuzzer must not write files where its input says.
    auto accept = [](const std::vector<std::string>& args) { return args.size() == 1; };
    engine::InputScript::RegisterGlobalCommand("dump", accept);
    engine::InputScript::RegisterGlobalCommand("screenshot", accept);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    dataDir = std::filesystem::temp_directory_path() / ("bw-fuzz-script-" + std::to_string(getpid()));
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
    engine::InputScript script;
    std::string error;
    if (!script.Parse(fuzz::Text(data, size), &error)) return 0;
    if (!app || !Game() || !Game()->IsProcessing()) {
        auto t0 = std::chrono::steady_clock::now();
        StartSandbox();
        if (std::getenv("BW_FUZZ_TIMING"))
            std::fprintf(stderr, "restart %.3f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    for (int i = 0; i < kFramesPerInput; ++i) {
        bool going = script.RunFrame(app->engine().input, kFrame);
        if (!script.error().empty()) break;
        StepFrame();
        if (app->engine().quitRequested() || script.quitRequested() || !going) break;
    }
    if (app->engine().quitRequested()) {
        delete app;
        app = nullptr;
    }
    return 0;
}
