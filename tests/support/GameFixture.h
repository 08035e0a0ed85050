#pragma once
// A whole game booted headless from the real start scene, with its own data folder, stepped by hand.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameSettings.h"
#include "core/GlobalEvent.h"
#include "core/KeyBindings.h"
#include "core/PlayerSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Canvas.h"

namespace bwtest {

// A fresh scratch folder per test, removed afterwards.
inline std::filesystem::path ScratchDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = tag + "_" + (info ? std::string(info->test_suite_name()) + "_" + info->name() : "x");
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::temp_directory_path() / ("bwtest_" + std::to_string(::getpid())) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

class GameFixture : public ::testing::Test {
protected:
    // Every test starts from the built-in settings; a test may change them before Boot.
    void SetUp() override { ResetSettings(); }
    void TearDown() override {
        app.reset();
        GlobalEvent::ResetInstance();
        ResetSettings();
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
    }
    static void ResetSettings() {
        GameSettings::Get() = GameSettings{};
        KeyBindings::Get().ResetToDefaults();
        PlayerSettings::Get().Clear();
        engine::Canvas::interfaceScale = 1.0f;
    }
    // Boots the game; `prepare` runs after the engine exists and before the start scene is built.
    void Boot(AppOptions opts = {}) {
        dataDir = ScratchDir("data");
        opts.dataDir = dataDir.string();
        opts.headless = true;
        opts.settingsFile = (dataDir / "no-settings.json").string();
        app = std::make_unique<GameApp>(opts);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine().input.BeginFrame();
            engine().Step(1.0f / 60.0f);
        }
    }
    void StepSeconds(float s) { Step(static_cast<int>(s * 60.0f + 0.5f)); }
    // Steps until start-up has completed (a few frames).
    void BootAndLoad(AppOptions opts = {}) {
        Boot(opts);
        for (int i = 0; i < 30 && !GameLanuncher::Ins()->allProgramLoadDone; ++i) Step();
        ASSERT_TRUE(GameLanuncher::Ins()->allProgramLoadDone) << "start-up did not complete";
    }
    // Steps until start-up has completed while it waits on something beside the main loop (a remote
    // answer): bounded by the clock, not by a count of frames, which a loaded machine runs through
    // before the answer comes.
    bool StepUntilLoaded(std::chrono::seconds bound = std::chrono::seconds(60)) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!GameLanuncher::Ins()->allProgramLoadDone && std::chrono::steady_clock::now() < until) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return GameLanuncher::Ins()->allProgramLoadDone;
    }
    // Tests that start a game without building a world: a floor under the start point keeps the player
    // character from falling out of it (which ends the game).
    void FloorUnderStartPoint() {
        auto* floor = engine::GameObject::Create("TestFloor");
        floor->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider2D>()->SetSize({200, 1});
    }
    engine::Engine& engine() { return app->engine(); }
    GameLanuncher& launcher() { return *GameLanuncher::Ins(); }

    std::unique_ptr<GameApp> app;
    std::filesystem::path dataDir;
};

}  // namespace bwtest
