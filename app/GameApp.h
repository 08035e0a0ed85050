#pragma once
// Boots the game: settings, data folder, log, engine, the advertising stand-in and the start scene.
// The window and the headless runner both drive the engine it makes.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"

namespace engine {
class Engine;
}
class AdServiceStandIn;

class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    // False with a message when the game cannot start (for example the start scene is missing).
    bool Boot(std::string* error);
    int RunHeadless();

    // The moments to save: quitting (window closed, end of a headless run; called once) and going to
    // the background (window minimised, the app paused on a phone).
    std::function<void()> onQuit;
    std::function<void()> onBackground;
    void NotifyQuit();
    void NotifyBackground();
    // How the running front end writes a picture of the screen; none before one is running.
    std::function<bool(const std::string& path)> takeScreenshot;
    bool TakeScreenshot(const std::string& path);
    // Files asked for on the command line for the end of the run (snapshot, screenshot).
    void WriteEndOfRunFiles();
    static GameApp* Current() { return current_; }

    engine::Engine& engine() { return *engine_; }
    AdServiceStandIn* ads() { return ads_.get(); }
    const AppOptions& options() const { return options_; }

private:
    void LoadSettings();
    // The sound device (SDL_mixer in a window, the recording null back end headless) and the bank.
    void OpenAudio();
    static inline GameApp* current_ = nullptr;
    bool quitNotified_ = false;
    AppOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<AdServiceStandIn> ads_;
};

// Saves the record (and a running sandbox world) when the program quits or goes to the background.
void SaveOnLeave();
// The same saves, without waiting for the store to commit them (a save moment within play).
// False when nothing was loaded yet (and nothing saved).
bool SaveProgress();
// Applies --world-width once start-up has completed.
void ApplyDeveloperOptions(const AppOptions& options);
// Applies --start once start-up has completed (testing shortcut).
void ApplyStartFlag(const AppOptions& options);
// --frame-log: times every frame from now on; writes the summary (false with an error line).
void StartFrameLog();
bool WriteFrameLog(const std::string& path);
// The script command "save" (now, or "save every S" seconds of game time).
void RegisterFrameLogScript();
// Registers the snapshot sections and script commands of the game.
void RegisterGameSnapshot();
void RegisterGameScriptCommands();
// Every block (position, item id), creature (kind, position, hit points) and pickup of the live world.
nlohmann::json WorldDump();
// Writes every block, creature and pickup of the live world as JSON; false with an error line.
bool WriteWorldDump(const std::string& path);
