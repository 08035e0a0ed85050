// The player and the creatures in the snapshot, and two script commands for scripted checks:
//   event NAME [X Y | TEXT]   publishes a player event of the bus (PlayerAttack, PlayerMove 1 0, ...)
//                            as the HUD's controls do
//   spawn KIND DX DY          puts a creature of a pool kind (Enemey_0, Neutral_0, ...) at the player's
//                            position plus (DX, DY)
//   pickup ITEM DX DY         drops a pickup of an item at the player's position plus (DX, DY)
//   tapworld X Y              a click of the left mouse button at the world point (X, Y), wherever the
//                            camera is: down this frame, up the next
//   tapnear DX DY             the same at the player's position plus (DX, DY)
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GlobalEvent.h"
#include "creatures/Enemy_Burst.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Snapshot.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Log.h"
#include "engine/util/TextParse.h"
#include "world/MapData.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

namespace {

// Gives null until allProgramLoadDone is set, so a snapshot or a script command that runs during
// loading finds no manager and backs out. Callers must test the result.
template <class T>
T* Manager() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l->GetManager<T>() : nullptr;
}

Player* ThePlayer() {
    auto* pm = Manager<PlayerManager>();
    return pm ? pm->GetPlayer() : nullptr;
}

// Only x and y go into the snapshot; the depth is dropped.
nlohmann::json Point(engine::Vec3 p) { return {{"x", p.x}, {"y", p.y}}; }

// A creature without an animator reports an empty text, so the field is present for each creature.
std::string Animation(const OrganismBase& c) {
    return c.animator ? c.animator->currentState() : std::string();
}

// Without a player the section is just present = false. A script should test that field before it
// reads the others.
nlohmann::json PlayerSection() {
    Player* p = ThePlayer();
    if (!p) return nlohmann::json{{"present", false}};
    auto* pm = Manager<PlayerManager>();
    const engine::GameObject* skin = p->currentSkinInstance.Get();
    // Parts that may be missing are tested before use, so a player without a skin or weapon sprite
    // still gives a full record, with an empty name or false. A direction of exactly 0 counts as
    // facing right.
    return {{"present", true},
            {"position", Point(p->gameObject()->position())},
            {"hp", p->currentHP},
            {"maxHP", p->maxHP},
            {"dead", p->isDead},
            {"deathCause", DamageCauseName(p->DeathCause())},
            {"sleeping", p->sleeping},
            {"facing", p->GetDirction().x < 0 ? "left" : "right"},
            {"inBedRange", p->inBedRange},
            {"inWorkbench", pm && pm->PlayerInWorkbench()},
            {"tntInReach", static_cast<bool>(p->block_TNT)},
            {"climbing", p->desiredClimb},
            {"shown", p->root && p->root->activeInHierarchy()},
            {"skin", skin ? skin->name() : std::string()},
            {"animation", Animation(*p)},
            {"weaponShown", p->playerWeaponSprite && p->playerWeaponSprite->gameObject()->activeSelf()}};
}

// Before loading is done the result is an empty list, the same as for a world without creatures.
nlohmann::json CreatureSection() {
    nlohmann::json list = nlohmann::json::array();
    auto* map = Manager<MapManager>();
    if (!map) return list;
    // Monsters are listed first and neutral creatures after them, each group in the order of its
    // root's children.
    for (engine::GameObject* root : {map->monsterRoot, map->neutralRoot}) {
        if (!root) continue;
        for (const auto& child : root->children()) {
            auto* c = child->GetComponent<OrganismBase>();
            // Children that are no creature are skipped, and so are those already being destroyed,
            // which would otherwise be counted for a moment longer.
            if (!c || child->IsDestroying()) continue;
            nlohmann::json j = {{"kind", PoolTypeName(c->poolType)}, {"class", c->TypeName()},
                                {"position", Point(child->position())}, {"hp", c->currentHP},
                                {"dead", c->isDead}, {"chasing", c->isFollowing},
                                {"animation", Animation(*c)}};
            // Written for Enemy_Burst alone, so a missing lit means another class and not an unlit
            // one.
            if (auto* burst = dynamic_cast<Enemy_Burst*>(c)) j["lit"] = burst->isIgnite;
            list.push_back(j);
        }
    }
    return list;
}

// Handles three forms: events without arguments from the table, PlayerMove with two numbers, and
// PlayerInputContent with free text. True means the event was published, not that something
// reacted to it.
bool PublishEvent(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    static const std::vector<std::pair<std::string, eGlobalEvent>> plain = {
        {"PlayerJump", eGlobalEvent::PlayerJump},         {"PlayerStop", eGlobalEvent::PlayerStop},
        {"PlayerAttack", eGlobalEvent::PlayerAttack},     {"PlayerSleep", eGlobalEvent::PlayerSleep},
        {"PlayerEdibleItem", eGlobalEvent::PlayerEdibleItem}, {"PlayerIgniteTNT", eGlobalEvent::PlayerIgniteTNT},
        {"CheckPlayerWeapon", eGlobalEvent::CheckPlayerWeapon}};
    GlobalEvent& bus = GlobalEvent::Ins();
    for (auto& [name, e] : plain)
        if (args[0] == name) {
            // These events carry no data, so an extra argument refuses the command instead of
            // being ignored.
            if (args.size() != 1) return false;
            bus.ExecutionEvent(e);
            return true;
        }
    // PlayerMove with another number of arguments does not match here and falls through to the
    // error at the end; arguments that are no numbers return false directly.
    if (args[0] == "PlayerMove" && args.size() == 3) {
        engine::Vec2 move;
        if (!engine::ParseFloat(args[1], move.x) || !engine::ParseFloat(args[2], move.y)) return false;
        bus.Publish<eGlobalEvent::PlayerMove>(move);
        return true;
    }
    if (args[0] == "PlayerInputContent") {
        std::string text;
        // Puts the words back together with one space between them: hello and world become hello
        // world. With no words an empty text is published.
        for (size_t i = 1; i < args.size(); ++i) text += (i > 1 ? " " : "") + args[i];
        bus.Publish<eGlobalEvent::PlayerInputContent>(text);
        return true;
    }
    engine::Log::Error("event: {} is not a player event of the bus (or has the wrong arguments)", args[0]);
    return false;
}

// Things a script puts into the world stay within the reach of a saved world.
bool InsideWorld(engine::Vec3 at) {
    // The limit itself is still inside. A coordinate that is not a number fails both comparisons
    // and is refused as well.
    if (std::fabs(at.x) <= MapData::kWorldLimit && std::fabs(at.y) <= MapData::kWorldLimit) return true;
    engine::Log::Error("script: {}, {} lies outside the world (within {} units of the origin)", at.x, at.y,
                       MapData::kWorldLimit);
    return false;
}

// Checks everything before it touches the pool, so a refused command leaves the world as it was.
bool SpawnCreature(const std::vector<std::string>& args) {
    if (args.size() != 3) return false;
    auto kind = PoolTypeFromName(args[0]);
    auto* map = Manager<MapManager>();
    auto* pools = Manager<PoolManager>();
    Player* player = ThePlayer();
    // Also the way out while the game is still loading, because the managers and the player are
    // null until then.
    if (!kind || !map || !pools || !player) return false;
    float dx = 0, dy = 0;
    if (!engine::ParseFloat(args[1], dx) || !engine::ParseFloat(args[2], dy)) {
        engine::Log::Error("spawn: {} {} is not a finite offset", args[1], args[2]);
        return false;
    }
    bool monster = *kind == ePoolType::Enemey_0 || *kind == ePoolType::Enemey_1 || *kind == ePoolType::Enemey_2;
    // Four kinds pass: the three monsters and Neutral_0. Any other pool kind is refused, even
    // though its name was found.
    if (!monster && *kind != ePoolType::Neutral_0) return false;
    engine::Vec3 at = player->gameObject()->position() + engine::Vec3{dx, dy, 0};
    if (!InsideWorld(at)) return false;
    // The root follows the kind, monsterRoot for monsters and neutralRoot for the rest. These are
    // the two roots CreatureSection reads.
    engine::GameObject* obj = pools->Get(*kind, monster ? map->monsterRoot : map->neutralRoot, at);
    auto* creature = obj ? obj->GetComponent<OrganismBase>() : nullptr;
    if (!creature) return false;
    creature->Init();
    return true;
}

bool DropPickup(const std::vector<std::string>& args) {
    Player* player = ThePlayer();
    auto* l = GameLanuncher::Ins();
    // ItemService is fetched with GetService, which Manager does not cover, so the loading check
    // is repeated by hand.
    auto* items = l && l->allProgramLoadDone ? l->GetService<ItemService>() : nullptr;
    if (args.size() != 3 || !player || !items) return false;
    int id = 0;
    float dx = 0, dy = 0;
    // The item is given by its number and not by a name, unlike the kind in spawn.
    if (!engine::ParseInt(args[0], id) || !engine::ParseFloat(args[1], dx) || !engine::ParseFloat(args[2], dy))
        return false;
    const ItemConfig* config = items->GetItemConfig(id);
    // An item number without a configuration ends the command here.
    if (!config) return false;
    engine::Vec3 at = player->gameObject()->position() + engine::Vec3{dx, dy, 0};
    if (!InsideWorld(at)) return false;
    return items->SpawnPickup(*config, at) != nullptr;
}

// Serves both tap commands; nearPlayer decides whether the two numbers are a world point or an
// offset from the player.
bool Tap(const std::vector<std::string>& args, bool nearPlayer) {
    engine::Camera* camera = engine::Camera::main();
    engine::Input* input = engine::Input::Current();
    if (args.size() != 2 || !camera || !input) return false;
    engine::Vec2 world;
    if (!engine::ParseFloat(args[0], world.x) || !engine::ParseFloat(args[1], world.y)) return false;
    if (nearPlayer) {
        Player* player = ThePlayer();
        if (!player) return false;
        // With the player at (10, 5), the arguments 2 and -1 aim at (12, 4).
        world += player->gameObject()->position().xy();
    }
    // Converted once, for the press. The release reuses the same screen point, so a camera that
    // moves in between does not turn the click into a drag.
    engine::Vec2 screen = camera->WorldToScreen(world);
    input->FeedMouseButton(0, true, screen);
    // The callback has to end its own subscription, which exists only after EveryFrame has
    // returned. The shared pointer gives it a handle that is filled in afterwards and outlives
    // this function.
    auto release = std::make_shared<engine::Subscription>();
    *release = engine::CurrentScheduler().EveryFrame([release, screen] {
        // The input is looked up again instead of being kept from the press, since it may be gone
        // by the next frame.
        if (engine::Input* in = engine::Input::Current()) in->FeedMouseButton(0, false, screen);
        // Without this the release would be sent again on each later frame.
        release->Dispose();
    });
    return true;
}

} // namespace

// Makes the two sections and five commands known under the names that snapshots and scripts use.
// The functions look up the game's objects on each call, so registering does not need a loaded
// game.
void RegisterCreatureSnapshot() {
    engine::Snapshot::AddSection("character", [] { return PlayerSection(); });
    engine::Snapshot::AddSection("creatures", [] { return CreatureSection(); });
    engine::InputScript::RegisterGlobalCommand("event", PublishEvent);
    engine::InputScript::RegisterGlobalCommand("spawn", SpawnCreature);
    engine::InputScript::RegisterGlobalCommand("tapworld", [](const std::vector<std::string>& a) { return Tap(a, false); });
    engine::InputScript::RegisterGlobalCommand("tapnear", [](const std::vector<std::string>& a) { return Tap(a, true); });
    engine::InputScript::RegisterGlobalCommand("pickup", DropPickup);
}
