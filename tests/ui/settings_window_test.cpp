// The settings window: rebinding keys and controller buttons (at once, across a restart, conflicts
// swapped, reserved ones refused, the controller page driven by the controller), the sound levels and interface size in force at once, the player's choices in the store
// over the installed defaults and under the command line, and unreadable stored choices kept aside.
#include <gtest/gtest.h>

#include <fstream>

#include "MenuFixture.h"
#include "core/KeyBindings.h"
#include "core/PadBindings.h"
#include "core/PlayerSettings.h"
#include "creatures/PlayerDesktopInput.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Snapshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_HelpMenu.h"
#include "ui/UI_Settings.h"

namespace {

using bwtest::MenuFixture;
using engine::Key;
using engine::PadButton;

struct Settings : MenuFixture {
    engine::Button* ButtonOf(UIBase* w, const std::string& name) {
        engine::GameObject* o = w ? w->gameObject()->FindDeep(name) : nullptr;
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    UI_Settings* OpenFromMenu() {
        EXPECT_TRUE(Press(ButtonOf(menu, "settingsButton")));
        return WaitOpen<UI_Settings>();
    }
    // A key pressed and let go, as the keyboard sends it.
    void Tap(Key k) {
        engine().input.FeedKey(k, true);
        Step();
        engine().input.FeedKey(k, false);
        Step();
    }
    // Presses the window's key button of `action`, then the key.
    std::string Rebind(UI_Settings* w, const char* action, Key k) {
        Press(ButtonOf(w, std::string("key_") + action));
        EXPECT_TRUE(w->capturing());
        Tap(k);
        EXPECT_FALSE(w->capturing());
        return w->message();
    }
    // A controller button pressed and let go.
    void PadTap(PadButton b) {
        engine().input.FeedPadButton(b, true);
        Step();
        engine().input.FeedPadButton(b, false);
        Step();
    }
    // Presses the window's controller button of `action` (as a mouse would), then the pad's button.
    std::string PadRebind(UI_Settings* w, const char* action, PadButton b) {
        Press(ButtonOf(w, std::string("pad_") + action));
        EXPECT_TRUE(w->padCapturing()) << action;
        PadTap(b);
        EXPECT_FALSE(w->padCapturing()) << action;
        return w->message();
    }
    std::string PadFocus() {
        const nlohmann::json f = engine::Snapshot::Make()["pad"]["focus"];
        return f.is_object() ? f["control"].get<std::string>() : std::string();
    }
    std::string Stored() const { return engine::PlayerPrefs::Store().GetString(PlayerSettings::StoreKey); }
    // The game started again on the same data folder with these flags, as a new run of the program.
    void RestartWith(AppOptions opts) {
        app->NotifyQuit();
        app.reset();
        GlobalEvent::ResetInstance();
        engine::PlayerPrefs::Reset();
        GameSettings::Get() = GameSettings{};
        opts.dataDir = dataDir.string();
        opts.headless = true;
        opts.settingsFile = (dataDir / "settings.json").string();
        app = std::make_unique<GameApp>(opts);
        std::string error;
        ASSERT_TRUE(app->Boot(&error)) << error;
        for (int i = 0; i < 30 && !GameLanuncher::Ins()->allProgramLoadDone; ++i) Step();
        TakeHandles();
    }
};

TEST_F(Settings, ARebindingTakesEffectAtOnceInPlayAndSurvivesARestart) {
    BootGame();
    UI_Settings* w = OpenFromMenu();
    Press(ButtonOf(w, "keysTab"));
    EXPECT_EQ(Rebind(w, "jump", Key::J), "Jump is now on J.");
    EXPECT_EQ(Rebind(w, "moveLeft", Key::H), "Move left is now on H.");
    // The desktop input reads the new keys from the next frame on; the old ones are free.
    engine().input.FeedKey(Key::H, true);
    Step();
    EXPECT_EQ(PlayerDesktopInput::KeyDirection(engine().input).x, -1.0f);
    EXPECT_FALSE(PlayerDesktopInput::JumpPressed(engine().input));
    engine().input.FeedKey(Key::H, false);
    engine().input.FeedKey(Key::J, true);
    Step();
    EXPECT_TRUE(PlayerDesktopInput::JumpPressed(engine().input));
    engine().input.FeedKey(Key::J, false);
    engine().input.FeedKey(Key::A, true);
    Step();
    EXPECT_EQ(PlayerDesktopInput::KeyDirection(engine().input).x, 0.0f);
    engine().input.FeedKey(Key::A, false);
    Press(ButtonOf(w, "closeButton"));

    // The HUD's hint line names the keys in force.
    menu->startButton->Click();
    Step(3);
    auto* hud = ui->GetWindows<UI_GameProcessing>();
    ASSERT_TRUE(hud && hud->keyHintText);
    EXPECT_NE(hud->keyHintText->text().find("H/D move · J jump"), std::string::npos) << hud->keyHintText->text();

    RestartGame();
    EXPECT_EQ(KeyBindings::Get().key(KeyAction::Jump), Key::J);
    EXPECT_EQ(KeyBindings::Get().key(KeyAction::MoveLeft), Key::H);
    EXPECT_EQ(KeyBindings::Get().key(KeyAction::MoveLeft, 1), Key::Left);  // the second key stays
    // Reset brings the defaults back, in force and in the store.
    w = OpenFromMenu();
    Press(ButtonOf(w, "keysTab"));
    Press(ButtonOf(w, "resetKeysButton"));
    EXPECT_EQ(KeyBindings::Get(), KeyBindings::Defaults());
    EXPECT_EQ(w->message(), "The keys are back to their defaults.");
    RestartGame();
    EXPECT_EQ(KeyBindings::Get(), KeyBindings::Defaults());
}

TEST_F(Settings, AKeyAnotherActionHoldsIsSwappedAndTheWindowSaysWhich) {
    BootGame();
    UI_Settings* w = OpenFromMenu();
    Press(ButtonOf(w, "keysTab"));
    EXPECT_EQ(Rebind(w, "jump", Key::F), "Jump is now on F; Attack moved to Space.");
    EXPECT_EQ(KeyBindings::Get().key(KeyAction::Jump), Key::F);
    EXPECT_EQ(KeyBindings::Get().key(KeyAction::Attack), Key::Space);
    // A second key of another action is swapped the same way.
    EXPECT_EQ(Rebind(w, "bag", Key::Left), "Bag is now on Left; Move left moved to E.");
    EXPECT_EQ(KeyBindings::Get().keys(KeyAction::MoveLeft), (KeyBindings::Keys{Key::A, Key::E}));
    // The table never holds a key twice.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        int holders = 0;
        for (int a = 0; a < kKeyActionCount; ++a)
            for (Key k : KeyBindings::Get().keys(static_cast<KeyAction>(a))) holders += k == static_cast<Key>(i);
        EXPECT_LE(holders, 1) << engine::KeyName(static_cast<Key>(i));
    }
    auto stored = nlohmann::json::parse(Stored());
    EXPECT_EQ(stored["keys"]["jump"], nlohmann::json::array({"f", ""}));
    EXPECT_EQ(stored["keys"]["attack"], nlohmann::json::array({"space", ""}));
}

TEST_F(Settings, AControllerRebindingTakesEffectAtOnceInPlayAndSurvivesARestart) {
    BootGame();
    engine().input.FeedPadConnected(1);
    UI_Settings* w = OpenFromMenu();
    Press(ButtonOf(w, "padTab"));
    EXPECT_EQ(PadRebind(w, "slotRight", PadButton::Back), "Next slot is now on Back.");
    EXPECT_EQ(nlohmann::json::parse(Stored())["pad"], (nlohmann::json{{"slotRight", "back"}}));
    Press(ButtonOf(w, "closeButton"));

    // In play the new button picks the next slot; the old one no longer does.
    menu->startButton->Click();
    Step(30);
    ASSERT_EQ(PadRouting::Current(), PadRoute::Play);
    int32_t slot = data->curSelectItemID;
    PadTap(PadButton::Back);
    EXPECT_EQ(data->curSelectItemID, slot + 1);
    PadTap(PadButton::RightShoulder);
    EXPECT_EQ(data->curSelectItemID, slot + 1);

    RestartGame();
    EXPECT_EQ(PadBindings::Current().ButtonFor(PadAction::SlotRight), PadButton::Back);
    // The help page names the buttons in force.
    auto* help = Open<UI_HelpMenu>();
    ASSERT_TRUE(help);
    std::string line = help->gameObject()->FindDeep("l521")->GetComponent<engine::Text>()->text();
    EXPECT_NE(line.find("A jumps, X attacks"), std::string::npos) << line;
    EXPECT_NE(line.find("LB/Back pick a slot"), std::string::npos) << line;
    ui->CloseWindows<UI_HelpMenu>();
    Step(2);
    // Reset brings the defaults back, in force and in the store.
    w = OpenFromMenu();
    Press(ButtonOf(w, "padTab"));
    Press(ButtonOf(w, "resetPadButton"));
    EXPECT_EQ(w->message(), "The controller buttons are back to their defaults.");
    EXPECT_EQ(PadBindings::Current(), PadBindings());
    EXPECT_FALSE(nlohmann::json::parse(Stored()).contains("pad"));
    RestartGame();
    EXPECT_EQ(PadBindings::Current(), PadBindings());
}

TEST_F(Settings, AControllerButtonAnotherActionHoldsIsSwappedAndReservedOnesAreRefused) {
    BootGame();
    engine().input.FeedPadConnected(1);
    UI_Settings* w = OpenFromMenu();
    Press(ButtonOf(w, "padTab"));
    struct Case {
        const char* action;
        PadButton button;
        const char* line;
    };
    // In order: each case starts from the table the ones above left.
    const Case cases[] = {
        {"attack", PadButton::A, "Attack is now on A; Jump moved to X."},
        {"jump", PadButton::Start, "Start is kept for the pause and cannot be bound."},
        {"jump", PadButton::Guide, "Guide is kept for the system and cannot be bound."},
        {"confirm", PadButton::DpadUp, "D-pad up moves the focus in menus and cannot be bound to Menu: press."},
        {"confirm", PadButton::X, "Menu: press is now on X."},  // a menu and a play action may share
        {"back", PadButton::X, "Menu: back is now on X; Menu: press moved to B."},
        {"eat", PadButton::X, "No button was changed."},  // the back button, now X, leaves the wait
        {"sleep", PadButton::DpadLeft, "Sleep is now on D-pad left."},
    };
    for (const Case& c : cases) EXPECT_EQ(PadRebind(w, c.action, c.button), c.line) << c.action;
    const PadBindings& pad = PadBindings::Current();
    EXPECT_EQ(pad.ButtonFor(PadAction::Attack), PadButton::A);
    EXPECT_EQ(pad.ButtonFor(PadAction::Jump), PadButton::X);
    EXPECT_EQ(pad.ButtonFor(PadAction::Confirm), PadButton::B);
    EXPECT_EQ(pad.ButtonFor(PadAction::Back), PadButton::X);
    EXPECT_EQ(pad.ButtonFor(PadAction::Eat), PadButton::B);
    EXPECT_EQ(pad.ButtonFor(PadAction::Pause), PadButton::Start);
    // The pause stays on Start: its row says so and waits for nothing.
    Press(ButtonOf(w, "pad_pause"));
    EXPECT_FALSE(w->padCapturing());
    EXPECT_EQ(w->message(), "Pause stays on Start: it opens and leaves the pause.");
    EXPECT_EQ(nlohmann::json::parse(Stored())["pad"], pad.ToJson());
    // Esc leaves a wait without closing the window.
    Press(ButtonOf(w, "pad_bag"));
    Tap(Key::Escape);
    EXPECT_FALSE(w->padCapturing());
    EXPECT_TRUE(w->isOpening);
    EXPECT_EQ(w->message(), "No button was changed.");
    EXPECT_EQ(pad.ButtonFor(PadAction::Bag), PadButton::Y);
}

TEST_F(Settings, TheControllerPageIsDrivenByTheController) {
    BootGame();
    engine().input.FeedPadConnected(1);
    UI_Settings* w = OpenFromMenu();
    Press(ButtonOf(w, "padTab"));
    // The focus walks down into the rows.
    std::string row;
    for (int i = 0; i < 12 && (row.rfind("pad_", 0) != 0 || row == "pad_pause"); ++i) {
        PadTap(i < 6 ? PadButton::DpadDown : PadButton::DpadUp);
        row = PadFocus();
    }
    ASSERT_EQ(row.rfind("pad_", 0), 0u) << row;
    PadAction action = PadBindings::ActionFromName(row.substr(4));
    // A presses the row; that press is not taken as the new button, and while the window waits
    // the d-pad neither moves the focus nor binds anything but its own press.
    PadTap(PadButton::A);
    ASSERT_TRUE(w->padCapturing()) << row;
    EXPECT_EQ(w->padCaptureAction(), action);
    PadTap(PadButton::RightStick);
    EXPECT_FALSE(w->padCapturing());
    EXPECT_EQ(PadBindings::Current().ButtonFor(action), PadButton::RightStick) << row << ": " << w->message();
    EXPECT_EQ(PadFocus(), row);
    // B leaves a wait, and with none closes the window.
    PadTap(PadButton::A);
    ASSERT_TRUE(w->padCapturing());
    PadTap(PadButton::B);
    EXPECT_FALSE(w->padCapturing());
    EXPECT_TRUE(w->isOpening);
    EXPECT_EQ(PadBindings::Current().ButtonFor(action), PadButton::RightStick);
    PadTap(PadButton::B);
    Step(2);
    EXPECT_FALSE(w->isOpening);
}

TEST_F(Settings, AReservedKeyCannotBeBoundAndIsShownAsSuch) {
    BootGame();
    UI_Settings* w = OpenFromMenu();
    Press(ButtonOf(w, "keysTab"));
    struct Case {
        Key key;
        bool debugKeys;
        const char* line;
    };
    const Case cases[] = {
        {Key::F11, false, "F11 is kept for fullscreen and cannot be bound."},
        {Key::F12, false, "F12 is kept for screenshot and cannot be bound."},
        {Key::LeftAlt, false, "Alt is kept for fullscreen (Alt+Enter) and cannot be bound."},
        {Key::P, true, "P is kept for debug keys and cannot be bound."},
        {Key::Escape, false, "No key was changed."},  // Esc leaves the wait
    };
    for (const Case& c : cases) {
        GameSettings::Get().debugKeys = c.debugKeys;
        EXPECT_EQ(Rebind(w, "jump", c.key), c.line);
        EXPECT_EQ(KeyBindings::Get().key(KeyAction::Jump), Key::Space);
        EXPECT_TRUE(w->isOpening) << "the key closed the window";
    }
    EXPECT_FALSE(engine::PlayerPrefs::Store().Has(PlayerSettings::StoreKey));
    // Without the debug keys P is an ordinary key.
    GameSettings::Get().debugKeys = false;
    EXPECT_EQ(Rebind(w, "jump", Key::P), "Jump is now on P.");
    auto* reserved = w->gameObject()->FindDeep("reservedText")->GetComponent<engine::Text>();
    EXPECT_EQ(reserved->text(), "Reserved: Esc pause · F11, Alt+Enter fullscreen · F12 screenshot");
    // Esc with no key awaited closes the window.
    Tap(Key::Escape);
    EXPECT_FALSE(w->isOpening);
    // In Chinese the window says what a key or button is kept for in Chinese too.
    AppOptions cn;
    cn.language = "CN";
    RestartWith(cn);
    engine().input.FeedPadConnected(1);
    w = OpenFromMenu();
    Press(ButtonOf(w, "keysTab"));
    EXPECT_EQ(Rebind(w, "jump", Key::F11), "F11 键留给全屏，不能设置。");
    Press(ButtonOf(w, "padTab"));
    EXPECT_EQ(PadRebind(w, "jump", PadButton::Start), "Start 键留给暂停，不能设置。");
}

TEST_F(Settings, SoundLevelsAndInterfaceSizeAreInForceAtOnceAndKept) {
    BootGame();
    game->GameProcessing(false);
    Step(2);
    auto* pause = Open<UI_GamePause>();
    ASSERT_TRUE(Press(ButtonOf(pause, "settingsButton")));
    UI_Settings* w = WaitOpen<UI_Settings>();
    for (int i = 0; i < 3; ++i) Press(ButtonOf(w, "masterPrev"));
    Press(ButtonOf(w, "musicPrev"));
    for (int i = 0; i < 12; ++i) Press(ButtonOf(w, "effectsPrev"));  // stops at 0
    Press(ButtonOf(w, "uiScaleNext"));
    Press(ButtonOf(w, "touchNext"));
    engine::Audio& audio = engine::Audio::Get();
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(audio.musicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Canvas::interfaceScale, 1.1f);
    EXPECT_EQ(GameSettings::Get().touchControls, TouchControlsMode::Shown);
    auto* value = w->gameObject()->FindDeep("masterValue")->GetComponent<engine::Text>();
    EXPECT_EQ(value->text(), "70%");
    // The pause stays under the window; Esc closes the settings, not the pause.
    Tap(Key::Escape);
    EXPECT_FALSE(w->isOpening);
    EXPECT_TRUE(pause->isOpening);

    RestartGame();
    EXPECT_FLOAT_EQ(engine::Audio::Get().masterVolume(), 0.7f);
    EXPECT_FLOAT_EQ(engine::Audio::Get().effectsVolume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Canvas::interfaceScale, 1.1f);
    EXPECT_EQ(GameSettings::Get().touchControls, TouchControlsMode::Shown);
}

TEST_F(Settings, UnreadableStoredChoicesAreKeptAsideAndTheDefaultsUsed) {
    BootGame();
    const std::string cases[] = {
        "{not json",
        "[1, 2]",
        R"({"masterVolume": 3})",
        R"({"musicVolume": 0.5, "touchControls": "sometimes"})",
        R"({"keys": {"jump": ["escape"]}})",
        R"({"keys": {"jump": ["f"]}})",  // F is the attack's: one key, two actions
        R"({"keys": {"fly": ["g"]}})",
        R"({"pad": "a"})",
        R"({"pad": {"jump": "z"}})",
        R"({"pad": {"jump": "start"}})",   // reserved
        R"({"pad": {"pause": "x"}})",      // the pause stays on Start
        R"({"pad": {"confirm": "dpup"}})", // the d-pad moves the menu focus
        R"({"pad": {"attack": "a"}})",     // A is the jump's: one button, two play actions
        R"({"pad": {"fly": "a"}})",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        engine::PlayerPrefs::Store().SetString(PlayerSettings::StoreKey, text);
        engine::LogCapture boot;
        RestartGame();
        EXPECT_EQ(KeyBindings::Get(), KeyBindings::Defaults());
        EXPECT_EQ(PadBindings::Current(), PadBindings());
        EXPECT_FLOAT_EQ(GameSettings::Get().masterVolume, 1.0f);
        EXPECT_FLOAT_EQ(GameSettings::Get().musicVolume, 1.0f);
        EXPECT_FALSE(engine::PlayerPrefs::Store().Has(PlayerSettings::StoreKey));
        int kept = 0;
        for (const auto& k : engine::PlayerPrefs::Store().Keys())
            if (k.rfind(PlayerSettings::UnreadableKeyPrefix, 0) == 0 && engine::PlayerPrefs::Store().GetString(k) == text)
                ++kept;
        EXPECT_EQ(kept, 1);
        bool logged = false;
        for (const auto& t : boot.Texts(engine::LogLevel::Error))
            logged |= t.find("the stored player settings are unreadable") != std::string::npos;
        EXPECT_TRUE(logged);
    }
    // The player record is untouched by all this.
    EXPECT_NE(data, nullptr);
}

TEST_F(Settings, TheCommandLineWinsOverStoredChoicesWhichWinOverTheInstalledDefaults) {
    BootGame();
    {
        std::ofstream f(dataDir / "settings.json");
        f << R"({"windowWidth": 1600, "windowHeight": 900, "masterVolume": 0.5, "musicVolume": 0.4, "language": "EN"})";
    }
    engine::PlayerPrefs::Store().SetString(
        PlayerSettings::StoreKey,
        R"({"windowWidth": 960, "windowHeight": 540, "fullscreen": false, "language": "CN", "musicVolume": 0.8})");
    AppOptions opts;
    opts.width = 1024;
    opts.height = 600;
    opts.fullscreen = true;
    opts.language = "EN";
    RestartWith(opts);
    const GameSettings& s = GameSettings::Get();
    EXPECT_EQ(s.windowWidth, 1024);
    EXPECT_EQ(s.windowHeight, 600);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.language, Language::EN);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.8f);   // stored over installed
    EXPECT_FLOAT_EQ(s.masterVolume, 0.5f);  // installed, never chosen
    // The stored choices stay as the player made them for the next run without flags.
    EXPECT_EQ(nlohmann::json::parse(Stored())["language"], "CN");
    RestartWith({});
    EXPECT_EQ(GameSettings::Get().windowWidth, 960);
    EXPECT_EQ(GameSettings::Get().language, Language::CN);
}

}  // namespace
