// The world in the snapshot (counts and counters) and the full dump of --dump-world.
#include <filesystem>
#include <fstream>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "creatures/OrganismBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Snapshot.h"
#include "engine/util/Log.h"
#include "world/BaseBlock.h"
#include "world/BaseItem.h"
#include "world/MapManager.h"
#include "world/MapService.h"

namespace {

// Gives null until the launcher exists and has set allProgramLoadDone, so one null check in the
// caller covers both an absent map and a game that is still loading.
MapManager* Map() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l->GetManager<MapManager>() : nullptr;
}

// Falls back to "none" when there is no launcher, loading is not finished, GameService is missing
// or it has not started. isSandBox is read only after those checks.
const char* Mode() {
    auto* l = GameLanuncher::Ins();
    auto* gs = l && l->allProgramLoadDone ? l->GetService<GameService>() : nullptr;
    if (!gs || gs->IsNotStarted()) return "none";
    return gs->isSandBox ? "sandbox" : "level";
}

nlohmann::json Point(engine::Vec3 p) {
    return {{"x", p.x}, {"y", p.y}};
}

} // namespace

// Works in two passes: a walk through everything under mapRoot for blocks and pickups, then the
// creature roots. Without a map the result still has "mode" and three empty arrays; "mapRoot"
// appears only when that object exists.
nlohmann::json WorldDump() {
    nlohmann::json j = {{"mode", Mode()},
                        {"blocks", nlohmann::json::array()},
                        {"creatures", nlohmann::json::array()},
                        {"pickups", nlohmann::json::array()}};
    MapManager* map = Map();
    if (!map) return j;
    if (engine::GameObject* root = map->mapRoot) {
        j["mapRoot"] = root->name();
        root->Walk([&](const engine::GameObject& o) {
            if (o.IsDestroying()) return;
            // The item test also runs when the block is not active, so an object with both
            // components is listed as a pickup once its block is switched off, and never as both.
            if (auto* block = o.GetComponent<BaseBlock>(); block && block->active) {
                nlohmann::json b = Point(o.position());
                b["id"] = block->itemID;
                j["blocks"].push_back(b);
            } else if (auto* item = o.GetComponent<BaseItem>()) {
                nlohmann::json p = Point(o.position());
                p["id"] = item->GetItemID();
                j["pickups"].push_back(p);
            }
        });
    }
    // Only direct children of the two roots are looked at, unlike the full walk above.
    for (auto [root, side] :
         {std::pair{map->monsterRoot, "monster"}, std::pair{map->neutralRoot, "neutral"}}) {
        if (!root) continue;
        for (const auto& child : root->children()) {
            auto* creature = child->GetComponent<OrganismBase>();
            if (!creature || child->IsDestroying()) continue;
            nlohmann::json c = Point(child->position());
            c["kind"] = PoolTypeName(creature->poolType);
            c["hp"] = creature->currentHP;
            c["root"] = side;
            c["dead"] = creature->isDead;
            j["creatures"].push_back(c);
        }
    }
    return j;
}

bool WriteWorldDump(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has an empty parent and needs no folder. The error code is not examined: a
    // folder that could not be made shows up as the failed open below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path);
    if (!out) {
        engine::Log::Error("cannot write the world dump {}", path);
        return false;
    }
    out << WorldDump().dump(1) << "\n";
    return static_cast<bool>(out);
}

// The callback looks the map up when it runs, so registering it does not need a loaded world.
void RegisterWorldSnapshot() {
    engine::Snapshot::AddSection("world", [] {
        MapManager* map = Map();
        if (!map) return nlohmann::json{{"mode", "none"}};
        nlohmann::json dump = WorldDump();
        // The array sizes come from the dump, which leaves out objects being destroyed, while
        // "monsters" and "neutrals" are plain child counts. With three monsters, one of them being
        // destroyed, "creatures" is 2 and "monsters" is 3.
        nlohmann::json j = {{"mode", dump["mode"]},
                            {"mapRoot", dump.value("mapRoot", "")},
                            {"blocks", dump["blocks"].size()},
                            {"pickups", dump["pickups"].size()},
                            {"creatures", dump["creatures"].size()},
                            {"monsters", map->monsterRoot ? map->monsterRoot->childCount() : 0},
                            {"neutrals", map->neutralRoot ? map->neutralRoot->childCount() : 0},
                            {"deadZoneY", map->deadZoneY},
                            {"randomBlocksBroken", map->currentRandomBlockCount},
                            {"monstersLeft", map->currentMonsterCount},
                            {"spawnPoint", Point(map->SandBoxSpawnPoint())}};
        if (auto* l = GameLanuncher::Ins())
            if (auto* ms = l->GetService<MapService>()) {
                j["hasMapData"] = ms->HasMapData();
                j["loadedMaps"] = ms->LoadedMapKeys();
            }
        return j;
    });
}
