/*
 * Exercises adding, taking, swapping, selecting and clearing items in the player's slot lists. The
 * fixture wires the services to each other by pointer and gives the item table one stackable and
 * one unstackable item. Tests prepare slots by writing to the list directly, then call the service
 * and check both the slots and the number of announcements. Items that find no slot turn up as
 * pickup objects in the scene, where they are counted.
 */
#include <gtest/gtest.h>

#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "data/UserDataService.h"
#include "tests/data/DataFixture.h"

namespace {

using datatest::DataFixture;
using datatest::PickupsUnder;

constexpr int32_t kLog = 12;    // stackable
constexpr int32_t kSword = 100; // not stackable

class InventoryTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        items.itemConfigDIC[kLog] = ItemConfig{.ID = kLog, .Stacked = 1};
        items.itemConfigDIC[kSword] = ItemConfig{.ID = kSword, .ItemType = 1, .Stacked = 0};
        items.poolManager = MakeWorldPools();
        service.itemService = &items;
        service.gameService = &game;
        // Counts the announcements and ignores the value they carry, so a test can tell a silent
        // refusal from an announced one.
        service.SubOnItemListChange([this](const bool&) { ++published; }).AddTo(subs);
    }
    // Returns the list itself, not a copy. Writing through it goes past the service and therefore
    // leaves published alone.
    std::vector<ItemData>& Level() { return service.userData->itemDatas; }
    void Fill(std::vector<ItemData>& slots, int32_t id) {
        for (auto& s : slots) s = {id, 1};
    }
    // Searches the whole scene, so the number adds up over a test: pickups from an earlier call
    // are still included in a later one.
    size_t Pickups() { return PickupsUnder(E().scene.root()).size(); }

    ItemService items;
    GameService game;
    UserDataService service;
    // Declared after service, so it is destroyed first and the subscription ends while the service
    // still exists.
    engine::SubscriptionGroup subs;
    int published = 0;
};

// An existing stack wins over an earlier empty slot: with 2 logs in slot 3 and slot 0 free, adding
// 5 gives 7 in slot 3. Without a stack, the first empty slot is taken, here slot 1 because slot 0
// holds a sword.
TEST_F(InventoryTest, StackableItemsJoinTheirStackElseTakeTheFirstEmptySlot) {
    Level()[3] = {kLog, 2};
    EXPECT_TRUE(service.AddItem(kLog, 5));
    EXPECT_EQ(Level()[3], (ItemData{kLog, 7}));
    EXPECT_FALSE(Level()[0].HasData());
    Level()[3].SetDataEmpty();
    Level()[0] = {kSword, 1};
    EXPECT_TRUE(service.AddItem(kLog, 4));
    EXPECT_EQ(Level()[1], (ItemData{kLog, 4}));
    EXPECT_EQ(published, 2);
}

TEST_F(InventoryTest, WhatDoesNotFitLandsAtThePlayersFeet) {
    auto* playerManagerObject = engine::GameObject::Create("PlayerManager");
    // The child is moved away from the origin so that the position check below proves the pickups
    // use the player's place and not a default.
    engine::GameObject::Create("Player", playerManagerObject)->SetPosition({4, 2, 0});
    service.playerManager = playerManagerObject->AddComponent<PlayerManager>();

    Fill(Level(), kSword);
    // True here means the items were dealt with, not that they were stored: three logs become
    // three separate pickups, and with no slot changed nothing is announced.
    EXPECT_TRUE(service.AddItem(kLog, 3));  // stackable, full, not held
    EXPECT_EQ(published, 0);
    EXPECT_EQ(Pickups(), 3u);
    EXPECT_TRUE(service.AddItem(kLog, 0));  // nothing to put down
    EXPECT_EQ(Pickups(), 3u);

    Level()[5].SetDataEmpty();
    // A partial fit is split: one sword goes into slot 5 and two fall to the ground, which makes 3
    // logs + 2 swords = 5 pickups. The one changed slot leads to a single announcement.
    EXPECT_TRUE(service.AddItem(kSword, 3));  // one slot left for three swords
    EXPECT_EQ(Level()[5], (ItemData{kSword, 1}));
    EXPECT_EQ(published, 1);
    auto pickups = PickupsUnder(E().scene.root());
    ASSERT_EQ(pickups.size(), 5u);
    int swords = 0;
    for (auto* p : pickups) {
        swords += p->itemID == kSword;
        EXPECT_EQ(p->gameObject()->position(), (engine::Vec3{4, 2, 0}));
    }
    EXPECT_EQ(swords, 2);
}

// A false answer does not tell whether listeners were called: the unknown id stays silent, the
// sword with count 0 announces. Neither changes a slot.
TEST_F(InventoryTest, RefusedAdds) {
    EXPECT_FALSE(service.AddItem(777, 1));  // not in the item table
    EXPECT_EQ(published, 0);
    EXPECT_FALSE(service.AddItem(kSword, 0));  // announced, yet refused
    EXPECT_EQ(published, 1);
    for (auto& s : Level()) EXPECT_FALSE(s.HasData());
}

// Applied as plain arithmetic, adding -5 to the 3 logs would give -2 and taking -4 would give 7.
// The stack staying at 3 shows that both directions refuse a negative count.
TEST_F(InventoryTest, NegativeCountsAreRefusedAndZeroKeepsItsAnswer) {
    Level()[3] = {kLog, 3};
    EXPECT_FALSE(service.AddItem(kLog, -5));
    EXPECT_FALSE(service.AddItem(kSword, -2));
    service.SubItem(kLog, -4);
    EXPECT_EQ(Level()[3], (ItemData{kLog, 3}));
    EXPECT_EQ(published, 0) << "a refused change is not announced";
    for (size_t i = 0; i < Level().size(); ++i)
        if (i != 3) {
            EXPECT_FALSE(Level()[i].HasData()) << i;
        }
    // A count of 0 answers and announces as before.
    EXPECT_TRUE(service.AddItem(kLog, 0));
    EXPECT_FALSE(service.AddItem(kSword, 0));
    service.SubItem(kLog, 0);
    EXPECT_EQ(Level()[3], (ItemData{kLog, 3}));
    // One announcement for each of the three calls with count 0; the negative calls before them
    // added none.
    EXPECT_EQ(published, 3);
}

TEST_F(InventoryTest, SubItemTouchesOnlyTheFirstSlotHoldingTheItem) {
    struct Case {
        int32_t had, take;
        ItemData left;
    };
    // Taking 4 from 3 empties the slot and drops the remaining 1 instead of taking it from the 9
    // in slot 6. An exact 3 - 3 also resets the id to -1, so no slot is left holding an item with
    // count 0. Only 5 - 2 leaves a stack, of 3.
    const Case cases[] = {{3, 4, {-1, 0}}, {3, 3, {-1, 0}}, {5, 2, {kLog, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.had << " - " << c.take);
        Level()[2] = {kLog, c.had};
        Level()[6] = {kLog, 9};
        service.SubItem(kLog, c.take);
        EXPECT_EQ(Level()[2], c.left);
        EXPECT_EQ(Level()[6], (ItemData{kLog, 9}));
    }
    EXPECT_EQ(published, 3);
    Level()[4] = {kSword, 1};
    Level()[8] = {kSword, 1};
    // The overload taking an ItemData also searches by item, so the first sword, in slot 4, goes
    // and the one in slot 8 stays.
    service.SubItem(ItemData{kSword, 1}, 1);
    EXPECT_FALSE(Level()[4].HasData());
    EXPECT_TRUE(Level()[8].HasData());
    published = 0;
    service.SubItem(303, 1);  // not held
    // Since -1 is the id stored in empty slots, a plain search by id would find one and announce a
    // change that never happened.
    service.SubItem(-1, 1);   // empty slots hold nothing
    EXPECT_EQ(published, 0);
}

TEST_F(InventoryTest, SwapClearAndSelection) {
    Level()[0] = {kLog, 2};
    Level()[20] = {kSword, 1};
    // 0 and 20 are the two ends of the 21 slots, which makes 21 the first index out of range. A
    // swap does not announce itself, so published stays 0 even after the successful one.
    service.ReplaceItemData(0, 20);
    EXPECT_EQ(Level()[0], (ItemData{kSword, 1}));
    EXPECT_EQ(Level()[20], (ItemData{kLog, 2}));
    service.ReplaceItemData(0, 21);  // past the end: nothing happens
    EXPECT_EQ(Level()[0], (ItemData{kSword, 1}));
    EXPECT_EQ(published, 0);

    // The selection is clamped to 0..6: asking for 9 gives 6 and asking for -2 gives 0. The cases
    // run in sequence on one service, so each also replaces the previous selection.
    for (auto [asked, selected] : std::vector<std::pair<int, int>>{{9, 6}, {-2, 0}, {3, 3}, {6, 6}, {0, 0}}) {
        service.SetCurrentSelectItemID(asked);
        EXPECT_EQ(service.GetCurrentSelectID(), selected) << asked;
    }
    service.SetCurrentSelectItemID(0);
    // The selected number is a slot index, not an item id: index 0 yields the sword that the swap
    // put there.
    EXPECT_EQ(service.GetCurrentSelectItemData(), (ItemData{kSword, 1}));
}

TEST_F(InventoryTest, TheTwoModesKeepSeparateInventories) {
    game.isSandBox = true;
    // Comparing addresses proves that the call hands out the stored list itself, so a change made
    // through it reaches the record.
    EXPECT_EQ(&service.CurrentModeItemData(), &service.userData->sandBoxItemDatas);
    EXPECT_TRUE(service.AddItem(kLog, 2));
    EXPECT_EQ(service.userData->sandBoxItemDatas[0], (ItemData{kLog, 2}));
    for (auto& s : Level()) EXPECT_FALSE(s.HasData());
    Level()[1] = {kSword, 1};
    // The argument picks the list, not the current mode: false clears the level list even though
    // the sandbox mode is on.
    service.ClearItemData(false);  // the level list, whatever the mode
    EXPECT_FALSE(Level()[1].HasData());
    EXPECT_EQ(service.userData->sandBoxItemDatas[0], (ItemData{kLog, 2}));
    service.ClearItemData(true);
    EXPECT_FALSE(service.userData->sandBoxItemDatas[0].HasData());
    // Clearing empties the slots but keeps their number, which code addressing slots by index
    // depends on.
    EXPECT_EQ(service.userData->sandBoxItemDatas.size(), 21u);
}

} // namespace
