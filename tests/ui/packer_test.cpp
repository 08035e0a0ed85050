// The backpack: which inventory entry each slot shows, drag and drop by the element under the
// finger, the recipe list, affordability by the first stack, crafting, unlocking, and the reports
// of its closings to the ad control.
#include <algorithm>

#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/AdServiceStandIn.h"
#include "ui/UI_CompositeItem.h"
#include "ui/UI_GoldNotEnough.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_PackerItem.h"
#include "ui/hud_fixture.h"

using engine::TouchPhase;
using engine::Vec2;

namespace {

// Open has to run first in each test, since packer is null until then. The tests change the
// inventory, the gold or the mode directly and then call UpdateItems where the open window has to
// follow.
class Packer : public bwtest::HudFixture {
  protected:
    // The workbench flag is set before the window opens because opening already fills the recipe
    // list: a test can read ShownIds right after Open, without calling UpdateItems.
    void Open(bool sandBox = false, bool workbench = false) {
        StartGame(sandBox);
        launcher().GetManager<PlayerManager>()->playerInWorkbench = workbench;
        packer = OpenPacker();
        ASSERT_NE(packer, nullptr);
    }
    // All three phases carry finger id 0, so they form one gesture. The Step after the release
    // runs a frame before the caller compares the inventory.
    void Drag(Vec2 from, Vec2 to) {
        Touch(0, TouchPhase::Began, from);
        Touch(0, TouchPhase::Moved, to);
        Touch(0, TouchPhase::Ended, to);
        Step();
    }
    // Returned by value, so a test holds a snapshot that later drags or crafts do not change. Call
    // it again after an action.
    std::vector<ItemData> Inventory() { return data->CurrentModeItemData(); }
    // The id must exist in the recipe table. The result refers to the service's own entry and not
    // to a copy, so it holds only while that vector is not rebuilt.
    const ItemCompositeConfig& Recipe(int id) {
        auto& all = launcher().GetService<ItemService>()->itemCompositesConfigs;
        auto it =
            std::find_if(all.begin(), all.end(), [id](const ItemCompositeConfig& r) { return r.ID == id; });
        EXPECT_NE(it, all.end()) << "recipe " << id;
        return *it;
    }
    // The craft row showing a recipe now.
    UI_CompositeItem* Row(int id) {
        // Inactive rows are passed over even if their compositeConfig still carries the id. The
        // result is null when the recipe is not listed. Look the row up again after a refresh, as
        // a recipe need not stay in the same row.
        for (UI_CompositeItem* r : packer->compositeItems)
            if (r->gameObject()->activeSelf() && r->compositeConfig.ID == id) return r;
        return nullptr;
    }
    // The ids come in the order of compositeItems, so comparing them with a list built from the
    // table checks the order of the rows as well as the selection.
    std::vector<int> ShownIds() {
        std::vector<int> ids;
        for (UI_CompositeItem* r : packer->compositeItems)
            if (r->gameObject()->activeSelf()) ids.push_back(r->compositeConfig.ID);
        return ids;
    }
    UI_Packer* packer = nullptr;
};

TEST_F(Packer, TheGridShowsEntriesSevenToTwentyAndTheRowEntriesZeroToSix) {
    Open();
    // 21 entries are the 7 of the row plus the 14 of the grid, so each entry has exactly one slot
    // in this window.
    ASSERT_EQ(data->CurrentModeItemData().size(), 21u);
    std::vector<ItemData> inv(21);
    for (int i = 0; i < 21; ++i)
        inv[static_cast<size_t>(i)] = {12, i + 1}; // count = entry + 1
    SetInventory(inv);
    packer->UpdateItems();
    ASSERT_EQ(packer->packerItems.size(), 14u);
    ASSERT_EQ(packer->itemList.size(), 7u);
    // Grid slot k shows entry k + 7, whose count is k + 8: slot 0 shows entry 7 with count 8, and
    // slot 13 shows entry 20 with count 21.
    for (int k = 0; k < 14; ++k)
        EXPECT_EQ(packer->packerItems[static_cast<size_t>(k)]->itemData.count, k + 8) << "slot " << k;
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(packer->itemList[static_cast<size_t>(i)]->itemData.count, i + 1) << "row " << i;
    // SlotIndexOf answers with the inventory entry and not with the place in the grid: 13 + 7 =
    // 20. The row needs no offset, and an object that is no slot gives -1.
    EXPECT_EQ(packer->SlotIndexOf(packer->packerItems[13]->gameObject()), 20);
    EXPECT_EQ(packer->SlotIndexOf(packer->itemList[6]->gameObject()), 6);
    EXPECT_EQ(packer->SlotIndexOf(packer->gameObject()), -1);
}

TEST_F(Packer, DraggingSwapsByTheSlotUnderTheFingerAndAnywhereElseChangesNothing) {
    Open();
    const ItemData log{12, 5}, sword{100, 1};
    // Names are those of the elements, while a and b are inventory entries: PackerItem_0 is entry
    // 7 and PackerItem_13 is entry 20. With -1 the inventory must come out exactly as it went in.
    struct Case {
        const char* what;
        std::string from, to;
        int a, b; // entries swapped, or -1
    } cases[] = {
        {"backpack to hotbar row", "PackerItem_0", "ItemListItem_3", 7, 3},
        {"hotbar row to backpack", "ItemListItem_0", "PackerItem_13", 0, 20},
        {"onto the HUD's place of a hotbar slot", "PackerItem_0", "", 7, 1},
        {"onto the panel, off every slot", "PackerItem_0", "bagTitle", -1, -1},
        {"onto the same slot", "PackerItem_0", "PackerItem_0", -1, -1},
        {"from an empty slot", "PackerItem_5", "ItemListItem_0", -1, -1},
    };
    // Each case starts from the same inventory, the sword in entry 0 and the log in entry 7, so a
    // swap made by one case cannot reach the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ItemData> inv(21);
        inv[0] = sword;
        inv[7] = log;
        SetInventory(inv);
        packer->UpdateItems();
        Step();
        // Cleared after the refresh and its frame, so that only events raised by the drag are
        // counted.
        count.clear();
        // A case that names no target drops at the screen position of the HUD's own
        // ItemListItem_1, which must act as entry 1 even though the backpack window is open.
        Vec2 to = c.to.empty() ? At(hud, "ItemListItem_1") : At(packer, c.to);
        Drag(At(packer, c.from), to);
        // The whole inventory is compared, so a drop that also disturbs a third entry fails. In
        // the first case the log moves to entry 3 and entry 7 becomes empty.
        std::vector<ItemData> want = inv;
        if (c.a >= 0) std::swap(want[static_cast<size_t>(c.a)], want[static_cast<size_t>(c.b)]);
        EXPECT_EQ(Inventory(), want);
        EXPECT_FALSE(packer->isTouchItemDown);
        // A drop on the same slot still raises CheckPlayerWeapon although nothing moves. A release
        // off every slot, or a drag begun on an empty slot, raises none.
        bool dropped = c.a >= 0 || c.from == c.to;
        EXPECT_EQ(count[eGlobalEvent::CheckPlayerWeapon] > 0, dropped);
    }
}

TEST_F(Packer, OnlyTheFirstStackOfTheIngredientPaysForACraft) {
    Open();
    const ItemCompositeConfig& sword = Recipe(2); // 3 planks make a wooden sword, by hand
    ASSERT_EQ(sword.NeedCount, 3);
    const int planks = sword.NeedItemID;
    // The label is the whole number of crafts the first stack pays for: 7 / 3 gives x2 and 3 / 3
    // gives x1. In the third case there are 7 planks in all, but the first stack has only 2, so
    // the recipe cannot be made.
    struct Case {
        std::vector<ItemData> inv;
        bool craftable;
        std::string label;
    } cases[] = {
        {{{planks, 7}}, true, "x2"},
        {{{planks, 3}}, true, "x1"},
        {{{planks, 2}, {12, 1}, {planks, 5}}, false, ""},
        {{{12, 9}}, false, ""},
    };
    for (const Case& c : cases) {
        // The inventory size is added because the two refused cases share a label: their traces
        // end in 3 and 1.
        SCOPED_TRACE(c.label + std::to_string(c.inv.size()));
        SetInventory(c.inv);
        packer->UpdateItems();
        UI_CompositeItem* row = Row(2);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->clickButton->interactable(), c.craftable);
        EXPECT_EQ(row->resultCountText->text(), c.label);
    }

    SetInventory({{planks, 7}});
    packer->UpdateItems();
    // One craft takes 3 of the 7 planks and leaves 4 in entry 0, while the sword lands in entry 1.
    // UpdateItems is not called afterwards, so the click itself has to refresh the row to x1.
    Row(2)->clickButton->Click();
    std::vector<ItemData> inv = Inventory();
    EXPECT_EQ(inv[0], (ItemData{planks, 4}));
    EXPECT_EQ(inv[1], (ItemData{sword.ResultID, 1}));
    EXPECT_EQ(Row(2)->resultCountText->text(), "x1") << "the list follows the inventory";
}

TEST_F(Packer, AwayFromAWorkbenchOnlyHandRecipesAndInLevelsNoSandboxOnes) {
    // The explicit reference return type avoids copying the table. The service is asked when all()
    // is called, which is after Open has started the game.
    const auto& all = [&]() -> const std::vector<ItemCompositeConfig>& {
        return launcher().GetService<ItemService>()->itemCompositesConfigs;
    };
    Open(false, false);
    // The three lists nest: hand recipes for levels, then all recipes allowed in levels, then the
    // whole table. A LimitLevel other than 0 keeps a recipe out of levels.
    std::vector<int> hand, levelAtBench, everything;
    for (const ItemCompositeConfig& r : all()) {
        if (r.Manual == 1 && r.LimitLevel == 0) hand.push_back(r.ID);
        if (r.LimitLevel == 0) levelAtBench.push_back(r.ID);
        everything.push_back(r.ID);
    }
    // Without a recipe limited to the sandbox, the last two lists would be equal and the final
    // check would prove nothing about the mode.
    ASSERT_LT(levelAtBench.size(), everything.size()) << "the table has sandbox-only recipes";
    EXPECT_EQ(ShownIds(), hand);
    // The flags are switched while the window stays open, so UpdateItems has to read them afresh.
    // The sandbox check keeps the workbench flag on, which is why the whole table is expected.
    launcher().GetManager<PlayerManager>()->playerInWorkbench = true;
    packer->UpdateItems();
    EXPECT_EQ(ShownIds(), levelAtBench);
    game->isSandBox = true;
    packer->UpdateItems();
    EXPECT_EQ(ShownIds(), everything);
}

TEST_F(Packer, LockedRecipesOfferTheirUnlocksAndGoldWithoutGoldOnlyOpensTheNotice) {
    Open(false, true);
    const ItemCompositeConfig& gem = Recipe(19); // 400 gold or a video
    ASSERT_EQ(gem.ADSUnlock, 1);
    SetInventory({{gem.NeedItemID, 9}});
    // One gold short of the price, the closest amount that must still be refused. The refusal may
    // neither take gold nor record an unlock.
    data->userData->gold = gem.GoldUnlockCost - 1;
    packer->UpdateItems();
    UI_CompositeItem* row = Row(19);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->adsUnlockButton->gameObject()->activeSelf());
    EXPECT_TRUE(row->goldUnlockButton->gameObject()->activeSelf());
    EXPECT_EQ(row->goldUnlockText->text(), "x" + std::to_string(gem.GoldUnlockCost));
    EXPECT_FALSE(row->clickButton->interactable()) << "locked, though the ingredient is there";

    row->goldUnlockButton->Click();
    for (int i = 0; i < 5; ++i)
        Step();
    auto* notice = ui->GetWindows<UI_GoldNotEnough>();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isOpening);
    EXPECT_EQ(data->userData->gold, gem.GoldUnlockCost - 1);
    EXPECT_TRUE(data->userData->UnlockBlocks.empty());
    StepSeconds(3.1f);
    EXPECT_FALSE(notice->isOpening) << "the notice closes itself";

    // This brings the gold to exactly the price, which is enough and leaves 0. The row must then
    // drop both unlock buttons and become craftable without a call to UpdateItems; 9 ingredients
    // pay for three crafts.
    data->AddOnSubGold(1);
    row->goldUnlockButton->Click();
    EXPECT_EQ(data->userData->gold, 0);
    EXPECT_EQ(data->userData->UnlockBlocks, std::vector<int32_t>{19});
    EXPECT_FALSE(row->goldUnlockButton->gameObject()->activeSelf());
    EXPECT_FALSE(row->adsUnlockButton->gameObject()->activeSelf());
    EXPECT_TRUE(row->clickButton->interactable());
    EXPECT_EQ(row->resultCountText->text(), "x3");
}

TEST_F(Packer, TheGoldNoticeClosesThreeSecondsAfterItsLastOpening) {
    Open();
    ui->OpenWindows("UI_GoldNotEnough");
    for (int i = 0; i < 5; ++i)
        Step();
    auto* notice = ui->GetWindows<UI_GoldNotEnough>();
    ASSERT_NE(notice, nullptr);
    StepSeconds(2);
    ui->OpenWindows("UI_GoldNotEnough"); // again, before it closed: the 3 seconds start over
    // Now 4 seconds have passed since the first opening but only 2 since the second. Were the
    // timer not restarted, the notice would already be closed; the next 1.1 seconds take it to
    // 3.1.
    StepSeconds(2);
    EXPECT_TRUE(notice->isOpening);
    StepSeconds(1.1f);
    EXPECT_FALSE(notice->isOpening);
}

TEST_F(Packer, AVideoUnlocksOnlyWhenWatched) {
    Open(false, true);
    const ItemCompositeConfig& apple = Recipe(36); // video only
    ASSERT_EQ(apple.ADSUnlock, 1);
    packer->UpdateItems();
    // The answer is chosen before the click. After the failure the unlock button must still be
    // there, because the second attempt presses it again.
    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    Row(36)->adsUnlockButton->Click();
    for (int i = 0; i < 5; ++i)
        Step(); // the stand-in answers a frame later
    EXPECT_TRUE(data->userData->UnlockBlocks.empty()) << "an unfinished video unlocks nothing";
    EXPECT_TRUE(Row(36)->adsUnlockButton->gameObject()->activeSelf());
    app->ads()->SetAnswer(AdStandInAnswer::Success);
    Row(36)->adsUnlockButton->Click();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(data->userData->UnlockBlocks, std::vector<int32_t>{36});
    EXPECT_FALSE(Row(36)->adsUnlockButton->gameObject()->activeSelf());
}

TEST_F(Packer, EveryClosingIsReportedAndOnlyTheFirstAsTheStart) {
    Open();
    bms->bmsConfig.nativeAd = 1;
    // The three values are set after opening and before the first closing, so the count starts
    // from a known 0 and the limit of 100 is far from the two closings counted here.
    bms->bmsConfig.nativeAd_dclickAd = 100; // counts without reaching an advertisement
    bms->closePackerCount = 0;
    packer->CloseSelf();
    EXPECT_EQ(bms->closePackerCount, 0) << "the first closing is the start: not counted";
    // Opened again through the HUD, the window is the same object, so packer stays valid and its
    // next closing is the first one counted.
    hud->OpenUIPack();
    Step();
    ASSERT_TRUE(packer->isOpening);
    packer->CloseSelf();
    EXPECT_EQ(bms->closePackerCount, 1);
    // Ending the game closes the window again although it is closed, and that is reported too.
    game->GameFinished(false);
    EXPECT_EQ(bms->closePackerCount, 2);
    EXPECT_FALSE(packer->isOpening);
}

TEST_F(Packer, GiftButtonsOnlyInSandboxWhileTheGiftIsAvailable) {
    Open(true);
    EXPECT_TRUE(packer->gift_0_Button->gameObject()->activeSelf());
    EXPECT_TRUE(packer->gift_1_Button->gameObject()->activeSelf());
    data->SetGiftState(0, false);
    // The state is changed in the data first, and the event then makes the open window read it.
    // Only gift 0 was taken, so button 1 has to stay.
    GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::UI_Packer_UpdateGiftButtonState);
    EXPECT_FALSE(packer->gift_0_Button->gameObject()->activeSelf());
    EXPECT_TRUE(packer->gift_1_Button->gameObject()->activeSelf());
    // Gift 1 is still available here, so leaving the sandbox mode is the only reason for its
    // button to disappear.
    game->isSandBox = false;
    packer->UpdateGiftButtonState();
    EXPECT_FALSE(packer->gift_1_Button->gameObject()->activeSelf());
}

} // namespace
