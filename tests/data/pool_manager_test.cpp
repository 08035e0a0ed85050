/*
 * Checks the object pools: how copies made in advance are stored and handed out, what happens when
 * none are left, and how surplus ones are trimmed. Most tests register small JSON templates first
 * and then build a manager from their keys, while one loads the shipped pools through Init. The
 * names and the order of the children under a pool's root show where an object came from. A frame
 * is run after recycling or trimming before the children are counted.
 */
#include <gtest/gtest.h>

#include "engine/util/Log.h"
#include "tests/data/DataFixture.h"

namespace {

using datatest::DataFixture;
using datatest::MakeTemplate;
using datatest::PoolTemplateJson;
using engine::LogCapture;
using engine::LogLevel;

class PoolManagerTest : public DataFixture {};

TEST_F(PoolManagerTest, ParkedCopiesComeOutInCreationOrderThenNewOnesAreMade) {
    // The two numbers are the copies made in advance, 3, and the maximum the count check keeps,
    // 10.
    MakeTemplate("T_Monster", PoolTemplateJson("Enemy_Walker", "Enemey_0", 3, 10));
    PoolManager* pools = MakePools({"T_Monster"});
    engine::GameObject* root = pools->poolRoots.at(ePoolType::Enemey_0);
    EXPECT_EQ(root->name(), "Enemey_0_PoolRoot");
    ASSERT_EQ(root->childCount(), 3u);
    // Noted before anything is taken, because Get moves a copy from the root to the new parent.
    std::vector<engine::GameObject*> made = {root->GetChild(0), root->GetChild(1), root->GetChild(2)};
    auto* parent = engine::GameObject::Create("Parent");
    parent->SetPosition({5, 0, 0});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* taken = pools->Get(ePoolType::Enemey_0, parent);
        EXPECT_EQ(taken, made[static_cast<size_t>(i)]);
        // A parked copy carries the name of its kind, whereas one made on demand carries the name
        // in the template. The checks below use this to tell them apart.
        EXPECT_EQ(taken->name(), "Enemey_0");
        EXPECT_EQ(taken->parent(), parent);
    }
    // The three parked copies are used up, so this one is new, and it is placed at the position
    // given.
    engine::GameObject* fourth = pools->Get(ePoolType::Enemey_0, parent, {1, 2, 0});
    EXPECT_EQ(fourth->name(), "Enemy_Walker");
    EXPECT_EQ(fourth->position(), (engine::Vec3{1, 2, 0}));
    pools->Recycle(fourth);
    Frame();
    EXPECT_EQ(parent->childCount(), 3u);
    // The recycled object leaves its parent but is not parked again, so the next Get has to make
    // another one.
    EXPECT_EQ(pools->ParkedCount(ePoolType::Enemey_0), 0u);
    EXPECT_EQ(pools->Get(ePoolType::Enemey_0, parent)->name(), "Enemy_Walker");
}

TEST_F(PoolManagerTest, NoCopiesInAdvanceMakesANewOneEveryTime) {
    // With 0 copies in advance nothing is ever parked, and each Spawn builds from the template.
    MakeTemplate("T_Item", PoolTemplateJson("Pickup", "BaseItem", 0, 10));
    PoolManager* pools = MakePools({"T_Item"});
    engine::GameObject* a = pools->Spawn(ePoolType::BaseItem);
    engine::GameObject* b = pools->Spawn(ePoolType::BaseItem);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Pickup");
}

TEST_F(PoolManagerTest, CountCheckTrimsTheEarliestMadeDownToTheMaximum) {
    MakeTemplate("T_Block", PoolTemplateJson("Block", "BaseBlock", 20, 10));
    PoolManager* pools = MakePools({"T_Block"});
    engine::GameObject* root = pools->poolRoots.at(ePoolType::BaseBlock);
    // The last of the 20 copies is remembered to show which end is trimmed: after the ten oldest
    // are gone it has moved from index 19 to index 9.
    engine::GameObject* latest = root->GetChild(19);
    pools->UpdatePoolEntityCount();
    Frame();
    EXPECT_EQ(pools->ParkedCount(ePoolType::BaseBlock), 10u);
    EXPECT_EQ(root->childCount(), 10u);
    EXPECT_EQ(root->GetChild(9), latest);
    // At exactly the maximum of 10 a further check removes nothing.
    pools->UpdatePoolEntityCount();
    EXPECT_EQ(pools->ParkedCount(ePoolType::BaseBlock), 10u);
}

TEST_F(PoolManagerTest, InitBuildsTheShippedPoolsAtThePlacementPosition) {
    auto* obj = engine::GameObject::Create("PoolManager");
    auto* pools = obj->AddComponent<PoolManager>();
    // The settings are read and the child is created before Init, so that both are in place when
    // it runs.
    pools->Deserialize(nlohmann::json::parse(R"({"placementPosition": [0, -50, 0], "checkPoolCountInterval": 0.5})"));
    engine::GameObject::Create("UseingRoot", obj);
    pools->Init();
    EXPECT_FALSE(pools->asyncLoadDone);
    EXPECT_EQ(obj->position(), (engine::Vec3{0, -50, 0}));
    EXPECT_NE(pools->poolUseingRoot, nullptr);
    Frame();  // the shipped asset arrives: every shipped kind gets a pool
    EXPECT_TRUE(pools->asyncLoadDone);
    // Every kind must have a pool, so a kind without a shipped template fails here.
    EXPECT_EQ(pools->poolRoots.size(), static_cast<size_t>(kPoolTypeCount));
    for (const PoolData& data : pools->poolDatas)
        EXPECT_EQ(pools->ParkedCount(data.type), static_cast<size_t>(data.createCount)) << PoolTypeName(data.type);
    EXPECT_EQ(pools->poolRoots.at(ePoolType::BaseBlock)->position(), (engine::Vec3{0, -50, 0}));
}

TEST_F(PoolManagerTest, MissingAndRepeatedKinds) {
    MakeTemplate("T_A", PoolTemplateJson("First", "BaseBlock", 1, 10));
    MakeTemplate("T_B", PoolTemplateJson("Second", "BaseBlock", 2, 10));
    MakeTemplate("T_NoPool", R"({"name": "Plain"})");
    LogCapture log;
    // T_NoPool has no pool data and T_Missing was never registered. Each is logged, and the load
    // still goes on with the usable templates.
    PoolManager* pools = MakePools({"T_A", "T_B", "T_NoPool", "T_Missing"});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "类型池已拥有相同类型 请检查管理器设置"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "T_NoPool"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "T_Missing"));
    // The first template of the kind is used.
    EXPECT_EQ(pools->ParkedCount(ePoolType::BaseBlock), 1u);
    // Takes the only parked copy, named after its kind, so that the next Spawn must use the
    // template and reveals by its name which one was kept.
    pools->Spawn(ePoolType::BaseBlock);
    EXPECT_EQ(pools->Spawn(ePoolType::BaseBlock)->name(), "First");
    log.Clear();
    // Asking for a kind without a pool is an error in the log and a null result, which callers
    // must be ready for.
    EXPECT_EQ(pools->Get(ePoolType::Block_Tips, nullptr), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "没有申请该类型池: Block_Tips 请在管理器面板上申请类型池"));
}

} // namespace
