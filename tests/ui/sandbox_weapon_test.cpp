// A new sandbox world played by a script from bare hands to a crafted weapon: chop a trunk, gather
// the logs, craft planks and a wooden sword in the backpack, take it from the hotbar and strike a
// woolhog with the sword's damage.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "app/HeadlessScreen.h"
#include "core/GameService.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "engine/input/InputScript.h"
#include "engine/util/Random.h"
#include "platform/HeadlessRunner.h"
#include "support/ErrorLogCheck.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"
#include "world/BaseBlock.h"
#include "world/MapManager.h"

namespace {

constexpr int32_t kLog = 12, kPlanks = 14, kWoodenSword = 100;

class SandboxWeapon : public bwtest::GameFixture {
  protected:
    nlohmann::json Stage(const std::string& name) { return bwtest::ReadStage(out, name); }
    static int Count(const nlohmann::json& stage, int32_t item) {
        int n = 0;
        for (const auto& s : stage["player"]["inventory"]["current"]["slots"])
            if (s["id"] == item) n += s["count"].get<int>();
        return n;
    }
    std::filesystem::path out;
};

TEST_F(SandboxWeapon, ChopCraftEquipAndStrike) {
    bwtest::ErrorLogCheck errors;  // the whole run, start-up included
    BootAndLoad();
    // Every draw answers its minimum: the same world each run, and creatures that stand still.
    engine::RandomScope still(std::make_unique<engine::ScriptedRandom>());
    AppOptions start;
    start.start = "sandbox";
    ApplyStartFlag(start);
    Step(5);
    auto* game = launcher().GetService<GameService>();
    ASSERT_TRUE(game->isSandBox);
    Player* player = launcher().GetManager<PlayerManager>()->GetPlayer();
    ASSERT_NE(player, nullptr);
    StepSeconds(0.5f); // lands on the ground of column 0
    auto* maps = launcher().GetManager<MapManager>();
    auto* items = launcher().GetService<ItemService>();
    const engine::Vec3 feet = player->gameObject()->position();

    // A trunk of two logs in the column beside the player, where the script chops; whatever the
    // generator put in those cells gives way.
    std::vector<engine::Vec3> trunk;
    for (float dy : {0.5f, 1.5f})
        trunk.push_back({std::round(feet.x + 1), std::round(feet.y + dy), 0});
    std::vector<BaseBlock*> inTheWay;
    for (const auto& child : maps->mapRoot->children())
        for (const engine::Vec3& cell : trunk)
            if (auto* block = child->GetComponent<BaseBlock>();
                block && !child->IsDestroying() && engine::Vec3::Distance(child->position(), cell) < 0.1f)
                inTheWay.push_back(block);
    for (BaseBlock* block : inTheWay)
        block->BlockOnDestroy(false);
    const ItemConfig* log = items->GetItemConfig(kLog);
    ASSERT_NE(log, nullptr);
    for (const engine::Vec3& cell : trunk) {
        engine::GameObject* obj = items->GetBlock(kLog);
        ASSERT_NE(obj, nullptr);
        obj->SetParent(maps->mapRoot, true);
        obj->SetPosition(cell);
        obj->GetComponent<BaseBlock>()->Init(*log);
    }

    out = dataDir / "stages";
    std::filesystem::create_directories(out);
    std::string text = bwtest::ReadText(std::string(BW_SOURCE_DIR) + "/tests/ui/fixtures/sandbox_weapon.script");
    for (size_t at; (at = text.find("OUT")) != std::string::npos;)
        text.replace(at, 3, out.string());
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, &error)) << error;
    HeadlessScreen screen; // draws the moment of the hit
    app->takeScreenshot = [&screen](const std::string& path) { return screen.Capture(path); };
    HeadlessRunner runner(engine());
    int rc = runner.Run({}, &script);
    app->takeScreenshot = nullptr;
    ASSERT_EQ(rc, 0) << runner.error();

    nlohmann::json begin = Stage("0-start"), chopped = Stage("1-chopped"), gathered = Stage("2-gathered"),
                   crafted = Stage("3-crafted"), stowed = Stage("4-stowed"), armed = Stage("5-armed"),
                   woolhog = Stage("6-woolhog"), woolhogStruck = Stage("7-woolhog-struck"),
                   shambler = Stage("8-shambler"), shamblerStruck = Stage("9-shambler-struck");
    EXPECT_EQ(begin["player"]["inventory"]["mode"], "sandbox");
    EXPECT_EQ(begin["player"]["inventory"]["current"]["slots"].size(), 0u)
        << "a new world starts empty-handed";
    EXPECT_EQ(chopped["world"]["blocks"], begin["world"]["blocks"].get<int>() - 2) << "both logs broke";
    EXPECT_EQ(Count(gathered, kLog), 2);
    EXPECT_EQ(gathered["world"]["pickups"], 0);

    // Two logs made 2 x 4 planks; the sword took three.
    EXPECT_EQ(Count(crafted, kLog), 0);
    EXPECT_EQ(Count(crafted, kPlanks), 5);
    EXPECT_EQ(Count(crafted, kWoodenSword), 1);
    EXPECT_FALSE(crafted["character"]["inWorkbench"].get<bool>()) << "all of it by hand";

    // Stowed in the third slot, the sword is not in hand until key 3 selects it.
    ASSERT_EQ(crafted["hud"]["hud"]["hotbar"][0]["id"], kWoodenSword);
    EXPECT_TRUE(crafted["hud"]["hud"]["hotbar"][0]["selected"].get<bool>());
    ASSERT_EQ(stowed["hud"]["hud"]["hotbar"][2]["id"], kWoodenSword);
    EXPECT_FALSE(stowed["hud"]["hud"]["hotbar"][2]["selected"].get<bool>());
    EXPECT_FALSE(stowed["character"]["weaponShown"].get<bool>());
    EXPECT_EQ(armed["hud"]["hud"]["hotbar"][2]["id"], kWoodenSword);
    EXPECT_TRUE(armed["hud"]["hud"]["hotbar"][2]["selected"].get<bool>());
    EXPECT_TRUE(armed["character"]["weaponShown"].get<bool>());
    EXPECT_EQ(armed["character"]["facing"], "right");

    // Each creature in front lost exactly the sword's damage (as far as it had hit points).
    const ItemConfig* sword = items->GetItemConfig(kWoodenSword);
    ASSERT_NE(sword, nullptr);
    ASSERT_GT(sword->EffectValue, player->directAttackPower);
    auto inFront = [](const nlohmann::json& stage, const char* kind) {
        float x = stage["character"]["position"]["x"];
        for (const auto& c : stage["creatures"])
            if (c["kind"] == kind && std::abs(c["position"]["x"].get<float>() - x) < 2) return c;
        return nlohmann::json();
    };
    struct Blow {
        const nlohmann::json &before, &after;
        const char* kind;
    };
    for (const Blow& b :
         {Blow{woolhog, woolhogStruck, "Neutral_0"}, Blow{shambler, shamblerStruck, "Enemey_0"}}) {
        nlohmann::json was = inFront(b.before, b.kind), is = inFront(b.after, b.kind);
        ASSERT_TRUE(was.is_object() && is.is_object()) << b.kind << " stands in front of the player";
        float hp = was["hp"];
        EXPECT_FLOAT_EQ(is["hp"].get<float>(), std::max(0.0f, hp - sword->EffectValue)) << b.kind;
        EXPECT_EQ(is["dead"].get<bool>(), hp <= sword->EffectValue) << b.kind;
    }
    EXPECT_GT(inFront(shambler, "Enemey_0")["hp"].get<float>(), sword->EffectValue)
        << "the shambler outlasts a blow";
    EXPECT_GT(inFront(woolhog, "Neutral_0")["hp"].get<float>(), player->directAttackPower)
        << "bare hands would leave the woolhog standing";
    EXPECT_TRUE(std::filesystem::exists(out / "hit.png"));
    errors.ExpectNoErrors();
}

} // namespace
