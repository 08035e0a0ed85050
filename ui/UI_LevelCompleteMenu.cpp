/*
 * Handles the two exits after the last map is won. Both first add to the level through
 * AddOnSubLevel and end in GameNotStarted; the sandbox exit also deletes the map, puts the player
 * back at the start point and asks for confirmation of a new world.
 */
#include "ui/UI_LevelCompleteMenu.h"

#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/UserDataService.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_LevelCompleteMenu);

void UI_LevelCompleteMenu::Init() {
    UIGameWindow::Init();
    toSandBoxButton = BindButton("toSandBoxButton", [this] { ToSandBoxOnClick(); });
    backButton = BindButton("backButton", [this] { BackOnClick(); });
}

void UI_LevelCompleteMenu::OnOpen() { UIGameWindow::OnOpen(); }

void UI_LevelCompleteMenu::OnClose() { UIGameWindow::OnClose(); }

void UI_LevelCompleteMenu::ToSandBoxOnClick() {
    if (userDataService) userDataService->AddOnSubLevel(1, false);
    if (mapManager) mapManager->DeleteCurrentMap();
    if (playerManager) playerManager->ReSetPlayerToStartPoint();
    CloseSelf();
    if (gameService) gameService->GameNotStarted();
    // The window has already closed itself here, so the callback, which uses this, is wrapped in
    // WhileAlive.
    ConfirmNewWorld(WhileAlive([this] { StartSandBox(); }));
}

void UI_LevelCompleteMenu::BackOnClick() {
    if (userDataService) userDataService->AddOnSubLevel(1, false);
    CloseSelf();
    // The finished level's world stays; the next level start rebuilds the map.
    if (gameService) gameService->GameNotStarted();
}
