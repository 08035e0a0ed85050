#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "data/UserDataService.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"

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
