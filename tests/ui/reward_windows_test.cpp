// The windows that hand out items for videos (level treasure, starting kit, gifts), the tester's debug
// window, the help page with its tutorial start, and the ownership notice with its cipher.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "core/GameSettings.h"
#include "data/UserData.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/util/Crypto.h"
#include "engine/util/Json.h"
#include "ui/SEncryption.h"
#include "ui/UI_DebugMenu.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_GiftMenu.h"
#include "ui/UI_HelpMenu.h"
#include "ui/UI_LevelTreasureMenu.h"
#include "ui/UI_Ownership.h"
#include "ui/UI_Packer.h"
#include "ui/UI_SandBoxTreasureMenu.h"
#include "ui/UI_SelectModeMenu.h"
#include "ui/UI_TurntableItem.h"

namespace {

using bwtest::MenuFixture;

// Opens the windows by their buttons in a running game and checks the live user data, the stored
// record and the widgets after each step. The video's answer is set on the ad service before a
// button is pressed, and it stays in force until it is set again. Count reads an inventory in
// memory, while Stored reads back what was saved, so a test can tell a change that was written
// from one that was not. Tests that enter a level or world lay a floor under the start point first
// in most cases, then start it through the menu.
struct Rewards : MenuFixture {
    int Count(const std::vector<ItemData>& items, int id) const {
        int n = 0;
        for (const ItemData& d : items)
            if (d.id == id) n += d.count;
        return n;
    }
    // Parses the saved record afresh on each call. A missing or unreadable record gives a default
    // UserData, so a value equal to the default does not by itself prove that something was saved.
    UserData Stored() const {
        auto j = engine::TryParseJson(engine::PlayerPrefs::Store().GetString("UserDatas"), "record");
        return j ? UserData::FromJson(*j) : UserData{};
    }
    // The level is written straight into the live data before the click, since the start button
    // enters whatever level is current. A failed ASSERT leaves this helper only, not the test that
    // called it.
    void StartLevel(int level) {
        data->level = level;
        menu->startButton->Click();
        Step(3);
        ASSERT_TRUE(game->IsProcessing());
    }
    // Takes the player's way through the backpack window. Type 0 presses the first gift button and
    // any other value the second, so the caller checks giftType where it matters.
    UI_GiftMenu* OpenGift(int type) {
        auto* packer = Open<UI_Packer>();
        Press(type == 0 ? packer->gift_0_Button : packer->gift_1_Button);
        return WaitOpen<UI_GiftMenu>();
    }
    // A null component counts as not shown, and so does an active object under an inactive parent.
    static bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
};

TEST_F(Rewards, LevelTreasureIsClaimedOnceShowingOneViewPerPair) {
    BootGame();
    FloorUnderStartPoint();
    // The treasure is written as id_count pairs: 3 of item 300 and 1 of item 100, hence two
    // visible views below.
    StartLevel(1); // "300_3,100_1"
    auto* hud = ui->GetWindows<UI_GameProcessing>();
    ASSERT_TRUE(hud && Shown(hud->levelTreasureButton));
    Press(hud->levelTreasureButton);
    auto* w = WaitOpen<UI_LevelTreasureMenu>();
    // The window has more views than this level has pairs. The third must exist for the check that
    // spare views are hidden.
    ASSERT_GE(w->items.size(), 3u);
    EXPECT_TRUE(Shown(w->items[0]));
    EXPECT_TRUE(Shown(w->items[1]));
    EXPECT_FALSE(Shown(w->items[2]));
    EXPECT_EQ(w->items[0]->countText.Get()->text(), "x3");
    EXPECT_EQ(w->items[1]->countText.Get()->text(), "") << "a count of 1 shows no count";

    // The failure comes first, while the inventory still holds none of the items, so a wrong grant
    // would show as a count other than 0.
    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    Press(w->watchADButton);
    EXPECT_TRUE(w->isOpening) << "a failed video leaves the window open";
    EXPECT_EQ(Count(data->itemDatas, 300), 0);

    app->ads()->SetAnswer(AdStandInAnswer::Success);
    Press(w->watchADButton);
    EXPECT_FALSE(w->isOpening);
    EXPECT_EQ(Count(data->itemDatas, 300), 3);
    EXPECT_EQ(Count(data->itemDatas, 100), 1);
    EXPECT_TRUE(user->GetLevelTreasureState(1));
    EXPECT_TRUE(Stored().levelTreasureState == data->levelTreasureState) << "claimed and saved";
    EXPECT_FALSE(hud->isInLevelTreasure) << "the HUD's countdown was restarted";
    EXPECT_FALSE(Shown(hud->levelTreasureButton)) << "a taken treasure is not offered again";

    // A second answer of the video (or a second opening) grants nothing more.
    ui->OpenWindows<UI_LevelTreasureMenu>();
    Step();
    // Calls the grant directly, as a late answer would. Level 1 is already marked as taken, so the
    // count stays at 3 and does not become 6.
    w->GetReward();
    EXPECT_EQ(Count(data->itemDatas, 300), 3);
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, "此字段UI没有在字典中存在"));
}

TEST_F(Rewards, LevelTreasureClosesOutsideAGameAndWithoutGrantWhenTheLevelIsLost) {
    BootGame();
    ui->OpenWindows<UI_LevelTreasureMenu>();
    Step(5);
    EXPECT_FALSE(IsOpen("UI_LevelTreasureMenu")) << "opened from the menu it closes at once";
    EXPECT_FALSE(log.ContainsFragment(engine::LogLevel::Error, "此字段UI没有在字典中存在"));

    FloorUnderStartPoint();
    StartLevel(2); // "301_4,14_8"
    auto* w = Open<UI_LevelTreasureMenu>();
    // The argument false means the level was lost. The window has to close on its own, without a
    // button being pressed.
    game->GameFinished(false);
    Step();
    EXPECT_FALSE(w->isOpening);
    w->GetReward(); // the video paying after the loss
    EXPECT_EQ(Count(data->itemDatas, 301), 0);
    // The level is not marked as taken either, so the lost attempt does not use up its treasure.
    EXPECT_FALSE(user->GetLevelTreasureState(2));
}

TEST_F(Rewards, StartingKitComesOnlyFromTheModeChoiceAndStartsAWorldWithTheChosenItem) {
    BootGame();
    // One row per way out of the window: video picks the continue button, otherwise back is
    // pressed. In the last row the answer is Success although no item may be granted, which shows
    // that back does not pay out.
    struct Case {
        const char* name;
        bool video;
        AdStandInAnswer answer;
        bool started, granted;
    };
    const Case cases[] = {
        {"with the item", true, AdStandInAnswer::Success, true, true},
        {"video failed", true, AdStandInAnswer::Fail, false, false},
        {"without", false, AdStandInAnswer::Success, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A round that started a world leaves it running, and the next one has to begin at the
        // menu.
        if (game->IsProcessing()) {
            game->GameNotStarted();
            Step(2);
        }
        // Each round starts with no saved world, empty sandbox slots and the first gift used up.
        // An item or an available gift found afterwards can then only come from this round.
        maps->DeleteMapData();
        data->sandBoxItemDatas.assign(UserData::kInventorySlots, ItemData{});
        user->SetGiftState(0, false);
        Press(menu->selectModeButton);
        auto* modes = WaitOpen<UI_SelectModeMenu>();
        Press(modes->sandBoxButton);
        auto* kit = WaitOpen<UI_SandBoxTreasureMenu>();
        ASSERT_FALSE(kit->treasureConfigs.empty());
        // Same rule as the window's opening choice: index 1 when there are at least two entries,
        // otherwise 0.
        size_t chosen = kit->treasureConfigs.size() > 1 ? 1 : 0;
        EXPECT_TRUE(kit->toggles[chosen]->isOn()) << "the middle item is chosen at opening";
        // Switching the chosen one off keeps it on: one is always chosen.
        kit->toggles[chosen]->SetIsOn(false);
        EXPECT_EQ(kit->SelectedIndex(), static_cast<int>(chosen));
        app->ads()->SetAnswer(c.answer);
        Press(c.video ? kit->continueButton : kit->backButton);
        EXPECT_EQ(game->IsProcessing() && game->isSandBox, c.started);
        EXPECT_EQ(kit->isOpening, !c.started);
        const SandBoxTreasureConfig& e = kit->treasureConfigs[chosen];
        // The slots were emptied above, so the exact count is expected and not a difference.
        EXPECT_EQ(Count(data->sandBoxItemDatas, e.ItemID), c.granted ? e.Count : 0);
        if (c.started) {
            EXPECT_TRUE(user->GetGiftState(0)) << "a new world makes the gifts available again";
        }
        // After a failed video the window is still open. It is closed here so that the next round
        // really opens it again.
        if (!c.started) ui->CloseWindows<UI_SandBoxTreasureMenu>();
    }
}

TEST_F(Rewards, GiftsCountVideosGrantTheirBundleAndComeBackWithANewWorld) {
    BootGame();
    FloorUnderStartPoint();
    // Goes straight into the world, past the mode choice and the starting kit, so no kit item
    // mixes with the bundle counts below.
    menu->StartSandBox();
    Step(3);
    auto* gift = OpenGift(1);
    ASSERT_EQ(gift->giftType, 1);
    EXPECT_EQ(gift->tilteText->text(), "Advanced");
    EXPECT_EQ(gift->adsCountText->text(), "0/3");
    EXPECT_EQ(gift->giftItemTexts[0]->text(), "x1") << "the gift shows a count of 1 too";
    // The texts follow the order of the bundle: index 0 is item 103 and index 3 is item 25.
    EXPECT_EQ(gift->giftItemTexts[3]->text(), "x2");

    app->ads()->SetAnswer(AdStandInAnswer::Fail);
    Press(gift->getGiftButton);
    EXPECT_EQ(gift->adsCountText->text(), "0/3") << "a failed video adds nothing";
    app->ads()->SetAnswer(AdStandInAnswer::Success);
    Press(gift->getGiftButton);
    EXPECT_EQ(gift->adsCountText->text(), "1/3");
    // Closing and opening again shows that the count is kept with the user data and not in the
    // window.
    gift->CloseSelf();
    gift = OpenGift(1);
    EXPECT_EQ(gift->adsCountText->text(), "1/3") << "the count outlives the window";
    Press(gift->getGiftButton);
    EXPECT_EQ(gift->adsCountText->text(), "2/3");
    // Two of three videos grant nothing, not even a part of the bundle.
    EXPECT_EQ(Count(data->sandBoxItemDatas, 103), 0);
    log.Clear();
    // The third video completes the gift: the window closes, the bundle is granted, the gift
    // becomes unavailable and its count returns to 0.
    Press(gift->getGiftButton);
    EXPECT_FALSE(gift->isOpening);
    const std::pair<int, int> bundle[] = {{103, 1}, {306, 3}, {304, 3}, {25, 2}};
    for (auto [id, n] : bundle) EXPECT_EQ(Count(data->sandBoxItemDatas, id), n) << "item " << id;
    EXPECT_EQ(Count(data->itemDatas, 103), 0) << "into the sandbox inventory only";
    EXPECT_FALSE(user->GetGiftState(1));
    EXPECT_EQ(user->GetGiftWatchADSCount(1), 0);
    EXPECT_TRUE(Sent("AD_UnlockGift_Click_1"));
    EXPECT_TRUE(Sent("AD_UnlockGift_1"));
    EXPECT_TRUE(maps->HasMapData()) << "the world is saved with the gift";
    EXPECT_TRUE(Stored().giftStates == data->giftStates) << "and the record in the same write";
    auto* packer = ui->GetWindows<UI_Packer>();
    EXPECT_FALSE(Shown(packer->gift_1_Button));
    EXPECT_TRUE(Shown(packer->gift_0_Button));

    gift = OpenGift(0);
    EXPECT_EQ(gift->tilteText->text(), "Primary");
    // One press is enough, since the primary gift needs a single video and the answer is still
    // Success from above.
    Press(gift->getGiftButton);
    // These are totals after both gifts: item 25 stands at 2 from the advanced one and gains 1
    // here.
    const std::pair<int, int> primary[] = {{102, 1}, {305, 3}, {300, 2}, {25, 3}};
    for (auto [id, n] : primary) EXPECT_EQ(Count(data->sandBoxItemDatas, id), n) << "item " << id;
    EXPECT_FALSE(Shown(packer->gift_0_Button));

    ui->CloseWindows<UI_Packer>();
    // Leaves the world for the menu, because only a newly started world renews the gifts.
    game->GameNotStarted();
    Step(2);
    menu->StartSandBox();
    Step(3);
    packer = Open<UI_Packer>();
    EXPECT_TRUE(Shown(packer->gift_0_Button) && Shown(packer->gift_1_Button)) << "back with a new world";
}

TEST_F(Rewards, GiftCountOutlivesAQuitAndContinuingTheWorldKeepsIt) {
    BootGame();
    FloorUnderStartPoint();
    menu->StartSandBox();
    Step(3);
    // No answer is set in this test, so it relies on the ad service succeeding by default.
    Press(OpenGift(0)->getGiftButton);
    auto* gift = OpenGift(1);
    Press(gift->getGiftButton);
    ASSERT_EQ(gift->adsCountText->text(), "1/3");
    ui->CloseWindows<UI_Packer>();

    // Window pointers from before the restart are not used again; each window is opened anew
    // below.
    RestartGame();
    FloorUnderStartPoint();
    ASSERT_TRUE(maps->HasMapData());
    // Continues the saved world. StartSandBox would begin a new one and make both gifts available
    // again.
    menu->LoadSandBoxOnClick();
    Step(3);
    ASSERT_TRUE(game->IsProcessing() && game->isSandBox);
    auto* packer = Open<UI_Packer>();
    EXPECT_FALSE(Shown(packer->gift_0_Button)) << "the used gift stays used in the continued world";
    gift = OpenGift(1);
    EXPECT_EQ(gift->adsCountText->text(), "1/3") << "the count came back with the record";
}

TEST_F(Rewards, DebugWindowSetsTheLevelAddsGoldAndOnlyReportsTheAdSwitch) {
    BootGame();
    auto* w = Open<UI_DebugMenu>();
    struct Case {
        const char* input;
        int level;
        const char* message;
    };
    // The refused inputs come first, while the level is still 1, so each must leave it there.
    // "12x" shows that a leading number is not enough. The messages say that the input is missing
    // or wrong, and that the level was set.
    const Case cases[] = {
        {"", 1, "没有输入关卡数字或输入错误"},
        {"abc", 1, "没有输入关卡数字或输入错误"},
        {"12x", 1, "没有输入关卡数字或输入错误"},
        {"12", 12, "关卡设置完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        w->inputLevel->SetText(c.input);
        Press(w->selectLevelButton);
        EXPECT_EQ(data->level, c.level);
        EXPECT_EQ(Stored().level, c.level);
        EXPECT_EQ(w->menuLog->text(), c.message);
    }
    EXPECT_EQ(Stored().level, 12);
    // A tenth of a second beyond the display time, so the check does not fall on the exact moment
    // of clearing.
    StepSeconds(UI_DebugMenu::kLogSeconds + 0.1f);
    EXPECT_EQ(w->menuLog->text(), "") << "the message line clears after 3 s";

    int before = Stored().gold;
    Press(w->addGoldButton);
    Press(w->addGoldButton);
    // An absolute sum, so it also depends on the gold the booted record starts with.
    EXPECT_EQ(data->gold, 20000);
    EXPECT_EQ(menu->goldText->text(), "20000");
    EXPECT_EQ(Stored().gold, before) << "gold is not saved by the debug window";

    // Number of ad calls so far; it must be the same after the switch has been turned on and the
    // window opened again.
    size_t requests = app->ads()->calls().size();
    w->adsSwitchToggle->SetIsOn(true);
    EXPECT_EQ(w->menuLog->text(), "开启广告");
    w->CloseSelf();
    w = Open<UI_DebugMenu>();
    EXPECT_FALSE(w->adsSwitchToggle->isOn()) << "off at every opening";
    // Opening resets the toggle, and the message line then reports advertising as off without a
    // press.
    EXPECT_EQ(w->menuLog->text(), "关闭广告");
    EXPECT_EQ(app->ads()->calls().size(), requests) << "the switch changes no advertising";
}

TEST_F(Rewards, HelpOffersTheTutorialAtLevelOneAndStartsItThere) {
    BootGame();
    FloorUnderStartPoint();
    data->level = 2;
    auto* help = Open<UI_HelpMenu>();
    EXPECT_FALSE(Shown(help->tutorialButton));
    Press(help->backButton);
    EXPECT_FALSE(help->isOpening);

    data->level = 1;
    // The tutorial has to count as finished beforehand, otherwise the false found in the record
    // below would prove nothing about the button.
    ASSERT_TRUE(data->guideComplete);
    help = Open<UI_HelpMenu>();
    ASSERT_TRUE(Shown(help->tutorialButton));
    Press(help->tutorialButton);
    EXPECT_FALSE(help->isOpening);
    EXPECT_FALSE(Stored().guideComplete);
    EXPECT_EQ(Stored().guideStep, 1);
    EXPECT_TRUE(game->IsProcessing());
    // The tutorial is played in the normal level mode, not in a sandbox world.
    EXPECT_FALSE(game->isSandBox);
    EXPECT_TRUE(Sent("LevelEnter_001"));
}

TEST_F(Rewards, OwnershipNoticeDeciphersUnderTheDefaultKeyOnlyAndNeverShowsDuringAGame) {
    std::string notice = UI_Ownership::kNotice;
    // 88 Base64 characters with two padding signs hold 64 bytes. With 16-byte blocks and 1 to 16
    // bytes of padding, the plain text is then 48 to 63 bytes long, the bounds checked below.
    EXPECT_EQ(notice.size(), 88u);
    auto text = SEncryption::DecryptString(notice);
    ASSERT_TRUE(text);
    EXPECT_GE(text->size(), 48u);
    EXPECT_LE(text->size(), 63u);
    EXPECT_NE(text->find("Blockwalker"), std::string::npos);
    auto cipher = SEncryption::EncryptString("round trip, 往返");
    ASSERT_TRUE(cipher);
    // EncryptString returns raw bytes while DecryptString takes Base64, so the result is encoded
    // in between. The Chinese characters cover text of more than one byte per character.
    EXPECT_EQ(SEncryption::DecryptString(engine::Base64Encode(*cipher)), "round trip, 往返");

    BootGame();
    auto* w = Open<UI_Ownership>();
    EXPECT_EQ(w->ownershipText->text(), *text);
    StepSeconds(UI_Ownership::kShowSeconds + 0.1f);
    EXPECT_FALSE(w->isOpening) << "on screen for 3 seconds";

    // This key has 32 characters, so it is the different content that makes the notice
    // undecipherable.
    GameSettings::Get().cipherKey = "another key of thirty-two bytes!";
    log.Clear();
    ui->OpenWindows<UI_Ownership>();
    Step();
    EXPECT_FALSE(w->isOpening);
    EXPECT_TRUE(log.ContainsFragment(engine::LogLevel::Error, "does not decipher"));
    // The settings are shared, so the default key is put back. It also leaves the running game as
    // the reason why the window stays closed in the last step.
    GameSettings::Get().cipherKey = GameSettings{}.cipherKey;

    FloorUnderStartPoint();
    menu->startButton->Click();
    Step(2);
    ui->OpenWindows<UI_Ownership>();
    Step();
    EXPECT_FALSE(w->isOpening) << "never during a running game";
}

} // namespace
