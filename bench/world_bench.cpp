// The sandbox world of the real game, booted headless: generating it, saving it, loading it, and one
// frame (fixed steps and update, no drawing) with 20 creatures, at the default width and at ten times it.
// Beside them, the raw baseline: a bare Box2D world of the very same blocks (static, one body per
// 16-column chunk) and the same creatures (dynamic boxes), built and stepped without the game, so the
// game's figures read as ratios to it within one run (scripts/bench-ratios).
#include <benchmark/benchmark.h>

#include <box2d/box2d.h>
#include <cmath>
#include <unordered_map>
#include <vector>

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"
#include "data/ItemService.h"
#include "world/Block_TNT.h"
#include "world/MapManager.h"
#include "world/MapService.h"

namespace {

class Game {
  public:
    explicit Game(int widthFactor, int creaturesOfEachSide = 10) {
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
        map->widthFactor = widthFactor;
        // Twenty creatures from the start, and no waves during the measurement.
        OrganismAssetConfigs& c = game->organismConfigs;
        c.startCreateMonsterCount = c.startCreateNeutralOrganismCount = creaturesOfEachSide;
        c.maxMonsterCount = c.maxNeutralOrganismCount = creaturesOfEachSide;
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

// The blocks and creatures of a generated world, as its save lists them.
struct WorldContents {
    std::vector<engine::Vec3> blocks, creatures;
};

WorldContents GeneratedWorld(int widthFactor, int creaturesOfEachSide = 10) {
    Game g(widthFactor, creaturesOfEachSide);
    g.map->LoadSandBoxMap(false);
    g.Frame();
    g.map->SaveCurrentMap();
    const MapData& d = GameLanuncher::Ins()->GetService<MapService>()->mapData;
    return {d.blockPositions, d.monsterPositions};
}

const WorldContents& Contents(int widthFactor) {
    static std::unordered_map<int, WorldContents> made;
    auto it = made.find(widthFactor);
    if (it == made.end()) it = made.emplace(widthFactor, GeneratedWorld(widthFactor)).first;
    return it->second;
}

// The crowded sandbox: 50 creatures.
const WorldContents& CrowdedContents() {
    static WorldContents made = GeneratedWorld(1, 25);
    return made;
}

// The bare Box2D world: what the game's physics amounts to without the game around it.
class RawWorld {
  public:
    explicit RawWorld(const WorldContents& c) : world_(b2Vec2(0, -30)) {
        std::unordered_map<int, b2Body*> chunks;
        b2PolygonShape box;
        for (const engine::Vec3& p : c.blocks) {
            int chunk = static_cast<int>(std::floor(p.x / 16));
            b2Body*& body = chunks[chunk];
            if (!body) {
                b2BodyDef def;
                body = world_.CreateBody(&def);
            }
            box.SetAsBox(0.5f, 0.5f, b2Vec2(p.x, p.y), 0);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.4f;
            body->CreateFixture(&fd);
        }
        for (const engine::Vec3& p : c.creatures) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.fixedRotation = true;
            def.position.Set(p.x, p.y);
            b2Body* body = world_.CreateBody(&def);
            box.SetAsBox(0.4f, 0.9f);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.density = 1;
            fd.friction = 0;
            body->CreateFixture(&fd);
            creatures_.push_back(body);
        }
    }
    // What walkers do each step (keep walking, turn at a wall), then the step itself.
    void Step() {
        for (size_t i = 0; i < creatures_.size(); ++i) {
            b2Vec2 v = creatures_[i]->GetLinearVelocity();
            creatures_[i]->SetLinearVelocity(b2Vec2(i % 2 ? 2.0f : -2.0f, v.y));
        }
        world_.Step(1.0f / 50.0f, 8, 3);
    }
    int bodyCount() { return world_.GetBodyCount(); }

  private:
    b2World world_;
    std::vector<b2Body*> creatures_;
};

void BM_RawWorldBuild(benchmark::State& state) {
    const WorldContents& c = Contents(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RawWorld raw(c);
        benchmark::DoNotOptimize(raw.bodyCount());
    }
    state.counters["blocks"] = static_cast<double>(c.blocks.size());
}

void BM_RawStep(benchmark::State& state) {
    const WorldContents& c = Contents(static_cast<int>(state.range(0)));
    RawWorld raw(c);
    for (int i = 0; i < 100; ++i)
        raw.Step(); // land first
    for (auto _ : state)
        raw.Step();
    state.counters["creatures"] = static_cast<double>(c.creatures.size());
}

// The raw step of the crowded sandbox's blocks and 50 creatures.
void BM_RawCrowdedStep(benchmark::State& state) {
    const WorldContents& c = CrowdedContents();
    RawWorld raw(c);
    for (int i = 0; i < 100; ++i)
        raw.Step();
    for (auto _ : state)
        raw.Step();
    state.counters["creatures"] = static_cast<double>(c.creatures.size());
}

void BM_GenerateWorld(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        g.map->LoadSandBoxMap(false);
        state.PauseTiming();
        g.Clear();
        state.ResumeTiming();
    }
}

// Leaving a world: everything of it is taken away at the end of the frame that asks for it.
void BM_ClearWorld(benchmark::State& state) {
    Game g(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        g.map->LoadSandBoxMap(false);
        g.Frame();
        state.ResumeTiming();
        g.Clear();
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

// One frame of a crowded sandbox: 50 creatures, and a chain of six TNT blocks lit every 1.5 s
// above the ground (each blast lights the next; the blasts break the chain's own blocks).
void BM_CrowdedFrame(benchmark::State& state) {
    Game g(1, 25);
    g.map->LoadSandBoxMap(false);
    g.game->GameProcessing(true);
    for (int i = 0; i < 120; ++i)
        g.Frame();
    auto* items = GameLanuncher::Ins()->GetService<ItemService>();
    const ItemConfig* tnt = items ? items->GetItemConfig(25) : nullptr;
    auto lightChain = [&] {
        Block_TNT* first = nullptr;
        for (int k = 0; k < 6 && tnt; ++k) {
            engine::GameObject* obj = items->GetBlock(25);
            if (!obj) break;
            obj->SetParent(g.map->mapRoot, true);
            obj->SetPosition({static_cast<float>(-3 + k), 16, 0});
            auto* block = obj->GetComponent<Block_TNT>();
            if (!block) break;
            block->Init(*tnt);
            if (!first) first = block;
        }
        if (first) first->Ignite();
    };
    int frame = 0, chains = 0;
    state.counters["creatures"] =
        static_cast<double>(g.map->monsterRoot->childCount() + g.map->neutralRoot->childCount());
    for (auto _ : state) {
        if (frame++ % 90 == 0) {
            lightChain();
            ++chains;
        }
        g.Frame();
    }
    state.counters["chains"] = chains;
}

} // namespace

BENCHMARK(BM_RawWorldBuild)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawStep)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GenerateWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClearWorld)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldFrame)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawCrowdedStep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdedFrame)->Unit(benchmark::kMicrosecond);
