// Game controllers: the pad state of the input, its script commands, the bindings table, the cursor's
// cells, the focus moves, and a game driven from the main menu into play by a controller that SDL
// itself reports (its virtual joystick), plugged in and pulled out while the game runs.
#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameService.h"
#include "core/PadBindings.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "creatures/PlayerPadInput.h"
#include "data/UserDataService.h"
#include "engine/core/Snapshot.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "platform/SdlInput.h"
#include "support/ErrorLogCheck.h"
#include "support/GameFixture.h"
#include "ui/PadControl.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/UIManager.h"
#include "ui/UIScrollArea.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_Menu.h"

namespace {

using engine::PadAxis;
using engine::PadButton;
using engine::Vec2;

TEST(PadInput, EdgesTriggersAndAPadThatGoesAway) {
    engine::Input in;
    in.FeedPadConnected(1);
    in.FeedPadButton(PadButton::A, true);
    in.FeedPadAxis(PadAxis::TriggerRight, 0.7f);
    in.FeedPadAxis(PadAxis::LeftX, 3.0f); // out of range: clamped
    in.BeginFrame();
    EXPECT_TRUE(in.GetPadButtonDown(PadButton::A));
    EXPECT_TRUE(in.GetPadButton(PadButton::RightTrigger)); // a trigger past half way reads as a button
    EXPECT_TRUE(in.GetPadButtonDown(PadButton::RightTrigger));
    EXPECT_FLOAT_EQ(in.GetPadAxis(PadAxis::LeftX), 1.0f);
    in.FeedPadAxis(PadAxis::TriggerRight, 0.3f);
    in.BeginFrame();
    EXPECT_FALSE(in.GetPadButtonDown(PadButton::A)); // an edge lasts one frame
    EXPECT_TRUE(in.GetPadButton(PadButton::A));
    EXPECT_TRUE(in.GetPadButtonUp(PadButton::RightTrigger));
    // The last pad unplugged: nothing stays held, the sticks rest.
    in.FeedPadConnected(0);
    in.BeginFrame();
    EXPECT_FALSE(in.padConnected());
    EXPECT_FALSE(in.GetPadButton(PadButton::A));
    EXPECT_TRUE(in.GetPadButtonUp(PadButton::A));
    EXPECT_FLOAT_EQ(in.GetPadAxis(PadAxis::LeftX), 0.0f);
    EXPECT_EQ(engine::PadButtonFromName("LeftShoulder"), PadButton::LeftShoulder);
    EXPECT_EQ(engine::PadButtonFromName("z"), PadButton::Count);
}

TEST(PadInput, ScriptCommands) {
    engine::Input in;
    engine::InputScript script;
    ASSERT_TRUE(script.Parse("pad button a press\npad axis lefty -0.5\nwait frames 1\n", nullptr));
    ASSERT_TRUE(script.RunFrame(in, 1 / 60.0f));
    in.BeginFrame();
    EXPECT_TRUE(in.padConnected()); // the scripted pad is plugged in by its first use
    EXPECT_TRUE(in.GetPadButtonDown(PadButton::A));
    bool up = false;
    for (int i = 0; i < 3 && !up; ++i) { // press: up a frame or two later, as a key press
        script.RunFrame(in, 1 / 60.0f);
        in.BeginFrame();
        up = in.GetPadButtonUp(PadButton::A);
    }
    EXPECT_TRUE(up);
    EXPECT_FLOAT_EQ(in.GetPadAxis(PadAxis::LeftY), -0.5f);
    for (const char* bad : {"pad button q press", "pad button a hold", "pad axis up 1", "pad axis leftx far", "pad"}) {
        SCOPED_TRACE(bad);
        engine::InputScript s;
        ASSERT_TRUE(s.Parse(bad, nullptr));
        EXPECT_FALSE(s.RunFrame(in, 1 / 60.0f));
        EXPECT_NE(s.error().find("script line 1"), std::string::npos) << s.error();
    }
}

TEST(PadBindingsTable, RebindRefusesATakenButtonAndResets) {
    PadBindings b;
    EXPECT_EQ(b.ButtonFor(PadAction::Jump), PadButton::A);
    EXPECT_EQ(b.ButtonFor(PadAction::Confirm), PadButton::A); // a menu and a play action may share
    EXPECT_FALSE(b.Rebind(PadAction::Attack, PadButton::A));  // two play actions may not
    EXPECT_EQ(b.ButtonFor(PadAction::Attack), PadButton::X);
    EXPECT_TRUE(b.Rebind(PadAction::Attack, PadButton::RightStick));
    EXPECT_EQ(b.ButtonFor(PadAction::Attack), PadButton::RightStick);
    EXPECT_FALSE(b.Rebind(PadAction::Back, PadButton::A)); // confirm has it
    EXPECT_FALSE(b.Rebind(PadAction::Count, PadButton::B));
    b.ResetToDefaults();
    EXPECT_EQ(b.ButtonFor(PadAction::Attack), PadButton::X);
    // Every action has a name of its own and a button.
    for (const PadBinding& row : PadBindings::Defaults()) {
        EXPECT_EQ(PadBindings::ActionFromName(row.name), row.action) << row.name;
        EXPECT_NE(row.button, PadButton::Count) << row.name;
    }
}

TEST(PadCursor, SnapsToTheNearestCellInReach) {
    struct Case {
        Vec2 center;
        float radius;
        Vec2 want, cell;
    };
    for (const Case& c : {Case{{0, 1}, 3, {1.2f, 0.9f}, {1, 1}},   // a cell in reach: the cell there
                          Case{{0, 1}, 3, {9, 1}, {2, 1}},         // far right: the last cell in reach
                          Case{{0.4f, 1}, 3, {0.4f, -5}, {0, -1}}, // straight down, at the edge
                          Case{{0, 1}, 0.1f, {5, 5}, {0, 1}}}) {   // nothing in reach: the centre's cell
        Vec2 got = PlayerPadInput::CellInReach(c.center, c.radius, c.want);
        EXPECT_EQ(got, c.cell) << got.x << "," << got.y;
        if (c.radius > 1) {
            EXPECT_LT(Vec2::Distance(c.center, got), c.radius);
        }
    }
}

TEST(PadFocus, MovesToTheNearestButtonThatWay) {
    // Three in a row and one below the middle.
    std::vector<PadControl::Target> t(4);
    t[0].rect = {0, 100, 50, 20};
    t[1].rect = {100, 100, 50, 20};
    t[2].rect = {200, 100, 50, 20};
    t[3].rect = {110, 0, 50, 20};
    Vec2 middle = t[1].rect.Center();
    EXPECT_EQ(PadControl::Neighbour(t, middle, {1, 0}), 2);
    EXPECT_EQ(PadControl::Neighbour(t, middle, {-1, 0}), 0);
    EXPECT_EQ(PadControl::Neighbour(t, middle, {0, -1}), 3);
    EXPECT_EQ(PadControl::Neighbour(t, middle, {0, 1}), -1); // nothing above: the focus stays
    EXPECT_EQ(PadControl::Neighbour(t, t[3].rect.Center(), {0, 1}), 1);
}

// A controller SDL reports as plugged in: SDL's virtual joystick of the game controller kind.
class VirtualPad {
  public:
    bool Attach(std::string* why) {
        // No display is needed: the controller subsystem runs on the event queue alone.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            *why = SDL_GetError();
            return false;
        }
        started_ = true;
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        deviceIndex_ = SDL_JoystickAttachVirtualEx(&desc);
        if (deviceIndex_ < 0) {
            *why = SDL_GetError();
            return false;
        }
        joystick_ = SDL_JoystickOpen(deviceIndex_);
        if (!joystick_) *why = SDL_GetError();
        return joystick_ != nullptr;
    }
    void Button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0); }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }
    void Detach() {
        if (joystick_) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (deviceIndex_ >= 0) SDL_JoystickDetachVirtual(deviceIndex_);
        deviceIndex_ = -1;
    }
    ~VirtualPad() {
        Detach();
        if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

  private:
    bool started_ = false;
    int deviceIndex_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

class PadGame : public bwtest::GameFixture {
  protected:
    // One frame: SDL's events into the input, as the window's loop does, then the engine step.
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                sdl.Feed(e, engine().input);
            Step();
        }
    }
    void Press(VirtualPad& which, SDL_GameControllerButton b) {
        which.Button(b, true);
        Frame(2);
        which.Button(b, false);
        Frame(2);
    }
    nlohmann::json Pad() { return engine::Snapshot::Make()["pad"]; }
    Player* ThePlayer() { return launcher().GetManager<PlayerManager>()->GetPlayer(); }
    UIManager& Ui() { return *launcher().GetManager<UIManager>(); }

    // Declared before the input, so that the input closes its controllers before SDL shuts them down.
    VirtualPad pad, again;
    SdlInput sdl;
};

TEST_F(PadGame, AVirtualControllerStartsALevelPlaysAndPausesAndIsPulledOut) {
    bwtest::ErrorLogCheck errors;
    BootAndLoad();
    std::string why;
    ASSERT_TRUE(pad.Attach(&why)) << "SDL's virtual joystick: " << why;
    Frame(2);
    ASSERT_EQ(sdl.openPads(), 1u);
    ASSERT_TRUE(engine().input.padConnected());

    // The main menu: the focus starts on its main button; right moves it, left brings it back.
    nlohmann::json p = Pad();
    EXPECT_EQ(p["route"], "menu");
    EXPECT_EQ(p["focus"]["window"], "UI_Menu");
    std::string start = p["focus"]["control"];
    EXPECT_EQ(start, "startButton");
    Press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_NE(Pad()["focus"]["control"], start);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768); // the stick moves it as the d-pad does
    Frame(2);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame(1);
    EXPECT_EQ(Pad()["focus"]["control"], start);
    Press(pad, SDL_CONTROLLER_BUTTON_A);
    Frame(30);
    auto* game = launcher().GetService<GameService>();
    ASSERT_TRUE(game->IsProcessing());
    EXPECT_EQ(Pad()["route"], "play");
    FloorUnderStartPoint();

    // Play: the stick walks right, A jumps, the shoulder picks the next slot, the cursor stays in reach.
    Player* player = ThePlayer();
    ASSERT_NE(player, nullptr);
    float x0 = player->gameObject()->position().x;
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame(60);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Frame(2);
    float x1 = player->gameObject()->position().x;
    EXPECT_GT(x1, x0 + 1);
    Frame(20);
    EXPECT_NEAR(player->gameObject()->position().x, x1, 0.3f); // let go, it stops
    float y0 = player->gameObject()->position().y;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame(8);
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_GT(player->gameObject()->position().y, y0 + 0.2f);
    Frame(60);
    auto* data = launcher().GetService<UserDataService>();
    int32_t slot = data->userData->curSelectItemID;
    Press(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
    EXPECT_EQ(data->userData->curSelectItemID, slot + 1);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767); // down, and far
    Frame(60);
    pad.Axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    Frame(1);
    ASSERT_TRUE(player->padInput().cursorShown());
    Vec2 cell = player->padInput().cursorCell();
    EXPECT_LT(cell.y, player->ReachCenter().y - 1);
    EXPECT_LT(Vec2::Distance(cell, player->ReachCenter()), player->clickRaduis);

    // Start pauses; the pause window takes the focus, and start again resumes.
    Press(pad, SDL_CONTROLLER_BUTTON_START);
    Frame(10);
    auto* pause = Ui().GetWindows<UI_GamePause>();
    ASSERT_TRUE(pause && pause->isOpening);
    EXPECT_EQ(Pad()["route"], "menu");
    EXPECT_EQ(Pad()["focus"]["window"], "UI_GamePause");
    EXPECT_FALSE(player->padInput().cursorShown());
    Press(pad, SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(pause->isOpening);
    EXPECT_EQ(Pad()["route"], "play");

    // Pulled out while walking: the walk stops, the pad speaks to no one; plugged in again, it plays.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Frame(10);
    pad.Detach();
    Frame(2);
    EXPECT_EQ(sdl.openPads(), 0u);
    EXPECT_FALSE(engine().input.padConnected());
    EXPECT_EQ(Pad()["route"], "none");
    float x2 = player->gameObject()->position().x;
    Frame(30);
    EXPECT_NEAR(player->gameObject()->position().x, x2, 0.3f);
    ASSERT_TRUE(again.Attach(&why)) << why;
    Frame(2);
    EXPECT_EQ(sdl.openPads(), 1u);
    EXPECT_EQ(Pad()["route"], "play");
    errors.ExpectNoErrors();
}

TEST_F(PadGame, DownTheLevelMapTheListScrollsToTheLevelsBelow) {
    BootAndLoad();
    launcher().GetService<UserDataService>()->userData->level = 30;
    Ui().OpenWindows("UI_LevelMap");
    Frame(30);
    engine::Input& in = engine().input;
    in.FeedPadConnected(1);
    Frame(1);
    ASSERT_EQ(Pad()["focus"]["window"], "UI_LevelMap");
    auto* list = Ui().GetWindows("UI_LevelMap")->gameObject()->GetComponentInChildren<UIScrollArea>();
    ASSERT_NE(list, nullptr);
    // It opens on the current level, scrolled down to it; below it every level is locked.
    float opened = list->ScrollOffset();
    EXPECT_GT(opened, 0);
    auto press = [&](PadButton b, int times) {
        for (int i = 0; i < times; ++i) {
            in.FeedPadButton(b, true);
            Frame(1);
            in.FeedPadButton(b, false);
            Frame(1);
        }
    };
    press(PadButton::DpadDown, 3);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), opened); // nothing to go to: no scroll, the focus stays
    std::string bottom = Pad()["focus"]["control"];
    EXPECT_NE(bottom, "backButton");
    // Up, past the top of the window: the list scrolls back a row at a time.
    press(PadButton::DpadUp, 4);
    EXPECT_LT(list->ScrollOffset(), opened);
    std::string name = Pad()["focus"]["control"];
    EXPECT_NE(name, bottom);
    EXPECT_NE(name, "backButton");
    // A press on the focus of the scrolled list starts that level, a replay.
    press(PadButton::A, 1);
    Frame(30);
    auto* game = launcher().GetService<GameService>();
    EXPECT_TRUE(game->IsProcessing()) << name;
    EXPECT_TRUE(game->IsReplay()) << name;
    EXPECT_LT(game->PlayedLevel(30), 25) << name;
}

} // namespace
