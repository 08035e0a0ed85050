/*
 * Checks how the item tables are read, how sprite names turn into keys, which block kind an item
 * id leads to, and how drops are chosen and spawned. Tables come from short JSON texts, either as
 * assets for a full load or passed straight to a reader. Drops go through the world pools and end
 * up as pickups in the scene. Each count of them also removes them, so the cases of a loop don't
 * mix. A scripted random source fixes the draw where the choice depends on it.
 */
#include <gtest/gtest.h>

#include "data/ItemService.h"
#include "engine/util/Log.h"
#include "tests/data/DataFixture.h"

namespace {

using datatest::DataFixture;
using datatest::PickupsUnder;
using engine::LogCapture;
using engine::LogLevel;

class ItemServiceTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // These four ids are the ones the drop tests spawn.
        for (int32_t id : {3, 7, 12, 14})
            items.itemConfigDIC[id] = ItemConfig{.ID = id, .Stacked = 1, .BlockSpriteIndex = id};
        items.poolManager = MakeWorldPools();
    }
    // Takes one or more row objects separated by commas, without the surrounding array. The static
    // reader fills the map it is given, and its last argument is the message for a row whose ID
    // and Count lists differ in length.
    void AddDrops(const char* rows) {
        ItemService::ReadDropConfigs(std::string("{\"configs\": [") + rows + "]}", items.ItemDropConfigsDIC,
                                     "ItemDropConfigs", "物品掉落表中 ID 与 Count 数量不符");
    }
    // Counts the pickups by item id and consumes them, so a second call without a new drop returns
    // an empty map. Every pickup must lie at {2, 3, 0}, the position the tests pass to DropItem.
    std::map<int32_t, int> DroppedCounts() {
        std::map<int32_t, int> counts;
        for (auto* p : PickupsUnder(E().scene.root())) {
            ++counts[p->itemID];
            EXPECT_EQ(p->gameObject()->position(), (engine::Vec3{2, 3, 0}));
            engine::GameObject::Destroy(p->gameObject());
        }
        // Lets the destruction take effect before the next case searches the scene.
        Frame();
        return counts;
    }
    ItemService items;
};

TEST_F(ItemServiceTest, LoadsEveryTableWithItsLogLinesAndCompletesOnce) {
    // Both rows have ID 12 but differ in ItemType, which lets the check below tell which of them
    // was kept.
    E().assets.AddText("ItemConfigs", R"({"configs": [{"ID": 12, "ItemType": 0, "CanPlace": 1, "CanUse": 0,
        "CanDestroy": 1, "Stacked": 1, "EffectValue": 0, "IsCollider": 1, "BlockSpriteIndex": 3},
        {"ID": 12, "ItemType": 1, "CanPlace": 0, "CanUse": 1, "CanDestroy": 1, "Stacked": 0, "EffectValue": 5,
         "IsCollider": 1, "BlockSpriteIndex": 12}]})");
    E().assets.AddText("ItemCompositeConfigs", R"({"configs": [{"ID": 1, "NeedItemID": 12, "NeedCount": 1,
        "ResultID": 14, "ResultCount": 4, "Manual": 1, "ADSUnlock": 0, "LimitLevel": 0, "GoldUnlockCost": 0}]})");
    // The row for 5 has two IDs but one Count. The row for 9 is well formed and only there to show
    // that reading stops at the bad row: of 4, 5 and 9, just 4 remains.
    E().assets.AddText("ItemDropConfigs", R"({"configs": [
        {"ItemID": 4, "ID": ["6"], "Count": ["1"], "Weights": [1]},
        {"ItemID": 5, "ID": ["6", "7"], "Count": ["1"], "Weights": [1, 1]},
        {"ItemID": 9, "ID": ["6"], "Count": ["1"], "Weights": [1]}]})");
    E().assets.AddText("OrganismDropConfigs", R"({"configs": [{"ItemID": 7, "ID": ["401"], "Count": ["1"], "Weights": [1]}]})");
    ItemService fresh;
    // Has to exist before Init, or the first loading lines would be missed.
    LogCapture log;
    fresh.Init();
    EXPECT_FALSE(fresh.asyncLoadDone);
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_TRUE(fresh.asyncLoadDone);
    // The list is compared as a whole, so order matters and an additional info line fails too:
    // five starts, five completions in the same order, then one line for the whole load.
    std::vector<std::string> expected = {
        "ItemService 开始加载方块资源配置", "ItemService 开始加载方块数据配置", "ItemService 开始加载合成表配置",
        "ItemService 开始加载物品掉落表配置", "ItemService 开始加载生物掉落表配置", "ItemService 方块资源配置加载完毕",
        "ItemService 方块数据配置加载完毕", "ItemService 合成表配置加载完毕", "ItemService 物品掉落表配置加载完毕",
        "ItemService 生物掉落表配置加载完毕", "ItemService 全部配置加载完毕"};
    EXPECT_EQ(log.Texts(LogLevel::Info), expected);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "物品配置表中含有相同ID: 12 请检查Json ItemConfigs"));
    ASSERT_NE(fresh.GetItemConfig(12), nullptr);
    EXPECT_EQ(fresh.GetItemConfig(12)->ItemType, 0);  // the first row wins
    EXPECT_EQ(fresh.GetItemConfig(ItemData{13, 1}), nullptr);
    // The mismatched row and every row after it are left out.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "物品掉落表中 ID 与 Count 数量不符"));
    EXPECT_EQ(fresh.ItemDropConfigsDIC.size(), 1u);
    EXPECT_TRUE(fresh.ItemDropConfigsDIC.count(4));
    EXPECT_EQ(fresh.OrganismDropConfigsDIC.size(), 1u);
    ASSERT_EQ(fresh.itemCompositesConfigs.size(), 1u);
    EXPECT_EQ(fresh.itemCompositesConfigs[0].ResultCount, 4);
    // The shipped sprite asset: block_12 has key 12, item_401 key 401.
    ASSERT_NE(fresh.GetBlockSprite(12), nullptr);
    EXPECT_EQ(*fresh.GetBlockSprite(12), "block_12");
    EXPECT_EQ(*fresh.GetBlockSprite(401), "item_401");
    // A plain number is the sprite key itself, while an ItemData goes through its table row: item
    // 12 has BlockSpriteIndex 3 and so shows block_3, not block_12.
    EXPECT_EQ(*fresh.GetBlockSprite(ItemData{12, 1}), "block_3");
    log.Clear();
    EXPECT_EQ(fresh.GetBlockSprite(9999), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "方块精灵配置表中不存在该ID: 9999 请检查资源配置表 BlockAssetConfigs"));
}

TEST_F(ItemServiceTest, SpriteKeysAreTheNumberAfterTheFirstUnderscore) {
    LogCapture log;
    // block_3 gives 3, and item_7_dark gives 7 because the number ends at the next underscore. The
    // other four are reported and skipped: 3b is no number, plain has no underscore, other_3
    // repeats key 3, and 5 is not a string.
    items.ReadBlockSprites(nlohmann::json::parse(R"({"blockSpriteList": ["block_3", "item_7_dark", "block_3b",
        "plain", "other_3", 5]})"));
    EXPECT_EQ(items.blockSpriteDIC, (std::map<int32_t, std::string>{{3, "block_3"}, {7, "item_7_dark"}}));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "block_3b"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "plain"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "other_3"));  // a repeated key: the first is kept
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
}

// Ids without a special kind fall back to BaseBlock, as 0, 7 and 26 do. GetBlock needs no table
// row for this: 5 and 201, for instance, are not in the fixture's item table.
TEST_F(ItemServiceTest, BlockKindsFollowTheItemId) {
    const std::pair<int32_t, ePoolType> cases[] = {
        {5, ePoolType::Block_Random},   {8, ePoolType::Block_Harm},  {9, ePoolType::Block_Harm},
        {22, ePoolType::Block_Bed},     {23, ePoolType::Block_Climb}, {24, ePoolType::Block_Climb},
        {25, ePoolType::Block_TNT},     {201, ePoolType::Block_Workbench}, {7, ePoolType::BaseBlock},
        {0, ePoolType::BaseBlock},      {26, ePoolType::BaseBlock}};
    for (auto [id, kind] : cases) {
        EXPECT_EQ(BlockPoolType(id), kind) << id;
        engine::GameObject* block = items.GetBlock(id);
        ASSERT_NE(block, nullptr) << id;
        // The name gives away the pool that served the block, so this verifies that GetBlock
        // follows the same mapping as BlockPoolType.
        EXPECT_EQ(block->name(), std::string(PoolTypeName(kind)) + "Copy");
    }
}

// Weights 1 and 3 give running sums 1 and 4, and the first option whose sum is greater than the
// draw wins. Draw 0 takes item 3; draws 1, 2 and 3 take item 7, a chance of three in four.
TEST_F(ItemServiceTest, WeightedDropChoosesByRunningSum) {
    AddDrops(R"({"ItemID": 4, "ID": ["3", "7"], "Count": ["1", "1"], "Weights": [1, 3]})");
    const std::pair<int, int32_t> cases[] = {{0, 3}, {1, 7}, {2, 7}, {3, 7}};
    for (auto [r, id] : cases) {
        engine::RandomScope random(std::make_unique<engine::ScriptedRandom>(std::initializer_list<int>{r}));
        EXPECT_TRUE(items.DropItem(4, {2, 3, 0}));
        EXPECT_EQ(DroppedCounts(), (std::map<int32_t, int>{{id, 1}})) << "r = " << r;
    }
}

TEST_F(ItemServiceTest, DropOptionsSpawnTheirPiecesAtThePosition) {
    // Inside one option, ID and Count are comma lists matched by position: "3,7" with "2,1" drops
    // two of 3 and one of 7. The length check compares the number of options, not the pieces
    // inside them, so the third row is accepted although 14 has no count of its own.
    AddDrops(R"({"ItemID": 1, "ID": ["3,7"], "Count": ["2,1"], "Weights": [1]},
                {"ItemID": 2, "ID": ["12"], "Count": ["0"], "Weights": [1]},
                {"ItemID": 3, "ID": ["12,14"], "Count": ["3"], "Weights": [1]},
                {"ItemID": 4, "ID": ["3"], "Count": ["1"], "Weights": [0]})");
    struct Case {
        int32_t item;
        std::map<int32_t, int> dropped;
    };
    const Case cases[] = {{1, {{3, 2}, {7, 1}}},
                          {2, {{12, 1}}},            // a count of 0 still gives one
                          {3, {{12, 3}, {14, 1}}},   // a missing count reads as 1
                          {4, {}}};                  // every weight 0: nothing, yet handled
    for (const Case& c : cases) {
        // No scripted draw is needed, as each row offers a single option.
        EXPECT_TRUE(items.DropItem(c.item, {2, 3, 0}));
        EXPECT_EQ(DroppedCounts(), c.dropped) << c.item;
    }
    // The answer tells whether the table has a row, not whether something fell: item 4 dropped
    // nothing and still returned true.
    EXPECT_FALSE(items.DropItem(99, {2, 3, 0}));  // no row: the block leaves itself
    EXPECT_TRUE(DroppedCounts().empty());
}

} // namespace
