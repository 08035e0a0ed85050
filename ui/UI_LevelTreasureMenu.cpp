/*
 * Opening copies the current level's rewards into curLevelTreasures, and that copy is both what
 * the item views draw and what a paid video later grants. The window depends on a running game:
 * CheckRuningEnvironment tests the state at opening and then subscribes to its changes. Between
 * the click and the payment the window may have closed, so GetReward tests everything again before
 * it touches the player's data.
 */
#include "ui/UI_LevelTreasureMenu.h"

#include "core/GameService.h"
#include "core/GameSounds.h"
#include "core/GlobalEvent.h"
#include "data/UserDataService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/LayoutGroup.h"
#include "ui/UI_TurntableItem.h"

BW_REGISTER_COMPONENT(UI_LevelTreasureMenu);

void UI_LevelTreasureMenu::Init() {
    UIRewardWindow::Init();
    watchADButton = BindButton("watchADButton", [this] { GetRewardOnClick(); });
    backButton = BindButton("backButton", [this] { CloseOnClick(); });
    rewardItemGroup = FindInWindow("rewardItemGroup");
    if (!rewardItemGroup) {
        engine::Log::Error("UI_LevelTreasureMenu: the template has no rewardItemGroup");
        return;
    }
    for (auto& child : rewardItemGroup->children())
        if (auto* view = child->GetComponent<UI_TurntableItem>()) items.push_back(view);
}

void UI_LevelTreasureMenu::OnOpen() {
    UIRewardWindow::OnOpen();
    if (auto* layout = rewardItemGroup ? rewardItemGroup->GetComponent<engine::LayoutGroup>() : nullptr)
        layout->SetEnabled(true);
    // This call can close the window on the spot, which is why isOpening is tested right after it
    // and before any item view is filled.
    CheckRuningEnvironment();
    if (!isOpening) return;
    curLevelTreasures = userDataService ? userDataService->GetLevelTreasure(userDataService->GetLevel())
                                        : std::vector<LevelTreasure>{};
    // Views without a treasure are hidden: with 5 views and 3 treasures, views 3 and 4 go
    // inactive. Treasures beyond the last view are not drawn, but GetReward still grants them.
    for (size_t i = 0; i < items.size(); ++i) {
        if (i < curLevelTreasures.size())
            ShowItemView(items[i], curLevelTreasures[i].rewardID, curLevelTreasures[i].rewardCount);
        else
            items[i]->gameObject()->SetActive(false);
    }
}

void UI_LevelTreasureMenu::OnClose() {
    UIRewardWindow::OnClose();
    curLevelTreasures.clear();
}

void UI_LevelTreasureMenu::CheckRuningEnvironment() {
    engine::CurrentScheduler()
        .Delay(kLayoutFreezeSeconds,
               [this] {
                   if (auto* layout =
                           rewardItemGroup ? rewardItemGroup->GetComponent<engine::LayoutGroup>() : nullptr)
                       layout->SetEnabled(false);
               })
        .AddTo(comp);
    if (!gameService || !gameService->IsProcessing()) {
        ClsoeSelf();
        return;
    }
    // The test above covers the moment of opening; this subscription covers the time after it.
    gameService
        ->SubOnGameStateChange([this](const eGameState& state) {
            if (state != eGameState::Processing) ClsoeSelf();
        })
        .AddTo(comp);
}

void UI_LevelTreasureMenu::GetRewardOnClick() {
    RequestVideo([this] { GetReward(); });
}

void UI_LevelTreasureMenu::GetReward() {
    // A video that pays after the game has moved on (the window closed with it) grants nothing.
    if (!isOpening || !userDataService || !gameService || !gameService->IsProcessing()) {
        engine::Log::Info("UI_LevelTreasureMenu: the treasure video paid after the window had closed");
        return;
    }
    int32_t level = userDataService->GetLevel();
    // The claimed mark is kept per level, so a second paid video for the same level adds no items
    // and just closes the window.
    if (userDataService->GetLevelTreasureState(level)) {
        engine::Log::Info("UI_LevelTreasureMenu: the treasure of level {} has been taken already", level);
    } else {
        // Items and claimed mark are both set before the single save, so they are written
        // together.
        for (const LevelTreasure& t : curLevelTreasures) userDataService->AddItem(t.rewardID, t.rewardCount);
        userDataService->SetLevelTreasureState(level);
        userDataService->SaveUserData();
        GameSounds::Reward();
    }
    ClsoeSelf();
    // Published whether or not items were granted, but not after the early return above.
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_ReStartLevelTreasureCloseTime>();
}

void UI_LevelTreasureMenu::CloseOnClick() {
    ClsoeSelf();
    GlobalEvent::Ins().Publish<eGlobalEvent::UI_GameProcessing_ReStartLevelTreasureCloseTime>();
}

void UI_LevelTreasureMenu::ClsoeSelf() {
    CloseSelf();
}
