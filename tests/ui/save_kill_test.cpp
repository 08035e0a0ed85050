// Kills a running game at random moments of a save loop and checks what it left on disk: the store
// opens, the record and the world both read, and every dirt block is either in the world or in the
// bag, never lost and never doubled.
//
// Runs as its own ctest (label "kill"). BW_SAVE_KILLS sets the number of kills (default 300),
// BW_SAVE_KILL_SECONDS a time limit (default 100) after which the run stops early.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "MenuFixture.h"
#include "app/GameApp.h"
#include "data/ItemService.h"
#include "data/UserData.h"
#include "engine/core/GameObject.h"
#include "world/BaseBlock.h"
#include "world/MapData.h"

namespace {

using bwtest::MenuFixture;

constexpr int32_t kDirt = 1;

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    if (!v || !*v) return fallback;
    int n = std::atoi(v);
    return n > 0 ? n : fallback;
}

struct SaveKill : MenuFixture {
    int32_t BagDirt(const UserData& d) {
        int32_t n = 0;
        for (const ItemData& slot : d.sandBoxItemDatas)
            if (slot.id == kDirt) n += slot.count;
        return n;
    }
    std::vector<engine::GameObject*> DirtBlocks() {
        std::vector<engine::GameObject*> out;
        for (const auto& child : map->mapRoot->children()) {
            auto* block = child->GetComponent<BaseBlock>();
            if (block && block->itemID == kDirt && !child->IsDestroying()) out.push_back(child.get());
        }
        return out;
    }
    int32_t LiveDirt() {
        return static_cast<int32_t>(DirtBlocks().size()) + BagDirt(*data);
    }
    // A cell above the ground that no block stands in: a block placed on another clears it, which
    // the player's own placing never does.
    engine::Vec3 FreeCell(std::mt19937& rng) {
        std::set<std::pair<long, long>> taken;
        auto note = [&](const engine::GameObject& obj) {
            if (!obj.IsDestroying() && obj.GetComponent<BaseBlock>())
                taken.insert({std::lround(obj.position().x), std::lround(obj.position().y)});
        };
        for (const auto& child : map->mapRoot->children()) {
            note(*child);
            for (const auto& part : child->children())
                note(*part);
        }
        for (;;) {
            long x = static_cast<long>(rng() % 60) - 30, y = 12 + static_cast<long>(rng() % 20);
            if (!taken.count({x, y})) return {static_cast<float>(x), static_cast<float>(y), 0};
        }
    }

    // The forked copy of the game: mines and places dirt and saves, as fast as it can, until killed.
    [[noreturn]] void SaveLoop(unsigned seed) {
        std::mt19937 rng(seed);
        auto* items = launcher().GetService<ItemService>();
        const ItemConfig* dirt = items->GetItemConfig(kDirt);
        for (unsigned n = 0;; ++n) {
            std::vector<engine::GameObject*> blocks = DirtBlocks();
            bool mine = BagDirt(*data) == 0 || (!blocks.empty() && rng() % 2 == 0);
            if (mine && !blocks.empty()) {
                engine::GameObject::Destroy(blocks[rng() % blocks.size()]);
                user->AddItem(kDirt, 1);
            } else if (!mine && dirt) {
                user->SubItem(kDirt, 1);
                engine::GameObject* obj = items->GetBlock(kDirt);
                obj->SetParent(map->mapRoot, true);
                obj->SetPosition(FreeCell(rng));
                obj->GetComponent<BaseBlock>()->Init(*dirt);
            }
            // The world save moments: a sleep or gift claim, and quitting the program.
            if (n % 2 == 0)
                map->SaveCurrentMap();
            else
                SaveOnLeave();
        }
    }
};

TEST_F(SaveKill, RandomKillsNeverLeaveTheRecordAndTheWorldApart) {
    const int kills = EnvInt("BW_SAVE_KILLS", 300);
    const auto limit = std::chrono::seconds(EnvInt("BW_SAVE_KILL_SECONDS", 100));
    BootGame();
    menu->StartSandBox();
    Step(2);
    ASSERT_TRUE(game->IsProcessing());
    user->AddItem(kDirt, 5);
    const int32_t total = LiveDirt();
    ASSERT_GT(total, 100);
    // The kills fall within the first few saves of each copy, however fast this build saves.
    const auto saveStart = std::chrono::steady_clock::now();
    map->SaveCurrentMap();
    const auto oneSave = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - saveStart);
    const unsigned killWindowMicros = std::max<unsigned>(40000, static_cast<unsigned>(oneSave.count()) * 8);
    const std::filesystem::path file = engine::PlayerPrefs::Store().Path();
    ASSERT_FALSE(file.empty());
    // The copies open the file themselves; no connection is carried across a fork.
    engine::PlayerPrefs::Reset();

    std::mt19937 rng(20261226);
    const auto start = std::chrono::steady_clock::now();
    int done = 0, changed = 0, faults = 0;
    std::string previous;
    for (; done < kills && std::chrono::steady_clock::now() - start < limit; ++done) {
        unsigned seed = rng();
        int delayMicros = static_cast<int>(rng() % killWindowMicros);
        pid_t pid = fork();
        ASSERT_GE(pid, 0) << "fork failed";
        if (pid == 0) SaveLoop(seed);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);

        engine::KeyValueStore store;
        bool opened = store.Open(file) && !store.IsInMemory();
        std::string worldText = store.GetString(MapService::PlayerPrefMapDataKey);
        std::string recordText = store.GetString(UserDataService::PlayerPrefUserDataKey);
        std::vector<std::string> worldRejected, recordRejected;
        auto world = MapData::FromText(worldText, &worldRejected, nullptr);
        auto json = nlohmann::json::parse(recordText, nullptr, false);
        bool parsed = world && worldRejected.empty() && json.is_object();
        int32_t stored = -1;
        if (parsed) {
            UserData record = UserData::FromJson(json, &recordRejected);
            parsed = recordRejected.empty();
            stored = BagDirt(record);
            for (int32_t id : world->blockIDs) stored += id == kDirt ? 1 : 0;
        }
        bool ok = opened && parsed && stored == total && store.Keys().size() == 2;
        EXPECT_TRUE(ok) << "kill " << done << " after " << delayMicros << " us: opened " << opened << ", parsed "
                        << parsed << ", dirt " << stored << " of " << total << ", keys " << store.Keys().size();
        faults += ok ? 0 : 1;
        if (faults > 3) break;
        if (worldText + recordText != previous) ++changed;
        previous = worldText + recordText;
    }
    std::printf("save kill: %d kills, %d left a newer save than the one before, %d faults\n", done, changed,
                faults);
    EXPECT_GE(done, std::min(kills, 50)) << "too few kills in the time limit";
    EXPECT_GT(changed, done / 4) << "the kills hardly ever landed after a save";
}

} // namespace
