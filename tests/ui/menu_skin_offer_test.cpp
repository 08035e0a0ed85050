// The main menu's skin offer popup and the rest of what the menu shows while it is open: the gold,
// the debug button and the dragon fly-pasts.
#include <gtest/gtest.h>

#include <algorithm>

#include "MenuFixture.h"
#include "RecordingRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "ui/UIFigureView.h"
#include "world/BackGroupManager.h"

namespace {

using bwtest::MenuFixture;

// Every skin of the table but these.
std::vector<int32_t> AllSkinsBut(const SkinServices& s, std::vector<int32_t> missing) {
    // The result follows skinOrder; an id in missing that the table does not have changes nothing,
    // and an empty missing gives every skin.
    std::vector<int32_t> owned;
    for (int32_t id : s.skinOrder)
        if (std::find(missing.begin(), missing.end(), id) == missing.end()) owned.push_back(id);
    return owned;
}

// A null button counts as hidden. Only the button's own active flag is read, so a hidden parent
// does not make this false.
bool Shown(engine::Button* b) { return b && b->gameObject()->activeSelf(); }

// One row: the skins the player lacks and what must then be visible. Rows with a popup lack
// exactly one skin, which leaves the random choice a single outcome; {1} with true, false, true,
// false means skin 1 is offered for gold only.
struct OfferCase {
    const char* name;
    std::vector<int32_t> missing;  // skins the player lacks
    bool popup, video, gold, wheel;
};

TEST_F(MenuFixture, TheOfferShowsExactlyTheWaysItsSkinCanBeUnlocked) {
    BootGame();
    // A reference into the live table, so writing to knight changes what the menu reads. The copy
    // below is what restores it.
    SkinConfigs& knight = skins->skinUnlockConfigsDIC[3];
    const SkinConfigs plainKnight = knight;
    const OfferCase cases[] = {
        {"every skin but the first owned", {0}, false, false, false, false},
        {"every skin owned", {}, false, false, false, false},
        {"gold skin", {1}, true, false, true, false},
        {"wheel skin", {2}, true, false, false, true},
        {"video skin", {4}, true, true, false, false},
        {"a skin no way unlocks", {3}, true, false, false, false},
        {"a skin every way unlocks", {3}, true, true, true, true},
    };
    for (const OfferCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Restored first in every round, so that an override for one row does not reach the next.
        knight = plainKnight;
        // Zeros after the id leave the skin with no way to unlock it, yet it is still offered;
        // 450, 1, 1 in the next line switches on all three ways.
        if (std::string(c.name) == "a skin no way unlocks") knight = {3, 0, 0, 0};
        if (std::string(c.name) == "a skin every way unlocks") knight = {3, 450, 1, 1};
        data->hasSkins = AllSkinsBut(*skins, c.missing);
        menu->OpenSkinPopup();
        Step(3);
        // Lacking only skin 0 counts as having nothing to offer, the same as owning every skin.
        EXPECT_EQ(menu->skinPopupGO->activeSelf(), c.popup);
        // Rows without a popup end here; one of them has an empty missing, so missing[0] below
        // would be out of range.
        if (!c.popup) {
            EXPECT_EQ(menu->currentSkinInstance.Get(), nullptr);
            continue;
        }
        EXPECT_EQ(menu->currentRandomSkinID, c.missing[0]);
        EXPECT_FALSE(Shown(menu->selectSkinButton));
        EXPECT_EQ(Shown(menu->adsUnlockSkinButton), c.video);
        EXPECT_EQ(Shown(menu->goldUnLockButton), c.gold);
        EXPECT_EQ(Shown(menu->toTurntableGetSkinButton), c.wheel);
        if (c.gold) EXPECT_EQ(menu->goldUnlockCostText->text(), std::to_string(skins->GetSkinGoldUnlockCost(c.missing[0])));
    }
}

TEST_F(MenuFixture, TheOfferedFigureStandsInThePopupAndNeverOutlivesTheMenu) {
    BootGame();
    // Nothing asks for an offer here: opening the menu at boot has already brought this figure.
    engine::GameObject* figure = menu->currentSkinInstance.Get();
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->parent(), menu->skinViewRoot);
    EXPECT_EQ(figure->localScale().x, 160);
    EXPECT_EQ(figure->localScale().y, 160);
    EXPECT_EQ(figure->localPosition().x, 0);
    auto renderers = figure->GetComponentsInChildren<engine::SpriteRenderer>(true);
    ASSERT_FALSE(renderers.empty());
    for (auto* sr : renderers) EXPECT_EQ(sr->sortingLayerName(), "UI");

    // Drawn by the interface inside the figure's area, not by the world.
    bwtest::RecordingRenderer r(1280, 720);
    for (auto* sr : renderers)
        if (!sr->sprite().empty()) r.AddSprite(sr->sprite(), 16, 16);
    engine::UiModule::Get()->Draw(r);
    auto* view = menu->skinViewRoot->GetComponent<UIFigureView>();
    ASSERT_NE(view, nullptr);
    // Needed beside the loop below, which skips calls whose name does not begin with skin and
    // would pass if nothing had been drawn.
    EXPECT_GE(view->lastDrawn(), 6);
    engine::Rect area = menu->skinViewRoot->GetComponent<engine::RectTransform>()->GetScreenRect();
    for (auto& call : r.calls)
        if (call.what.rfind("skin", 0) == 0) EXPECT_TRUE(area.Contains(call.dst.Center())) << call.what;

    // Two offers in a row keep one figure: the one of the second.
    menu->OpenSkinPopup();
    // No frame runs between the two calls, so the second offer is made before the first has had a
    // frame to settle.
    menu->OpenSkinPopup();
    Step(4);
    EXPECT_EQ(menu->skinViewRoot->childCount(), 1u);

    // A figure still on its way when the menu closes is dropped when it arrives.
    menu->OpenSkinPopup();
    ui->CloseWindows("UI_Menu");
    Step(4);
    EXPECT_EQ(menu->skinViewRoot->childCount(), 0u);
    EXPECT_EQ(menu->currentSkinInstance.Get(), nullptr);
    EXPECT_FALSE(menu->skinPopupGO->activeSelf());
}

TEST_F(MenuFixture, UnlockingKeepsTheOfferOpenWithItsWearButtonAndWearingHidesIt) {
    BootGame();
    struct Case {
        const char* name;
        int32_t skin;
        int32_t gold;
        std::vector<std::string> events;
    };
    for (const Case& c : {Case{"video", 4, 0, {"AD_UnlockSkin_Click_4", "AD_UnlockSkin_4"}}, Case{"gold", 5, 400, {}}}) {
        SCOPED_TRACE(c.name);
        data->hasSkins = AllSkinsBut(*skins, {c.skin});
        // Wearing skin 0 first makes the change to c.skin visible after the press on the wear
        // button.
        data->currentSkin = 0;
        data->gold = c.gold;
        menu->OpenSkinPopup();
        Step(3);
        // Whatever the offer itself logged is dropped, so Events() holds only what the unlocking
        // press caused: two events for the video, none for gold.
        log.Clear();
        Press(std::string(c.name) == "video" ? menu->adsUnlockSkinButton : menu->goldUnLockButton, 3);
        EXPECT_TRUE(user->HasSkin(c.skin));
        EXPECT_EQ(Events(), c.events);
        EXPECT_TRUE(menu->skinPopupGO->activeSelf());
        EXPECT_TRUE(Shown(menu->selectSkinButton));
        EXPECT_FALSE(Shown(menu->adsUnlockSkinButton) || Shown(menu->goldUnLockButton) || Shown(menu->toTurntableGetSkinButton));
        if (c.gold) {
            // 400 less the price of 350 leaves 50, in the data and on the menu alike. The video
            // case starts with no gold and skips this.
            EXPECT_EQ(data->gold, c.gold - 350);
            EXPECT_EQ(menu->goldText->text(), std::to_string(c.gold - 350));
        }
        Press(menu->selectSkinButton);
        EXPECT_EQ(data->currentSkin, c.skin);
        EXPECT_FALSE(Shown(menu->selectSkinButton));
    }
}

TEST_F(MenuFixture, TooLittleGoldChangesNothingAndSaysSo) {
    BootGame();
    data->hasSkins = AllSkinsBut(*skins, {3});
    data->gold = 499;
    menu->OpenSkinPopup();
    Step(3);
    // The click itself is accepted: the button stays usable when the gold is short, and the
    // refusal is the window that opens.
    ASSERT_TRUE(menu->goldUnLockButton->Click());
    EXPECT_TRUE(ui->IsLoading("UI_GoldNotEnough") || IsOpen("UI_GoldNotEnough"));
    EXPECT_EQ(data->gold, 499);
    EXPECT_FALSE(user->HasSkin(3));
    EXPECT_TRUE(Shown(menu->goldUnLockButton));
}

TEST_F(MenuFixture, AFailedUnlockVideoUnlocksNothing) {
    BootGame();
    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    data->hasSkins = AllSkinsBut(*skins, {7});
    menu->OpenSkinPopup();
    Step(3);
    Press(menu->adsUnlockSkinButton, 3);
    EXPECT_FALSE(user->HasSkin(7));
    EXPECT_TRUE(Shown(menu->adsUnlockSkinButton));
    // Only the click is logged. AD_UnlockSkin_7 would belong to a video that was watched with
    // success, as with skin 4 above.
    EXPECT_EQ(Events(), (std::vector<std::string>{"AD_UnlockSkin_Click_7"}));
}

TEST_F(MenuFixture, TheGoldFollowsEveryChangeWhileTheMenuIsOpen) {
    BootGame();
    EXPECT_EQ(menu->goldText->text(), "0");
    user->AddOnSubGold(75);
    // No frame is stepped after the change, so the text has to be updated within the call itself.
    EXPECT_EQ(menu->goldText->text(), "75");
    // Also under another window, as a wheel payout would be.
    ui->OpenWindows("UI_SelectModeMenu");
    Step(3);
    user->AddOnSubGold(-5);
    EXPECT_EQ(menu->goldText->text(), "70");
}

TEST_F(MenuFixture, TheDebugButtonShowsOnlyWhenTheRemoteConfigurationAsks) {
    BootGame();
    EXPECT_FALSE(menu->debugButton->gameObject()->activeSelf());
    // 2 shows that not every nonzero value counts, and 0 after 1 shows that the button is hidden
    // again.
    for (int debug : {2, 1, 0}) {
        bms->bmsConfig.Debug = debug;
        // Each value is checked after the menu is opened again, not while it simply stays open.
        ui->OpenWindows("UI_Menu");
        EXPECT_EQ(menu->debugButton->gameObject()->activeSelf(), debug == 1) << debug;
    }
}

TEST_F(MenuFixture, TheDragonFliesFiveSecondsAfterOpeningThenEveryFifteenUntilTheMenuCloses) {
    BootGame();
    auto* bg = launcher().GetManager<BackGroupManager>();
    // Seconds (from the opening at start-up) at which a fly-past begins.
    std::vector<int> starts;
    bool was = bg->DragonFlying();
    // 400 rounds of six frames are 40 seconds at sixty frames a second, long enough for the starts
    // expected at 5 and 20.
    for (int tenth = 1; tenth <= 400; ++tenth) {
        Step(6);
        // Counts only the change from not flying to flying, so one fly-past is entered once. The
        // division drops the tenths: a start seen at tenth 53 is stored as 5.
        if (bg->DragonFlying() && !was) starts.push_back(tenth / 10);
        was = bg->DragonFlying();
    }
    ASSERT_GE(starts.size(), 2u);
    EXPECT_EQ(starts[0], 5);
    EXPECT_EQ(starts[1], 20);

    ui->CloseWindows("UI_Menu");
    StepSeconds(10);  // the fly-past under way ends
    ASSERT_FALSE(bg->DragonFlying());
    // Forty seconds cover more than two of the fifteen-second intervals, so a timer still running
    // would show itself.
    for (int s = 0; s < 40; ++s) {
        StepSeconds(1);
        ASSERT_FALSE(bg->DragonFlying()) << "the timers stop with the menu";
    }
}

}  // namespace
