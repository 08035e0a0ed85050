#pragma once
// Boots the game: settings, data folder, log, engine, the advertising stand-in and the start scene.
// The window and the headless runner both drive the engine it makes.
#include <memory>
#include <string>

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

    engine::Engine& engine() { return *engine_; }
    AdServiceStandIn* ads() { return ads_.get(); }
    const AppOptions& options() const { return options_; }

private:
    void LoadSettings();
    void WriteEndOfRunFiles();
    AppOptions options_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<AdServiceStandIn> ads_;
};

// Applies --start once start-up has completed (testing shortcut).
void ApplyStartFlag(const AppOptions& options);
// Registers the snapshot sections and script commands of the game.
void RegisterGameSnapshot();
void RegisterGameScriptCommands();
