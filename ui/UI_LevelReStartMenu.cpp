/*
 * Handles the two answers of the restart window. Restarting sets the level to 1, empties the
 * inventory, sets the game going and resets the map before this window and the main menu close;
 * going back leaves the record alone and draws a skin offer on the main menu.
 */
#include "ui/UI_LevelReStartMenu.h"

#include "core/GameService.h"
#include "data/UserDataService.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_LevelReStartMenu);

void UI_LevelReStartMenu::Init() {
    UIGameWindow::Init();
    reStartButton = BindButton("reStartButton", [this] { ReStartOnClick(); });
    backButton = BindButton("backButton", [this] { BackOnClick(); });
}

void UI_LevelReStartMenu::OnOpen() {
    UIGameWindow::OnOpen();
}

void UI_LevelReStartMenu::OnClose() {
    UIGameWindow::OnClose();
}

void UI_LevelReStartMenu::ReStartOnClick() {
    GAEvent("LevelEnter_" + Padded(PlayerLevel()));
    // Not saved here: the next save of the record stores level 1 and the emptied inventory.
    if (userData) userData->level = 1;
    if (userDataService) userDataService->ClearItemData(false);
    if (gameService) gameService->GameProcessing(false);
    // Comes after the level is set to 1, so the reset already finds the new level in the record.
    if (mapManager) mapManager->ReSetMap();
    CloseSelf();
    CloseWindows<UI_Menu>();
}

void UI_LevelReStartMenu::BackOnClick() {
    CloseSelf();
    if (auto* menu = uIManager ? uIManager->GetWindows<UI_Menu>() : nullptr) menu->OpenSkinPopup();
}
