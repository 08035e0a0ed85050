/*
 * Shows how a replayed level ended and offers three ways on. OnOpen stores the played level, which
 * both the title and Again then use. ToLevelMap builds on ToMenu, so either of them leaves the
 * game in its not-started state.
 */
#include "ui/UI_ReplayResult.h"

#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "engine/ui/Text.h"
#include "ui/UI_LevelMap.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_ReplayResult);

void UI_ReplayResult::Init() {
    UIResultWindow::Init();
    titleText = Bind<engine::Text>("titleText");
    againButton = BindButton("againButton", [this] { Again(); });
    levelsButton = BindButton("levelsButton", [this] { ToLevelMap(); });
    menuButton = BindButton("menuButton", [this] { ToMenu(); });
    // The layout positions are read once here, before any opening hands them to ButtonJump.
    againPosition_ = ScenePosition(againButton);
    levelsPosition_ = ScenePosition(levelsButton);
    menuPosition_ = ScenePosition(menuButton);
}

void UI_ReplayResult::OnOpen() {
    UIResultWindow::OnOpen();
    level_ = PlayedLevel();
    bool won = gameService && gameService->isWin;
    if (titleText) titleText->SetText(FormatText(won ? kClearedTextId : kFailedTextId, std::to_string(level_)));
    ShowFinishTime();
    ButtonJump({{againButton, againPosition_}, {levelsButton, levelsPosition_}, {menuButton, menuPosition_}});
}

void UI_ReplayResult::Again() {
    if (gameService) gameService->StartReplay(level_);
    if (playerManager) playerManager->ReSetPlayerToStartPoint();
    if (mapManager) mapManager->ReSetMap();
    CloseSelf();
}

void UI_ReplayResult::ToLevelMap() {
    // ToMenu also closes this window, so the level map opens after the result is gone.
    ToMenu();
    OpenWindows<UI_LevelMap>();
}

void UI_ReplayResult::ToMenu() {
    if (gameService) gameService->GameNotStarted();
    CloseSelf();
}
