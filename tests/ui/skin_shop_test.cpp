// The skin shop: its cells and marks, the buttons that fit the previewed skin, buying with gold,
// unlocking with a video, wearing, the preview figure and the ways out of the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "ui/UI_GoldNotEnough.h"
#include "ui/UI_SkinItem.h"
#include "ui/UI_SkinMenu.h"
#include "ui/UI_Turntable.h"

namespace {

using Names = std::vector<std::string>;

// Drives the shop the way a player would and reads back what its window shows. Each test prepares
// the player data and price rows first, then calls OpenShop, since the other helpers go through
// the pointer it stores. Cells are looked up by skin number, which works because the cell at index
// i carries itemID i.
class SkinShop : public bwtest::MenuFixture {
  protected:
    UI_SkinMenu* OpenShop() {
        shop = Open<UI_SkinMenu>();
        Step(2);  // the preview figure arrives
        return shop;
    }
    // Names the shown buttons in a fixed order (wear, video, gold, wheel), so a test can compare
    // the whole list and also catch a button that should be hidden. A button under a hidden parent
    // counts as hidden.
    Names Buttons() const {
        Names out;
        auto shown = [](engine::Button* b) { return b && b->gameObject()->activeInHierarchy(); };
        if (shown(shop->selectSkinButton)) out.push_back("wear");
        if (shown(shop->adUnlockButton)) out.push_back("video");
        if (shown(shop->goldUnlockButton)) out.push_back("gold");
        if (shown(shop->toTurntableButton)) out.push_back("wheel");
        return out;
    }
    // at() throws for a skin with no cell, so a wrong number fails the test instead of reading
    // past the list.
    void Tap(int32_t skin) { Press(shop->skinItems.at(static_cast<size_t>(skin))->selectButton); }
    bool Locked(int32_t skin) const { return shop->skinItems.at(static_cast<size_t>(skin))->lockGroup->activeSelf(); }
    bool InUse(int32_t skin) const { return shop->skinItems.at(static_cast<size_t>(skin))->selectGroup->activeSelf(); }

    // Null until OpenShop runs. It is not cleared when the window closes, and some tests read the
    // closed shop through it.
    UI_SkinMenu* shop = nullptr;
};

TEST_F(SkinShop, OneCellPerSkinAndTheWornSkinPreviewedWithNoButton) {
    BootGame();
    data->hasSkins = {0, 2};
    data->currentSkin = 2;
    OpenShop();
    ASSERT_EQ(shop->skinItems.size(), skins->skinOrder.size());
    EXPECT_EQ(shop->currentSelectSkin, 2);
    for (size_t i = 0; i < shop->skinItems.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shop->skinItems[i]->itemID, static_cast<int32_t>(i));
        EXPECT_EQ(InUse(static_cast<int32_t>(i)), i == 2);
        // With skins 0 and 2 owned and 2 worn, cell 0 shows neither mark, cell 2 only the in-use
        // mark, and every other cell the lock.
        EXPECT_EQ(Locked(static_cast<int32_t>(i)), i != 0 && i != 2);
    }
    EXPECT_EQ(Buttons(), Names{});
    // The figure: template number skin + 1, two hundred times its size, drawn with the interface.
    engine::GameObject* figure = shop->currentSkinInstance.Get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->name(), SkinServices::SkinTemplateKey(3));
    EXPECT_EQ(figure->parent(), shop->skinView);
    EXPECT_FLOAT_EQ(figure->localScale().x, 200.0f);
    auto renderers = figure->GetComponentsInChildren<engine::SpriteRenderer>(true);
    // An empty list would let the layer check below pass without checking anything.
    ASSERT_FALSE(renderers.empty());
    for (auto* sr : renderers) EXPECT_EQ(sr->sortingLayerName(), "UI");
}

// The numbers in row are, in order, the skin, its gold price, the wheel flag and the video flag.
struct ButtonCase {
    const char* name;
    SkinConfigs row;    // the row of skin 3 for the case
    bool owned, worn;
    Names buttons;
};

TEST_F(SkinShop, TheButtonsFitThePreviewedSkin) {
    BootGame();
    // A reference, so assigning to it in the loop changes the row the skin service itself holds.
    SkinConfigs& row = skins->skinUnlockConfigsDIC[3];
    const ButtonCase cases[] = {
        {"owned", {3, 500, 0, 0}, true, false, {"wear"}},
        {"worn", {3, 500, 0, 0}, true, true, {}},
        {"gold price", {3, 300, 0, 0}, false, false, {"gold"}},
        {"wheel only", {3, 0, 1, 0}, false, false, {"wheel"}},
        {"video flag", {3, 0, 0, 1}, false, false, {"video"}},
        {"no way flagged: the video button regardless", {3, 0, 0, 0}, false, false, {"video"}},
        {"gold and wheel: none of the three", {3, 300, 1, 1}, false, false, {}},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.name);
        row = c.row;
        // Skin 0 stays owned in each case, so the worn skin is an owned one even when skin 3 is
        // locked.
        data->hasSkins = c.owned ? std::vector<int32_t>{0, 3} : std::vector<int32_t>{0};
        data->currentSkin = c.worn ? 3 : 0;
        OpenShop();
        Tap(3);
        EXPECT_EQ(shop->currentSelectSkin, 3);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_EQ(Locked(3), !c.owned);
        if (c.buttons == Names{"gold"}) {
            EXPECT_EQ(shop->goldUnlockText->text(), "300");
        }
        // The next case changes the row and the player data, so the shop is closed here and opened
        // afresh on them.
        ui->CloseWindows<UI_SkinMenu>();
        Step(2);
    }
}

TEST_F(SkinShop, TooLittleGoldOpensTheNotEnoughWindowAndSpendsNothing) {
    BootGame();
    skins->skinUnlockConfigsDIC[3] = {3, 300, 0, 0};
    data->gold = 250;
    OpenShop();
    Tap(3);
    Press(shop->goldUnlockButton, 5);
    EXPECT_TRUE(IsOpen(UI_GoldNotEnough::kClassName));
    EXPECT_EQ(data->gold, 250);
    EXPECT_FALSE(user->HasSkin(3));
    // The refused purchase leaves the offer standing behind the new window.
    EXPECT_EQ(Buttons(), Names{"gold"});
}

TEST_F(SkinShop, BuyingWithGoldThenWearingMovesTheMarkAndDressesThePlayerOnLeaving) {
    BootGame();
    const int32_t price = skins->GetSkinGoldUnlockCost(3);
    ASSERT_GT(price, 0);
    // The extra 40 tells paying the price apart from emptying the purse.
    data->gold = price + 40;
    OpenShop();
    EXPECT_EQ(shop->goldText->text(), std::to_string(price + 40));
    Tap(3);
    Press(shop->goldUnlockButton);
    EXPECT_EQ(data->gold, 40);
    EXPECT_EQ(shop->goldText->text(), "40") << "the gold follows the purse";
    EXPECT_TRUE(user->HasSkin(3));
    EXPECT_FALSE(Locked(3));
    EXPECT_EQ(Buttons(), Names{"wear"});
    EXPECT_TRUE(InUse(0)) << "bought is not yet worn";

    Press(shop->selectSkinButton);
    EXPECT_EQ(data->currentSkin, 3);
    EXPECT_TRUE(InUse(3));
    EXPECT_FALSE(InUse(0));
    EXPECT_EQ(Buttons(), Names{});

    // The player puts it on when the shop closes; back draws a new offer on the menu.
    menu->CloseSkinPopup();
    Press(shop->backButton, 4);
    EXPECT_FALSE(IsOpen(UI_SkinMenu::kClassName));
    // Skin 3 is number 4 here, the same skin + 1 numbering the template keys use.
    EXPECT_EQ(skins->currentUseSkinIndex, 4);
    EXPECT_EQ(shop->currentSkinInstance.Get(), nullptr) << "the preview is released";
    EXPECT_TRUE(menu->skinPopupGO->activeSelf());
}

TEST_F(SkinShop, AVideoUnlocksOnlyWhenWatchedAndReportsBothSteps) {
    BootGame();
    skins->skinUnlockConfigsDIC[4] = {4, 0, 0, 1};
    OpenShop();
    Tap(4);
    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    Press(shop->adUnlockButton, 3);
    EXPECT_FALSE(user->HasSkin(4));
    // A failed video reports the click but no unlock.
    EXPECT_EQ(Events(), Names{"AD_UnlockSkin_Click_4"});

    // Emptied so that the list checked below holds the second attempt alone.
    log.Clear();
    app->ads()->SetAnswer(AdStandInAnswer::Success);
    Press(shop->adUnlockButton, 3);
    EXPECT_TRUE(user->HasSkin(4));
    EXPECT_EQ(Events(), (Names{"AD_UnlockSkin_Click_4", "AD_UnlockSkin_4"}));
    EXPECT_EQ(Buttons(), Names{"wear"}) << "the unlock refreshes the same skin";
    EXPECT_FALSE(Locked(4));
}

TEST_F(SkinShop, TappingThePreviewedCellKeepsItsFigureAndALateFigureIsReleased) {
    BootGame();
    OpenShop();
    Tap(5);
    engine::GameObject* figure = shop->currentSkinInstance.Get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->name(), SkinServices::SkinTemplateKey(6));
    Tap(5);
    EXPECT_EQ(shop->currentSkinInstance.Get(), figure) << "the same cell again does nothing";

    // A tap and a close in the same frame: the figure asked for arrives after the shop closed.
    shop->skinItems[7]->SelectSelf();
    ui->CloseWindows<UI_SkinMenu>();
    Step(4);
    EXPECT_EQ(shop->currentSkinInstance.Get(), nullptr);
    // A late figure could hang under the view without being recorded as the current one, so the
    // view is checked too.
    EXPECT_TRUE(shop->skinView->children().empty()) << "no figure is left in the closed shop";
}

TEST_F(SkinShop, TheWheelButtonOpensTheWheelInsteadOfAnOffer) {
    BootGame();
    OpenShop();
    Tap(2);
    // This test uses the installed row of skin 2 and stops here if that skin is no longer offered
    // by the wheel alone.
    ASSERT_EQ(Buttons(), Names{"wheel"});
    // Closed beforehand so the last check means something: leaving by the back button shows this
    // popup again, leaving for the wheel must not.
    menu->CloseSkinPopup();
    Press(shop->toTurntableButton, 5);
    EXPECT_TRUE(IsOpen(UI_Turntable::kClassName));
    EXPECT_FALSE(IsOpen(UI_SkinMenu::kClassName));
    EXPECT_FALSE(menu->skinPopupGO->activeSelf());
}

}  // namespace
