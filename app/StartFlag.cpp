#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "data/UserDataService.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"
#include "world/MapManager.h"

// Developer options that shape the game, set once start-up has completed (before --start).
void ApplyDeveloperOptions(const AppOptions& options) {
    auto* l = GameLanuncher::Ins();
    auto* map = l ? l->GetManager<MapManager>() : nullptr;
    if (map && options.worldWidth > 1) {
        map->widthFactor = options.worldWidth;
        engine::Log::Info("--world-width {}: new sandbox worlds are {} columns wide", options.worldWidth,
                          2 * map->horizonWidth * options.worldWidth);
    }
}

// What the main menu does when the player picks a mode, done once start-up has completed.
void ApplyStartFlag(const AppOptions& options) {
    if (options.start.empty()) return;
    auto* l = GameLanuncher::Ins();
    auto* ui = l ? l->GetManager<UIManager>() : nullptr;
    auto* menu = ui ? ui->GetWindows<UI_Menu>() : nullptr;
    if (!menu) {
        engine::Log::Error("--start {}: there is no main menu to start from", options.start);
        return;
    }
    // The same starts as the menu's buttons, so a test run goes through the player's path.
    if (options.start == "sandbox") {
        menu->StartSandBox();
        return;
    }
    if (auto* data = l->GetService<UserDataService>()) data->userData->level = options.startLevel;
    menu->StartGame();
}
