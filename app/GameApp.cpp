/*
 * Brings the game up in a fixed order and takes it down again. Boot settles the settings first,
 * because the screen size, the audio and the ad answer are read from them, then makes the engine
 * and the parts installed on it, and builds the start scene last. Options that need a loaded game
 * wait for the launcher's loaded callback. RunHeadless needs a successful Boot; it drives the
 * engine, writes the requested files and then reports the quit. Saving on quit and on going to the
 * background both pass through SaveOnLeave before the front end's own hook is called.
 */
#include "app/GameApp.h"

#include "app/HeadlessScreen.h"
#include "app/RenderSetup.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameSettings.h"
#include "core/GameSounds.h"
#include "core/KeyBindings.h"
#include "core/PadBindings.h"
#include "core/PlayerSettings.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudio.h"
#include "engine/audio/SdlMixerAudio.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Snapshot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/input/InputScript.h"
#include "engine/util/DataDir.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"
#include "platform/AdServiceStandIn.h"
#include "platform/HeadlessRunner.h"
#include "ui/PadControl.h"
#include "world/GameLayers.h"

// Only stores the options; the engine does not exist until Boot makes it, so engine() must not be
// used before that.
GameApp::GameApp(AppOptions options) : options_(std::move(options)) { current_ = this; }

// The check keeps a newer GameApp registered when an older one is destroyed. The engine goes
// before the audio shuts down, so objects destroyed with it still find a back end installed. ads_
// is set only if Boot got as far as installing it, and only then is there a class to unregister.
GameApp::~GameApp() {
    if (current_ == this) current_ = nullptr;
    engine_.reset();
    engine::Audio::Shutdown();  // the device closes with the game
    if (ads_) engine::Platform::UnregisterClass(SDKManager::kPlatformClass);
}

// Needs engine_ and the loaded settings. A back end is installed in each case: if the device fails
// to open, the null one takes its place and the game goes on.
void GameApp::OpenAudio() {
    std::unique_ptr<engine::AudioBackend> device;
    if (!options_.headless) {
        std::string why;
        device = engine::SdlMixerAudio::Open(&why);
        if (!device) engine::Log::Error("audio: SDL_mixer does not open ({}); the game plays without sound", why);
    }
    // Headless runs (and a machine where not even the silent driver opens) record what is asked for.
    if (!device) device = std::make_unique<engine::NullAudio>();
    engine::Audio::Install(std::move(device));
    engine::Audio::InstallModule(*engine_);
    GameSounds::Install(engine_->assets.root().string());
    // Comes after the installation so that the player's settings reach the back end and the bank
    // just put in place.
    PlayerSettings::ApplyLive(GameSettings::Get());
}

// Layers the settings from weakest to strongest: the file, the player's stored choices, then the
// command line. A later layer overwrites an earlier one, so the order of these steps is the
// precedence.
void GameApp::LoadSettings() {
    GameSettings& s = GameSettings::Get();
    std::filesystem::path file = options_.settingsFile.empty() ? engine::DataDir::Resolve() / "settings.json"
                                                               : std::filesystem::path(options_.settingsFile);
    // With an error code, exists() returns false on a file system error instead of throwing, and
    // the file then counts as not found.
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        auto j = engine::ParseJson(ss.str(), "settings file " + file.string());
        if (!j) engine::Log::Error("settings file {} is not valid JSON; using defaults", file.string());
        else s.Apply(*j);
    } else if (!options_.settingsFile.empty()) {
        // Only a file named on the command line is worth a warning; the default settings.json may
        // be absent.
        engine::Log::Warn("settings file {} not found; using defaults", file.string());
    }
    // The player's choices from the settings window lie over the installed defaults; the command
    // line below still wins for this run.
    PlayerSettings::Get().Load(engine::PlayerPrefs::Store(), s, KeyBindings::Get(), PadBindings::Current());
    // The width decides for both sizes: while it is 0 or less, the height option is not looked at.
    if (options_.width > 0) {
        s.windowWidth = options_.width;
        s.windowHeight = options_.height;
    }
    if (options_.fullscreen) s.fullscreen = true;
    if (!options_.adMode.empty()) s.adMode = *ParseAdStandInMode(options_.adMode);
    // A language other than these spellings leaves the choice of the earlier layers standing.
    if (options_.language == "CN" || options_.language == "cn") s.language = Language::CN;
    if (options_.language == "EN" || options_.language == "en") s.language = Language::EN;
}

// Logging and the data folder are set up before LoadSettings, which may log and which resolves its
// default file through that folder. On false, error holds the reason, and what was already
// installed stays until the destructor runs.
bool GameApp::Boot(std::string* error) {
    if (options_.quiet) engine::Log::SetLevel(engine::LogLevel::Error);
    if (!options_.logFile.empty()) engine::Log::AddFileSink(options_.logFile);
    if (!options_.dataDir.empty()) engine::DataDir::SetOverride(options_.dataDir);
    LoadSettings();

    engine_ = std::make_unique<engine::Engine>();
    engine::Screen::Set(GameSettings::Get().windowWidth, GameSettings::Get().windowHeight);
    engine::PhysicsWorld::Install(*engine_);
    OpenAudio();
    GameLayers::Register();
    InstallGameRenderPasses();
    PadControl::Install(*engine_);

    AdStandInAnswer answer = AdStandInAnswer::Success;
    switch (GameSettings::Get().adMode) {
        case AdStandInMode::Success: answer = AdStandInAnswer::Success; break;
        case AdStandInMode::Fail: answer = AdStandInAnswer::Fail; break;
        case AdStandInMode::Never: answer = AdStandInAnswer::Never; break;
        case AdStandInMode::Window: answer = AdStandInAnswer::Window; break;
    }
    // The ad service is registered before the start scene is built, so it is already in place when
    // the scene's objects are created.
    ads_ = AdServiceStandIn::Install(SDKManager::kPlatformClass, "SDKManager", answer);

    if (!options_.frameLog.empty()) StartFrameLog();
    RegisterGameSnapshot();
    RegisterGameScriptCommands();

    auto scene = engine_->assets.LoadTemplateNow("StartScene");
    if (!scene) {
        *error = "the start scene template 'StartScene' is missing from " + engine_->assets.root().string();
        return false;
    }
    if (!scene->Instantiate(nullptr)) {
        *error = "the start scene could not be built";
        return false;
    }
    if (auto* l = GameLanuncher::Ins()) {
        // The callback gets its own copy of the options, so it does not depend on this GameApp,
        // and the subscription ends with the launcher's disposables. The developer options go
        // first, so that a world width is set before the start flag acts.
        AppOptions opts = options_;
        l->SubAsyncLoaded([opts](const bool&) {
             ApplyDeveloperOptions(opts);
             ApplyStartFlag(opts);
         }).AddTo(l->disposables());
    }
    return true;
}

// The frame log comes first: its report is closed before the time spent on the other files could
// count towards a frame.
void GameApp::WriteEndOfRunFiles() {
    if (!options_.frameLog.empty()) WriteFrameLog(options_.frameLog);
    if (!options_.dumpState.empty()) engine::Snapshot::Write(options_.dumpState);
    if (!options_.dumpWorld.empty()) WriteWorldDump(options_.dumpWorld);
    if (!options_.screenshot.empty()) TakeScreenshot(options_.screenshot);
}

void GameApp::NotifyQuit() {
    if (quitNotified_) return;
    // Set before saving, so a second call, even one made from within the save or the hook, returns
    // at once. NotifyBackground has no such flag, since a game can go to the background many
    // times.
    quitNotified_ = true;
    SaveOnLeave();
    if (onQuit) onQuit();
}

void GameApp::NotifyBackground() {
    SaveOnLeave();
    if (onBackground) onBackground();
}

bool GameApp::TakeScreenshot(const std::string& path) {
    if (!takeScreenshot) {
        engine::Log::Error("screenshot {}: nothing is drawing the screen", path);
        return false;
    }
    return takeScreenshot(path);
}

// Returns the runner's code, or 2 when the script cannot be loaded; in that case no frame runs, no
// files are written and no quit is reported.
int GameApp::RunHeadless() {
    engine::InputScript script;
    bool haveScript = !options_.script.empty();
    if (haveScript) {
        std::string err;
        if (!script.LoadFile(options_.script, &err)) {
            engine::Log::Error(err);
            return 2;
        }
    }
    // Drawn only when a screenshot is asked for.
    HeadlessScreen screen;
    // The lambda refers to the local screen, so it must be cleared before this function returns,
    // as is done below.
    takeScreenshot = [&screen](const std::string& path) { return screen.Capture(path); };
    HeadlessRunner runner(*engine_);
    // A frame log times the drawing too, so every frame is drawn.
    if (!options_.frameLog.empty()) runner.afterFrame = [&screen] { screen.Draw(); };
    HeadlessRunOptions ro;
    ro.frames = options_.frames;
    ro.seconds = options_.seconds;
    int rc = runner.Run(ro, haveScript ? &script : nullptr);
    // Written before the quit is reported, so the files show the game as the run left it, and
    // while the screenshot hook is still set.
    WriteEndOfRunFiles();
    NotifyQuit();
    takeScreenshot = nullptr;
    return rc;
}
