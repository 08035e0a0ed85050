// The sandbox world of the real game, booted headless: generating it, saving it, loading it, and one
// frame (fixed steps and update, no drawing) with 20 creatures, at the default width and at ten times it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "engine/core/Engine.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"
#include "world/MapManager.h"

namespace {

class Game {
  public:
    explicit Game(int widthFactor) {
        dir_ = std::filesystem::temp_directory_path() / ("bw_world_bench_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        engine::Log::SetLevel(engine::LogLevel::Error);
        engine::Log::SetConsoleEnabled(false);
        AppOptions opts;
        opts.headless = true;
        opts.dataDir = dir_.string();
        opts.settingsFile = (dir_ / "none.json").string();
        app_ = std::make_unique<GameApp>(opts);
        std::string error;
        if (!app_->Boot(&error)) return;
        for (int i = 0; i < 60 && !GameLanuncher::Ins()->allProgramLoadDone; ++i)
            Frame();
        map = GameLanuncher::Ins()->GetManager<MapManager>();
        game = GameLanuncher::Ins()->GetService<GameService>();
        map->horizonWidth *= widthFactor;
        // Twenty creatures from the start, and no waves during the measurement.
        OrganismAssetConfigs& c = game->organismConfigs;
        c.startCreateMonsterCount = c.startCreateNeutralOrganismCount = 10;
        c.maxMonsterCount = c.maxNeutralOrganismCount = 10;
        c.monsterCycle = c.neutralOrganismCycle = 1000000;
    }
    ~Game() {
        app_.reset();
        engine::PlayerPrefs::Reset();
        engine::Log::SetConsoleEnabled(true);
        std::filesystem::remove_all(dir_);
    }
    void Frame() { app_->engine().Step(1.0f / 60.0f); }
    // Clears the world and lets the end of the frame remove it.
    void Clear() {
        map->DeleteCurrentMap();
        Frame();
    }
    MapManager* map = nullptr;
    GameService* game = nullptr;

  private:
    std::filesystem::path dir_;
    std::unique_ptr<GameApp> app_;
};

void BM_GenerateWorld(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.map->LoadSandBoxMap(false);
        state.PauseTiming();
        g.Clear();
        state.ResumeTiming();
    }
}

void BM_SaveWorld(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    g.map->LoadSandBoxMap(false);
    g.Frame();
    for (auto _ : state)
        g.map->SaveCurrentMap();
}

void BM_LoadWorld(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    g.map->LoadSandBoxMap(false);
    g.Frame();
    g.map->SaveCurrentMap();
    g.Clear();
    for (auto _ : state) {
        g.map->LoadSandBoxMap(true);
        state.PauseTiming();
        g.Clear();
        state.ResumeTiming();
    }
}

void BM_WorldFrame(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    g.map->LoadSandBoxMap(false);
    g.game->GameProcessing(true);
    for (int i = 0; i < 120; ++i)
        g.Frame(); // creatures land and start wandering
    state.counters["creatures"] =
        static_cast<double>(g.map->monsterRoot->childCount() + g.map->neutralRoot->childCount());
    for (auto _ : state)
        g.Frame();
}

} // namespace

BENCHMARK(BM_GenerateWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
