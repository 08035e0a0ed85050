/*
 * Offers a retry or the menu after a lost level. Opening fills in the time and the cause of death
 * and logs the failure. A retry puts the game back into play, resets player and map, and closes,
 * while the menu route is left to LeaveGameToMenu.
 */
#include "ui/UI_GameLose.h"

#include "ads/BMSService.h"
#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_GameLose);

void UI_GameLose::Init() {
    UIResultWindow::Init();
    reSetButton = BindButton("reSetButton", [this] { GameReSet(); });
    menuButton = BindButton("menuButton", [this] { BackToMenu(); });
    reSetButtonPosition = ScenePosition(reSetButton);
    menuButtonPosition = ScenePosition(menuButton);
}

void UI_GameLose::OnOpen() {
    UIResultWindow::OnOpen();
    ShowFinishTime();
    ShowDeathCause();
    GAEvent("LevelFail_" + Padded(PlayerLevel()));
    ButtonJump({{reSetButton, reSetButtonPosition}, {menuButton, menuButtonPosition}});
}

void UI_GameLose::OnClose() {
    UIResultWindow::OnClose();
}

void UI_GameLose::GameReSet() {
    // Read once for both events: a retry does not change the level, so the one failed is also the
    // one entered.
    std::string level = Padded(PlayerLevel());
    GAEvent("AD_LevelFail_" + level);
    GAEvent("LevelEnter_" + level);
    if (gameService) gameService->GameProcessing(false);
    if (playerManager) playerManager->ReSetPlayerToStartPoint();
    if (mapManager) mapManager->ReSetMap();
    CloseSelf();
    // Comes last, when the level is already reset and this window closed.
    if (bMSService) bMSService->ClickNextLevelShowInt();
}

void UI_GameLose::BackToMenu() {
    LeaveGameToMenu();
}
