// The HUD's hotbar, sleep, level treasure countdown, sign box and desktop keys.
#include <functional>

#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "ui/UI_LevelTreasureMenu.h"
#include "engine/ui/Text.h"
#include "ui/UI_ItemListItem.h"
#include "ui/hud_fixture.h"
#include "world/BackGroupManager.h"
#include "world/MapManager.h"

using engine::Key;

namespace {

// Runs each test inside a level, not the sandbox, so the treasure countdown is already running and
// the sign box is read-only when a test body begins.
class HudStatus : public bwtest::HudFixture {
  protected:
    void SetUp() override {
        HudFixture::SetUp();
        StartGame();
    }
    // Asks for activeInHierarchy, not the object's own flag, so a control under a switched-off
    // parent counts as hidden; a null component counts as hidden too.
    bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    std::string Tips() { return Shown(hud->tipsText) ? hud->tipsText->text() : "(hidden)"; }
    // A plain window under the treasure window's name, so the HUD's side is tested alone; with
    // `opens` false its template carries no window, and every opening of it fails.
    void StandInTreasureWindow(bool opens) {
        const std::string name = UI_LevelTreasureMenu::kClassName;
        nlohmann::json window = {{"type", "UIGenericWindow"}, {"className", name}, {"uIType", "PopUI"}};
        nlohmann::json components = {{{"type", "RectTransform"}, {"stretch", true}}};
        // Without the window entry the template is still registered under the name, so the opening
        // finds an object to build but no window on it. Call this before the HUD opens the window.
        if (opens) components.push_back(window);
        engine().assets.AddTemplate(
            name, engine::ObjectTemplate::Parse(name, {{"name", name}, {"components", components}}));
    }
    UIBase* TreasureWindow() { return ui->GetWindows(UI_LevelTreasureMenu::kClassName); }
    Player* ThePlayer() { return launcher().GetManager<PlayerManager>()->GetPlayer(); }
};

// A count of 1 shows as an empty text and 2 as "2". Each tap must select its slot, send exactly
// one weapon check and leave one frame lit; the eat button shows for slot 0 only, since the log,
// the empty slot and the sword cannot be eaten.
TEST_F(HudStatus, HotbarShowsCountsFromTwoAndTheEatButtonOnlyForUsableFood) {
    // 301 is food that can be eaten, 12 a log, 100 a sword.
    SetInventory({{301, 1}, {12, 2}, {}, {100, 1}});
    // SetInventory writes the slots directly and announces nothing. Adding zero logs leaves the
    // counts as they are but goes through the service, which the hotbar follows.
    data->AddItem(12, 0); // an inventory change refreshes the hotbar
    const auto& slots = hud->items;
    ASSERT_EQ(slots.size(), 7u);
    EXPECT_EQ(slots[0]->countText->text(), "");
    EXPECT_EQ(slots[1]->countText->text(), "2");
    EXPECT_EQ(slots[2]->icon->color.a, 0) << "an empty slot's icon is transparent";
    EXPECT_EQ(slots[0]->icon->color, engine::Color::White());

    struct Case {
        int slot;
        bool eat;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        count.clear();
        Tap(At(hud, "ItemListItem_" + std::to_string(c.slot)));
        EXPECT_EQ(data->GetCurrentSelectID(), c.slot);
        EXPECT_EQ(count[eGlobalEvent::CheckPlayerWeapon], 1);
        EXPECT_EQ(Shown(hud->edibleItemButton), c.eat);
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(slots[i]->frame->activeSelf(), i == c.slot) << "frame of slot " << i;
    }
    // The loop ended on the sword in slot 3, where the eat button is hidden, so the food is
    // selected again before the button is clicked.
    Tap(At(hud, "ItemListItem_0"));
    count.clear();
    hud->edibleItemButton->Click();
    EXPECT_EQ(count[eGlobalEvent::PlayerEdibleItem], 1);
}

// The count falls by one a second from 60. The 60th tick shows "0" with the button still there,
// and the 61st hides it, hence the checks at 60.5 and 61.5 seconds after the restart.
TEST_F(HudStatus, TreasureCountdownPausesWhileItsWindowIsOpenAndEndsAfterSixtyOneTicks) {
    StandInTreasureWindow(true);
    ASSERT_TRUE(Shown(hud->levelTreasureButton));
    EXPECT_EQ(hud->levelTreasureCloseTimeText->text(), "60");
    // The extra 0.05 puts the check just past the third tick, so frame rounding cannot lose it: 60
    // - 3 = 57.
    StepSeconds(3.05f);
    EXPECT_EQ(hud->levelTreasureCloseTime, 57);
    hud->OpenLevelTreasureMenu();
    Step();
    ASSERT_TRUE(TreasureWindow() && TreasureWindow()->isOpening);
    StepSeconds(5);
    EXPECT_EQ(hud->levelTreasureCloseTime, 57) << "paused while the treasure window is open";
    GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::UI_GameProcessing_ReStartLevelTreasureCloseTime);
    EXPECT_FALSE(hud->isInLevelTreasure);
    EXPECT_EQ(hud->levelTreasureCloseTimeText->text(), "60");
    StepSeconds(60.5f);
    EXPECT_EQ(hud->levelTreasureCloseTimeText->text(), "0");
    EXPECT_TRUE(Shown(hud->levelTreasureButton));
    StepSeconds(1);
    EXPECT_FALSE(Shown(hud->levelTreasureButton));
}

// Both cases end at 55 by different ways. After a failed opening the count never pauses: 2.05 +
// 0.5 + 3 = 5.55 seconds give five ticks. With the window open it holds at 58 for 3.5 seconds,
// then loses three more in the 3 seconds after the closing.
TEST_F(HudStatus, TreasureCountdownGoesOnWhenItsWindowFailsToOpenOrClosesWithoutHandingItBack) {
    struct Case {
        const char* name;
        bool opens;
    } cases[] = {{"the opening fails", false}, {"the window is closed without the restart event", true}};
    // The failing case goes first, while no window of this name has been opened in the test, so
    // the lookup can return null. Each pass restarts the count at 60, which keeps the second free
    // of the first one's 55.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StandInTreasureWindow(c.opens);
        hud->StartLevelTreasureDelayClose();
        StepSeconds(2.05f);
        ASSERT_EQ(hud->levelTreasureCloseTime, 58);
        hud->OpenLevelTreasureMenu();
        StepSeconds(0.5f);
        if (c.opens) {
            ASSERT_TRUE(TreasureWindow() && TreasureWindow()->isOpening);
            StepSeconds(3);
            EXPECT_EQ(hud->levelTreasureCloseTime, 58) << "paused while it is open";
            ui->CloseWindows(UI_LevelTreasureMenu::kClassName);
        } else {
            EXPECT_EQ(TreasureWindow(), nullptr);
        }
        StepSeconds(3);
        EXPECT_EQ(hud->levelTreasureCloseTime, 55);
        EXPECT_EQ(hud->levelTreasureCloseTimeText->text(), "55");
        EXPECT_FALSE(hud->isInLevelTreasure);
    }
}

TEST_F(HudStatus, UnderThePauseWindowDesktopKeysDoNothingAndEscResumes) {
    SetInventory({{12, 3}, {14, 5}, {100, 1}});
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    // FeedKey without a release leaves D down across the pause, which the Key helper cannot do
    // because it releases the key a frame later.
    engine().input.FeedKey(Key::D, true); // held from before the pause
    Step();
    ASSERT_EQ(player->inputDirction.x, 1);
    Key(Key::Escape);
    // The pause window is not there at once on its first opening, so a few frames are run before
    // it is looked up.
    for (int i = 0; i < 5; ++i)
        Step();
    UIBase* pause = ui->GetWindows("UI_GamePause");
    ASSERT_TRUE(pause && pause->isOpening);
    EXPECT_EQ(player->inputDirction.x, 0) << "the walk stops under the pause window";
    engine().input.FeedKey(Key::D, false);
    Step();

    const int32_t selected = data->GetCurrentSelectID();
    count.clear();
    // The type is written engine::Key because inside the fixture the bare name finds the method
    // Key. In Key::F the name stands before the double colon, where lookup passes over functions,
    // so it still means the type.
    for (engine::Key k : {Key::Num3, Key::F, Key::E, Key::Tab, Key::Space, Key::A})
        this->Key(k);
    engine().input.FeedMouseWheel(-1);
    Step();
    engine().input.FeedKey(Key::D, true);
    Step(3);
    EXPECT_EQ(player->inputDirction.x, 0);
    engine().input.FeedKey(Key::D, false);
    Step();
    EXPECT_EQ(data->GetCurrentSelectID(), selected);
    int sent = 0;
    // Sums whatever Record counted since the clear, moves and stops included, so one stray event
    // of a counted kind fails the test. The jump flag is read from the player as well, since it
    // would not show in this sum.
    for (auto& [event, n] : count)
        sent += n;
    EXPECT_EQ(sent, 0) << "no command reached the player";
    EXPECT_FALSE(player->desiredJump);
    auto* packer = ui->GetWindows<UI_Packer>();
    EXPECT_FALSE(packer && packer->isOpening);
    EXPECT_TRUE(pause->isOpening);

    Key(Key::Escape);
    EXPECT_FALSE(pause->isOpening);
    EXPECT_EQ(engine().time.timeScale, 1);
    Key(Key::F);
    EXPECT_EQ(count[eGlobalEvent::PlayerAttack], 1) << "keys act again once the game runs";
}

// Dismissing the box must also empty its field, so that the old text is not left behind. The tap
// lands near the middle of the screen, on the world.
TEST_F(HudStatus, SignBoxIsReadOnlyInLevelsAndATapOnTheWorldDismissesIt) {
    GlobalEvent::Ins().ExecutionEvent(eGlobalEvent::UI_GameProcessing_PlayerInputActive, true,
                                      std::string("hello"));
    ASSERT_TRUE(hud->playerInputObject->activeSelf());
    EXPECT_EQ(hud->playerInputField->text(), "hello");
    EXPECT_TRUE(hud->playerInputField->readOnly);
    Tap({engine::Screen::width * 0.5f, engine::Screen::height * 0.55f});
    EXPECT_FALSE(hud->playerInputObject->activeSelf());
    EXPECT_EQ(hud->playerInputField->text(), "");
}

TEST_F(HudStatus, DesktopKeysSelectOpenTheBagAndAttack) {
    SetInventory({{12, 3}, {14, 5}, {100, 1}});
    // The number keys count from one and the slots from zero, so Num3 selects slot 2. Each wheel
    // notch then gets its own frame: 2 to 3, back to 2, then 1.
    Key(Key::Num3);
    EXPECT_EQ(data->GetCurrentSelectID(), 2);
    engine().input.FeedMouseWheel(-1); // down: the next slot
    Step();
    EXPECT_EQ(data->GetCurrentSelectID(), 3);
    engine().input.FeedMouseWheel(1);
    Step();
    engine().input.FeedMouseWheel(1);
    Step();
    EXPECT_EQ(data->GetCurrentSelectID(), 1);
    Key(Key::F);
    EXPECT_EQ(count[eGlobalEvent::PlayerAttack], 1);

    Key(Key::E);
    for (int i = 0; i < 5; ++i)
        Step();
    auto* packer = ui->GetWindows<UI_Packer>();
    ASSERT_NE(packer, nullptr);
    EXPECT_TRUE(packer->isOpening);
    Key(Key::Tab);
    EXPECT_FALSE(packer->isOpening);
    // The bag has been loaded by now, so the two frames Key runs are enough to reopen it, unlike
    // the first opening, which was given five more.
    Key(Key::E);
    EXPECT_TRUE(packer->isOpening);
    Key(Key::Escape);
    EXPECT_FALSE(packer->isOpening) << "Esc closes the bag before it would pause";
    Key(Key::Escape);
    for (int i = 0; i < 5; ++i)
        Step();
    UIBase* pause = ui->GetWindows("UI_GamePause");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isOpening);
}

} // namespace

// Has no SetUp of its own, so each test must call StartGame(true) before it touches the HUD, the
// player or the sky.
class HudSandbox : public bwtest::HudFixture {
  protected:
    std::string HudTips() {
        return hud->tipsText->gameObject()->activeInHierarchy() ? hud->tipsText->text() : "(hidden)";
    }
    bool Shown(engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
    // A bed within the player's reach; the sleep toggle is counted and reaches the player.
    Player* PlayerBesideABed() {
        Player* player = launcher().GetManager<PlayerManager>()->GetPlayer();
        if (!player) return nullptr;
        player->UpdateBedState(true, player->gameObject()->position());
        GlobalEvent::Ins().AddEvent(eGlobalEvent::PlayerSleep, [this, player] {
            ++count[eGlobalEvent::PlayerSleep];
            player->PlayerSleep();
        });
        return player;
    }
};

TEST_F(HudSandbox, TheHintShowsOnceAndTheSignBoxTakesWriting) {
    StartGame(true);
    EXPECT_TRUE(hud->sandBoxTipsButton->gameObject()->activeSelf()) << "first sandbox game of a new record";
    EXPECT_TRUE(data->userData->sandBoxGuidComplete);
    EXPECT_TRUE(hud->worldTimeBG->activeSelf());
    EXPECT_FALSE(hud->levelTreasureButton->gameObject()->activeSelf());
    hud->sandBoxTipsButton->Click();
    EXPECT_FALSE(hud->sandBoxTipsButton->gameObject()->activeSelf());
    // Reopening the HUD goes through its opening again with sandBoxGuidComplete already set, which
    // must keep the hint away.
    hud->CloseSelf();
    hud->OpenSelf();
    EXPECT_FALSE(hud->sandBoxTipsButton->gameObject()->activeSelf()) << "only once";

    EXPECT_FALSE(hud->playerInputField->readOnly);
    hud->PlayerInputActive(true, "");
    hud->playerInputField->ActivateInputField();
    engine().input.FeedText("home");
    Step();
    // Leaving the field is what sends the text; Record stores it in written, and exactly one entry
    // is expected.
    hud->playerInputField->DeactivateInputField();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], "home");
}

// PlayerSleep is a toggle, so one night sends it twice: once on the click and once about two
// seconds later. Between them, at 1.1 seconds, the hour has jumped from 22 to about 7 behind a
// nearly opaque mask.
TEST_F(HudSandbox, SleepingByDayOnlyShowsTheTipsAndAtNightSkipsToMorning) {
    StartGame(true);
    auto* sky = launcher().GetManager<BackGroupManager>();
    hud->UpdateSleepButtonActive(true);
    sky->SetTime(12);
    Step(); // the sandbox clock reads the new hour
    hud->sleepButton->Click();
    EXPECT_EQ(HudTips(), "You can only sleep at night");
    EXPECT_EQ(count[eGlobalEvent::PlayerSleep], 0);
    StepSeconds(3.1f);
    EXPECT_EQ(HudTips(), "(hidden)");
    // Checked again after the wait, because a sleep started by day would send its toggles with a
    // delay as well.
    EXPECT_EQ(count[eGlobalEvent::PlayerSleep], 0);

    Player* player = PlayerBesideABed();
    ASSERT_NE(player, nullptr);
    sky->SetTime(22);
    Step();
    hud->sleepButton->Click();
    EXPECT_EQ(count[eGlobalEvent::PlayerSleep], 1) << "the player lies down";
    EXPECT_TRUE(player->sleeping);
    EXPECT_TRUE(Shown(hud->sleepMask));
    StepSeconds(1.1f);
    EXPECT_NEAR(sky->GetThatDayTime(), 7, 0.1f);
    EXPECT_GT(hud->sleepMask->color.a, 0.8f);
    StepSeconds(1.0f);
    EXPECT_EQ(count[eGlobalEvent::PlayerSleep], 2) << "and gets up two seconds later";
    EXPECT_FALSE(player->sleeping);
    EXPECT_FALSE(Shown(hud->sleepMask));
}

// The HUD's delayed get-up uses the same toggle as lying down. Sent to a player who is already
// awake, it would start a new sleep, so it must depend on the player still sleeping.
TEST_F(HudSandbox, GettingUpNeverPutsBackToBedAPlayerNoLongerSleeping) {
    StartGame(true);
    auto* sky = launcher().GetManager<BackGroupManager>();
    Player* player = PlayerBesideABed();
    ASSERT_NE(player, nullptr);
    struct Case {
        const char* name;
        std::function<void()> during;
    } cases[] = {
        {"walking off in the fade", [&] { player->SetInputDirction({1, 0}); }},
        {"pressing sleep again", [&] { hud->sleepButton->Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A click by day only shows the tips, and the previous case may have moved the clock to
        // morning, so night is set again for each case.
        sky->SetTime(22);
        Step();
        hud->sleepButton->Click();
        ASSERT_TRUE(player->sleeping);
        StepSeconds(0.5f);
        c.during();
        EXPECT_FALSE(player->sleeping);
        // No frame runs between the walk input and this stop, so the player stays beside the bed
        // for the next case. The 3 seconds that follow reach well past the get-up due at two.
        player->MoveStop();
        StepSeconds(3);
        EXPECT_FALSE(player->sleeping) << "the get-up put the player back to bed";
        EXPECT_FALSE(Shown(hud->sleepMask));
    }
}

TEST_F(HudSandbox, SavingTheWorldDuringPlayShowsAShortToast) {
    StartGame(true);
    auto* map = launcher().GetManager<MapManager>();
    hud->sandBoxTipsButton->Click();
    map->SaveCurrentMap();
    EXPECT_EQ(HudTips(), "Your world has been saved");
    StepSeconds(3.1f);
    EXPECT_EQ(HudTips(), "(hidden)");
    // A save while the HUD is closed (quitting to the menu) leaves nothing for the next game.
    hud->CloseSelf();
    map->SaveCurrentMap();
    // While the HUD is closed its tips read as hidden whatever their own flag says, so only
    // reopening it can reveal a toast left over from the save.
    hud->OpenSelf();
    EXPECT_EQ(HudTips(), "(hidden)");
}
