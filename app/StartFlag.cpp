#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "data/UserDataService.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"
#include "world/MapManager.h"

// What the main menu does when the player picks a mode, done once start-up has completed.
void ApplyStartFlag(const AppOptions& options) {
    if (options.start.empty()) return;
    auto* l = GameLanuncher::Ins();
    auto* game = l ? l->GetService<GameService>() : nullptr;
    auto* map = l ? l->GetManager<MapManager>() : nullptr;
    auto* user = l ? l->GetService<UserDataService>() : nullptr;
    if (!game || !map || !user) {
        engine::Log::Error("--start {}: the game is not running", options.start);
        return;
    }
    // The menu closes as it does when a mode is picked on it.
    if (auto* ui = l->GetManager<UIManager>()) ui->CloseWindows("UI_Menu");
    if (options.start == "sandbox") {
        map->LoadSandBoxMap(false);
        game->GameProcessing(true);
    } else if (options.start == "level") {
        // In memory only, as the level select would: the record is saved at its usual moments.
        user->userData->level = options.startLevel;
        game->GameProcessing(false);
        map->ReSetMap();
    }
}
