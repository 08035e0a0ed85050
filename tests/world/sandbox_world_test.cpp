// The generated sandbox: the column rule, spawn points and waves, trees, and the saved world.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "app/GameApp.h"
#include "creatures/OrganismBase.h"
#include "engine/util/Random.h"
#include "map_fixture.h"
#include "world/BaseBlock.h"
#include "world/BlockObject.h"
#include "world/SandboxColumn.h"

using maptest::MapFixture;

namespace {

// (y, item) of every block of a column, top down.
std::vector<std::pair<int, int32_t>> Column(int top, float lower) {
    std::vector<std::pair<int, int32_t>> out;
    for (const SandboxColumnBlock& b : SandboxColumn::Blocks(top, lower))
        out.emplace_back(b.y, b.itemID);
    return out;
}

} // namespace

TEST(SandboxColumnRule, RowsFromTheSurfaceDownToTheLowerLimit) {
    using V = std::vector<std::pair<int, int32_t>>;
    struct Case {
        int top;
        float lower;
        V expected;
    };
    const Case cases[] = {
        // Grass, four rows of dirt, stone, and five rows of bedrock at the bottom.
        {2,
         -8,
         {{2, 0},
          {1, 1},
          {0, 1},
          {-1, 1},
          {-2, 1},
          {-3, 4},
          {-4, 11},
          {-5, 11},
          {-6, 11},
          {-7, 11},
          {-8, 11}}},
        {3,
         -8,
         {{3, 0},
          {2, 1},
          {1, 1},
          {0, 1},
          {-1, 1},
          {-2, 4},
          {-3, 4},
          {-4, 11},
          {-5, 11},
          {-6, 11},
          {-7, 11},
          {-8, 11}}},
        // A surface at the limit + 4: the dirt goes first, the bedrock below it.
        {-36, -40, {{-36, 0}, {-37, 1}, {-38, 1}, {-39, 1}, {-40, 1}}},
        {-34, -40, {{-34, 0}, {-35, 1}, {-36, 1}, {-37, 1}, {-38, 1}, {-39, 11}, {-40, 11}}},
        // At the limit, or below it, the surface block stands alone.
        {-40, -40, {{-40, 0}}},
        {-43, -40, {{-43, 0}}},
        // A fractional limit counts whole rows at or above it.
        {0, -2.5f, {{0, 0}, {-1, 1}, {-2, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Column(c.top, c.lower), c.expected) << "top " << c.top << " lower " << c.lower;
    // The surface from the noise: half the height range either way.
    EXPECT_EQ(SandboxColumn::SurfaceTop(0.5f, 10), 0);
    EXPECT_EQ(SandboxColumn::SurfaceTop(0.0f, 10), -10);
    EXPECT_EQ(SandboxColumn::SurfaceTop(0.999f, 10), 9);
    EXPECT_EQ(SandboxColumn::SurfaceTop(0.49f, 10), -1);
}

namespace {
struct SandboxWorld : MapFixture {
    void SetUp() override {
        MapFixture::SetUp();
        BootSeeded();
    }
    // Terrain blocks (not trees) by column: y -> item.
    std::map<int, std::map<int, int32_t>> Terrain() {
        std::map<int, std::map<int, int32_t>> cols;
        for (auto* b : map->mapRoot->GetComponentsInChildren<BaseBlock>(true)) {
            if (b->gameObject()->IsDestroying() || b->gameObject()->parent() != map->mapRoot) continue;
            engine::Vec3 p = b->gameObject()->position();
            cols[static_cast<int>(std::lround(p.x))][static_cast<int>(std::lround(p.y))] = b->itemID;
        }
        return cols;
    }
    std::vector<nlohmann::json> Sorted(const nlohmann::json& list) {
        std::vector<nlohmann::json> v(list.begin(), list.end());
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.dump() < b.dump(); });
        return v;
    }
};
} // namespace

TEST_F(SandboxWorld, EveryColumnFollowsTheRuleAndANewSeedMakesANewWorld) {
    std::vector<std::map<int, int>> tops;
    for (int world = 0; world < 2; ++world) {
        map->LoadSandBoxMap(false);
        auto cols = Terrain();
        std::map<int, int> top;
        for (int x = -50; x <= 49; ++x) {
            ASSERT_TRUE(cols.count(x)) << "column " << x << " is empty";
            const auto& rows = cols[x];
            int surface = rows.rbegin()->first;
            EXPECT_EQ(rows.rbegin()->second, 0) << "column " << x;
            std::map<int, int32_t> expected;
            for (auto [y, id] : Column(surface, map->mapLowerLimit))
                expected[y] = id;
            EXPECT_EQ(rows, expected) << "column " << x;
            EXPECT_GE(surface, -10);
            EXPECT_LE(surface, 10);
            top[x] = surface;
        }
        EXPECT_EQ(cols.size(), 100u);
        // The player starts one unit above the surface of column 0, where no tree grows.
        EXPECT_EQ(map->SandBoxSpawnPoint().y, static_cast<float>(top[0] + 1));
        EXPECT_EQ(mapService->GetSavePlayerPosition().y, map->SandBoxSpawnPoint().y);
        for (auto* group : map->mapRoot->GetComponentsInChildren<BlockObject>(true))
            EXPECT_NE(std::lround(group->gameObject()->position().x), 0);
        tops.push_back(top);
        map->DeleteCurrentMap();
        Step();
    }
    EXPECT_NE(tops[0], tops[1]) << "two worlds with the same terrain";
    EXPECT_EQ(map->deadZoneY, map->mapLowerLimit);
    EXPECT_EQ(map->leftWall->position().x, -40);
    EXPECT_EQ(map->rightWall->position().x, 40);
}

TEST_F(SandboxWorld, NoMonsterSpawnPointWithinSevenOfThePlayer) {
    for (float px : {0.0f, 12.5f, -33.0f}) {
        player->SetPosition({px, 5, 0});
        map->LoadSandBoxMap(false);
        Step();
        player->SetPosition({px, 5, 0});  // the new world put the player character at its spawn
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(testing::Message()
                         << "player at " << px << (pass ? " after a wave's probe" : " at generation"));
            ASSERT_FALSE(map->organismPoints.empty());
            size_t near = 0;
            for (const engine::Vec3& p : map->organismPoints)
                near += std::abs(p.x - px) < 7 ? 1 : 0;
            EXPECT_GT(near, 0u) << "neutral points near the player are kept";
            for (const engine::Vec3& p : map->enemyOrganismPoints)
                EXPECT_GE(std::abs(p.x - px), 7) << p.x;
            EXPECT_EQ(map->enemyOrganismPoints.size(), map->organismPoints.size() - near);
            for (const engine::Vec3& p : map->organismPoints) {
                EXPECT_GT(p.x, -40.5f);
                EXPECT_LT(p.x, 40.0f);
            }
            map->UpdateGroupPoint();
        }
        map->DeleteCurrentMap();
        Step();
    }
    // A ray may land on something standing off its column's centre, as a creature does: the point
    // it gives is what keeps the distance.
    player->SetPosition({0, 5, 0});
    map->LoadSandBoxMap(false);
    Step();
    player->SetPosition({0, 5, 0});
    auto* offCentre = engine::GameObject::Create("OffCentre");
    offCentre->SetPosition({-6.96f, 15, 0});
    offCentre->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    Step();
    map->UpdateGroupPoint();
    ASSERT_TRUE(std::any_of(map->organismPoints.begin(), map->organismPoints.end(),
                            [](const engine::Vec3& p) { return std::abs(p.x + 6.96f) < 1e-3f; }))
        << "the ray of column -7 lands on the object";
    for (const engine::Vec3& p : map->enemyOrganismPoints)
        EXPECT_GE(std::abs(p.x), 7) << p.x;
}

TEST_F(SandboxWorld, AWaveStaysWithinTheCap) {
    // present, cap, asked -> made
    const std::tuple<int, int, int, int> cases[] = {
        {3, 5, 4, 2}, {5, 5, 3, 0}, {0, 5, 3, 3}, {6, 5, 1, 0}, {2, 8, 4, 4}};
    for (auto [present, cap, asked, made] : cases) {
        map->LoadSandBoxMap(false);
        map->organismConfigs.maxNeutralOrganismCount = 100;
        map->organismConfigs.maxMonsterCount = 100;
        // Start from the roots as given: what the new world brought is cleared away.
        for (auto* root : {map->neutralRoot, map->monsterRoot})
            for (auto& c : std::vector(root->children()))
                engine::GameObject::Destroy(c.get());
        Step();
        map->CreateNeutralOrganism(present);
        map->CreateMonster(present);
        map->organismConfigs.maxNeutralOrganismCount = cap;
        map->organismConfigs.maxMonsterCount = cap;
        map->CreateNeutralOrganism(asked);
        map->CreateMonster(asked);
        EXPECT_EQ(static_cast<int>(map->neutralRoot->childCount()), present + made)
            << present << "/" << cap << "+" << asked;
        EXPECT_EQ(static_cast<int>(map->monsterRoot->childCount()), present + made)
            << present << "/" << cap << "+" << asked;
        map->DeleteCurrentMap();
        Step();
    }
}

TEST_F(SandboxWorld, WavesComeOnTheirCycles) {
    for (int cycle : {1, 10}) {
        OrganismAssetConfigs& cfg = game->organismConfigs;
        cfg.neutralOrganismCycle = cycle;
        cfg.monsterCycle = 1000;
        cfg.startCreateNeutralOrganismCount = 0;
        cfg.startCreateMonsterCount = 0;
        cfg.cycleCreateNeutralOrganismrCount = 1;
        cfg.maxNeutralOrganismCount = 1000;
        map->LoadSandBoxMap(false);
        Step();
        std::vector<size_t> counts;
        for (int second = 1; second <= 20; ++second) {
            StepSeconds(1);
            counts.push_back(map->neutralRoot->childCount());
        }
        for (int second = 1; second <= 20; ++second)
            EXPECT_EQ(counts[static_cast<size_t>(second - 1)], static_cast<size_t>(second / cycle))
                << "cycle " << cycle << " second " << second;
        EXPECT_EQ(map->monsterRoot->childCount(), 0u);
        map->DeleteCurrentMap();
        Step();
        // Cleared: no more waves.
        StepSeconds(2);
        EXPECT_EQ(map->neutralRoot->childCount(), 0u);
        EXPECT_FALSE(map->SandBoxRunning());
    }
}

TEST_F(SandboxWorld, FewerTreePointsThanTheMinimumLowerItForGood) {
    map->LoadSandBoxMap(false);
    ASSERT_EQ(map->treeMinCount, 5);
    auto trees = [&] { return map->mapRoot->GetComponentsInChildren<BlockObject>(true).size(); };
    size_t before = trees();
    map->CreateTree({{-30, 12, 0}, {-20, 12, 0}, {-10, 12, 0}});
    EXPECT_EQ(map->treeMinCount, 3);
    EXPECT_EQ(trees() - before, 3u);
    // The lowest draw now plants the lowered minimum, never the old one.
    auto scripted = std::make_unique<engine::ScriptedRandom>();
    engine::RandomScope scope(std::move(scripted));
    before = trees();
    std::vector<engine::Vec3> many;
    for (int i = 0; i < 10; ++i)
        many.push_back({static_cast<float>(-36 + 4 * i), 14, 0});
    map->CreateTree(many);
    EXPECT_EQ(trees() - before, 3u);
    EXPECT_EQ(map->treeMinCount, 3);
}

TEST_F(SandboxWorld, ASavedWorldComesBackExactly) {
    // One fixed world, whatever BW_TEST_SEED says: the block count below is a typical world's.
    engine::RandomScope seeded(std::make_unique<engine::MersenneRandom>(20261226u));
    map->LoadSandBoxMap(false);
    game->GameProcessing(true);
    StepSeconds(1);
    // Some hit points lost, a pickup lying around, a block broken out of a tree.
    auto* hurt = map->monsterRoot->GetChild(0)->GetComponent<OrganismBase>();
    ASSERT_TRUE(hurt);
    hurt->currentHP = hurt->maxHP - 1.25f;
    items->SpawnPickup(*items->GetItemConfig(300), {3, 15, 0});
    mapService->SavePlayerResetPoint({-7, 3, 0});
    Step();
    player->SetPosition({4.5f, 6.25f, 0});  // after the step: the player character falls while the game runs

    map->SaveCurrentMap();
    nlohmann::json before = WorldDump();
    ASSERT_GT(before["blocks"].size(), 4000u);
    ASSERT_EQ(before["pickups"].size(), 1u);
    ASSERT_TRUE(mapService->HasMapData());

    // The stored text: the nine keys in their order.
    auto stored = nlohmann::ordered_json::parse(Store().GetString(MapService::PlayerPrefMapDataKey));
    std::vector<std::string> keys;
    for (auto& [k, v] : stored.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"sandBoxTime", "sandBoxDay", "playerPosition",
                                              "playerRebirthPoint", "monsterPositions", "monsterTypes",
                                              "monsterHP", "blockPositions", "blockIDs"}));
    EXPECT_EQ(stored["playerPosition"], (nlohmann::json{{"x", 4.5}, {"y", 6.25}, {"z", 0.0}}));
    EXPECT_EQ(stored["playerRebirthPoint"]["x"], -7.0);
    EXPECT_EQ(stored["blockIDs"].size(), before["blocks"].size());

    game->GameNotStarted(); // back to the menu clears the world
    Step();
    EXPECT_EQ(WorldDump()["blocks"].size(), 0u);
    map->LoadSandBoxMap(true);
    nlohmann::json after = WorldDump();
    EXPECT_EQ(Sorted(after["blocks"]), Sorted(before["blocks"]));
    EXPECT_EQ(Sorted(after["creatures"]), Sorted(before["creatures"]));
    EXPECT_EQ(after["pickups"].size(), 0u);
    // Trees come back as loose blocks.
    EXPECT_TRUE(map->mapRoot->GetComponentsInChildren<BlockObject>(true).empty());
    for (auto& child : map->mapRoot->children())
        EXPECT_TRUE(child->GetComponent<BaseBlock>());
    // Monsters under the monster root, neutral creatures under theirs.
    for (auto& c : map->monsterRoot->children())
        EXPECT_NE(c->GetComponent<OrganismBase>()->poolType, ePoolType::Neutral_0);
    for (auto& c : map->neutralRoot->children())
        EXPECT_EQ(c->GetComponent<OrganismBase>()->poolType, ePoolType::Neutral_0);
    EXPECT_EQ(mapService->GetSavePlayerPosition(), (engine::Vec3{4.5f, 6.25f, 0}));
    EXPECT_EQ(mapService->mapData.playerRebirthPoint, (engine::Vec3{-7, 3, 0}));

    mapService->DeleteMapData();
    EXPECT_FALSE(mapService->HasMapData());
    EXPECT_FALSE(Store().Has(MapService::PlayerPrefMapDataKey));
}

TEST_F(SandboxWorld, ASavedMonsterOfTheSecondKindReturnsUnderTheMonsterRoot) {
    MapData d;
    d.monsterPositions = {{2, 3, 0}, {-4, 5, 0}};
    d.monsterTypes = {"Enemey_1", "Neutral_0"};
    d.monsterHP = {2.5f, 1};
    d.blockPositions = {{0, 0, 0}, {1, 0, 0}};
    d.blockIDs = {4, 25};
    Store().SetString(MapService::PlayerPrefMapDataKey, d.ToText());
    mapService->mapData = d;
    map->LoadSandBoxMap(true);
    ASSERT_EQ(map->monsterRoot->childCount(), 1u);
    auto* monster = map->monsterRoot->GetChild(0)->GetComponent<OrganismBase>();
    EXPECT_EQ(monster->poolType, ePoolType::Enemey_1);
    EXPECT_EQ(monster->currentHP, 2.5f);
    EXPECT_EQ(monster->gameObject()->position(), (engine::Vec3{2, 3, 0}));
    ASSERT_EQ(map->neutralRoot->childCount(), 1u);
    // The spawn of a saved world stands on column 0's highest block; with no bed it is the revive point.
    EXPECT_EQ(map->SandBoxSpawnPoint(), (engine::Vec3{0, 1, 0}));
    EXPECT_EQ(mapService->mapData.playerRebirthPoint, (engine::Vec3{0, 1, 0}));
    std::set<int32_t> ids;
    nlohmann::json dump = WorldDump();
    for (auto& b : dump["blocks"])
        ids.insert(b["id"].get<int32_t>());
    EXPECT_EQ(ids, (std::set<int32_t>{4, 25}));
}

namespace {
struct StoredWorld : MapFixture {
    std::vector<std::string> AsideKeys() {
        std::vector<std::string> out;
        for (const std::string& k : Store().Keys())
            if (k.rfind(MapService::UnreadableKeyPrefix, 0) == 0) out.push_back(k);
        return out;
    }
};
const char* kRecord = R"({"gold": 77, "level": 3})";
} // namespace

TEST_F(StoredWorld, AnUnreadableSavedWorldIsKeptAsideAndTheRecordIsLeftAlone) {
    const char* texts[] = {R"({"sandBoxTime": 12.5, "sandBoxDay": 2, "blockIDs": [1, 2)", "[1, 2, 3]",
                           "not a world", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        BootSeeded(
            {{UserDataService::PlayerPrefUserDataKey, kRecord}, {MapService::PlayerPrefMapDataKey, text}});
        EXPECT_FALSE(mapService->HasMapData());
        EXPECT_EQ(mapService->GetSavePlayerPosition(), (engine::Vec3{}));
        auto aside = AsideKeys();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(Store().GetString(aside[0]), text);
        // The player record is read as it was and nothing of it is set aside.
        auto record = nlohmann::json::parse(Store().GetString(UserDataService::PlayerPrefUserDataKey));
        EXPECT_EQ(record["gold"], 77);
        EXPECT_EQ(record["level"], 3);
        EXPECT_EQ(user->userData->gold, 77);
        for (const std::string& k : Store().Keys())
            EXPECT_EQ(k.find(UserDataService::UnreadableKeyPrefix), std::string::npos) << k;
        // A new world can be made and saved over it.
        map->LoadSandBoxMap(false);
        map->SaveCurrentMap();
        EXPECT_TRUE(mapService->HasMapData());
        app.reset();
        GlobalEvent::ResetInstance();
    }
}

TEST_F(StoredWorld, APartlyUnreadableWorldKeepsWhatCanBeReadAndACopy) {
    // Block ids of the wrong type; the parallel creature lists of different lengths are cut.
    std::string text = R"({"sandBoxTime": 30, "sandBoxDay": 4, "playerPosition": {"x": 1, "y": 2, "z": 0},
        "playerRebirthPoint": {"x": 0, "y": 0, "z": 0}, "monsterPositions": [{"x": 3, "y": 4, "z": 0}],
        "monsterTypes": ["Enemey_0", "Enemey_1"], "monsterHP": [2, 3],
        "blockPositions": [{"x": 0, "y": 0, "z": 0}], "blockIDs": ["stone"]})";
    BootSeeded({{MapService::PlayerPrefMapDataKey, text}});
    EXPECT_TRUE(mapService->HasMapData());
    ASSERT_EQ(AsideKeys().size(), 1u);
    EXPECT_EQ(Store().GetString(AsideKeys()[0]), text);
    const MapData& d = mapService->mapData;
    EXPECT_EQ(d.sandBoxDay, 4);
    EXPECT_EQ(d.playerPosition, (engine::Vec3{1, 2, 0}));
    EXPECT_EQ(d.monsterTypes, std::vector<std::string>{"Enemey_0"});
    EXPECT_TRUE(d.blockIDs.empty());
    EXPECT_TRUE(d.blockPositions.empty());
    int day = 0;
    float time = 0;
    EXPECT_TRUE(mapService->GetSavedClock(day, time));
    EXPECT_EQ(day, 4);
    EXPECT_EQ(time, 30);
}

TEST_F(StoredWorld, AWorldWhoseBlocksCannotBeRebuiltIsToldApartAndPutAsideOnce) {
    auto world = [](const std::string& positions, const std::string& ids) {
        return R"({"sandBoxTime": 30, "sandBoxDay": 4, "playerPosition": {"x": 1, "y": 2, "z": 0},
            "playerRebirthPoint": {"x": 0, "y": 0, "z": 0}, "monsterPositions": [], "monsterTypes": [],
            "monsterHP": [], "blockPositions": )" +
               positions + R"(, "blockIDs": )" + ids + "}";
    };
    const std::string two = R"([{"x": 0, "y": 0, "z": 0}, {"x": 1, "y": 0, "z": 0}])";
    struct Case {
        std::string text;
        bool rebuilds;
    } cases[] = {
        {world(two, "[4, 11]"), true},
        {world(two, "[4, 9999]"), true},  // the unknown block is left out, the rest stands
        {world(R"("lost")", "[4, 11]"), false},
        {world(two, R"({"4": 11})"), false},
        {world("[]", "[]"), false},
        {world(two, "[9998, 9999]"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        BootSeeded({{MapService::PlayerPrefMapDataKey, c.text}});
        ASSERT_TRUE(mapService->HasMapData());
        std::string why = mapService->SavedWorldProblem();
        EXPECT_EQ(why.empty(), c.rebuilds) << why;
        if (!c.rebuilds) {
            mapService->SetAsideSavedWorld(why);
            EXPECT_FALSE(mapService->HasMapData());
            EXPECT_FALSE(Store().Has(MapService::PlayerPrefMapDataKey));
            EXPECT_EQ(mapService->SavedWorldProblem(), "");
            auto aside = AsideKeys();
            ASSERT_EQ(aside.size(), 1u);
            EXPECT_EQ(Store().GetString(aside[0]), c.text);
            // The next save writes a new world that is continued as usual.
            map->LoadSandBoxMap(false);
            map->SaveCurrentMap();
            EXPECT_TRUE(mapService->HasMapData());
            EXPECT_EQ(mapService->SavedWorldProblem(), "");
        }
        app.reset();
        GlobalEvent::ResetInstance();
    }
}

namespace {
std::string FixtureText(const char* name) {
    std::ifstream in(std::string(BW_SOURCE_DIR) + "/tests/world/fixtures/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

// The record's text is written straight out; it must stay byte for byte what the JSON tree dumps.
TEST(MapDataText, TheDirectTextIsTheTreeTextForAwkwardValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    MapData d;
    d.sandBoxTime = 184.98212f;
    d.sandBoxDay = -2147483647 - 1;
    d.playerPosition = {-0.0f, 1e-7f, 3.4e38f};
    d.playerRebirthPoint = {nan, inf, -inf};
    d.monsterPositions = {{0.1f, -12.914999f, 1e20f}, {1, 2, 3}};
    d.monsterTypes = {"Enemey_0", "a \"quoted\" \\ kind\n\t\x01\x1f end"};
    d.monsterHP = {0.5f, nan};
    d.blockPositions = {{-170, -40, 0}, {5e-45f, 16777216, -1.5f}};
    d.blockIDs = {0, 2147483647};
    EXPECT_EQ(d.ToText(), d.ToJson().dump());
    EXPECT_EQ(MapData{}.ToText(), MapData{}.ToJson().dump());
}

// A world saved by the tree writer: read back it gives the same text, and it loads whole.
TEST_F(StoredWorld, AWorldSavedBeforeLoadsWithItsBlocksAndCreaturesAndWritesTheSameText) {
    std::string text = FixtureText("saved_world.json");
    ASSERT_GT(text.size(), 100000u);
    std::vector<std::string> rejected;
    auto read = MapData::FromText(text, &rejected, nullptr);
    ASSERT_TRUE(read);
    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(read->ToText(), text);

    BootSeeded({{MapService::PlayerPrefMapDataKey, text}});
    map->LoadSandBoxMap(true);
    nlohmann::json dump = WorldDump();
    ASSERT_EQ(dump["blocks"].size(), read->blockIDs.size());
    std::multiset<std::tuple<float, float, int32_t>> stored, loaded;
    for (size_t i = 0; i < read->blockIDs.size(); ++i)
        stored.insert({read->blockPositions[i].x, read->blockPositions[i].y, read->blockIDs[i]});
    for (auto& b : dump["blocks"])
        loaded.insert({b["x"].get<float>(), b["y"].get<float>(), b["id"].get<int32_t>()});
    EXPECT_EQ(loaded, stored);
    EXPECT_EQ(dump["creatures"].size(), read->monsterTypes.size());

    // Saved again at once, the world gives back the blocks and creatures it was read from.
    map->SaveCurrentMap();
    auto again = MapData::FromText(Store().GetString(MapService::PlayerPrefMapDataKey), nullptr, nullptr);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->blockIDs.size(), read->blockIDs.size());
    EXPECT_EQ(again->monsterTypes.size(), read->monsterTypes.size());
}

namespace {

// A wide world (the developer option) spans ten times the columns between its walls; a saved world
// stores no width, so it loads with the extent of its own blocks whatever the option says now.
TEST_F(SandboxWorld, AWideWorldAndASavedWorldOfEitherWidthLoadWithTheExtentOfTheirBlocks) {
    struct Case {
        int savedWith, loadedWith;
        float wall;
    };
    for (Case c : {Case{10, 1, 400}, Case{1, 10, 40}}) {
        SCOPED_TRACE(c.savedWith);
        map->widthFactor = c.savedWith;
        map->LoadSandBoxMap(false);
        auto cols = Terrain();
        EXPECT_EQ(cols.size(), static_cast<size_t>(2 * 40 * c.savedWith + 20));
        EXPECT_EQ(cols.begin()->first, -static_cast<int>(c.wall) - 10);
        EXPECT_EQ(cols.rbegin()->first, static_cast<int>(c.wall) + 9);
        EXPECT_EQ(map->rightWall->position().x, c.wall);
        map->SaveCurrentMap();
        size_t blocks = WorldDump()["blocks"].size();
        map->DeleteCurrentMap();
        Step();

        map->widthFactor = c.loadedWith;
        map->LoadSandBoxMap(true);
        EXPECT_EQ(WorldDump()["blocks"].size(), blocks);
        EXPECT_EQ(map->sandBoxWidth, static_cast<int>(c.wall));
        EXPECT_EQ(map->leftWall->position().x, -c.wall);
        EXPECT_EQ(map->rightWall->position().x, c.wall);
        EXPECT_EQ(map->organismOriginPoints.size(), static_cast<size_t>(2 * c.wall));
        map->DeleteCurrentMap();
        Step();
    }
}

} // namespace
