/*
 * Handles the choices after a won level. The replay and menu buttons go through CompleteLevelThen,
 * which shows the video or makes the pacing call and then runs the chosen follow-up; the sandbox
 * button has its own, shorter route. The routes share isGetDoubleReward, set on opening and
 * changed by the toggle, and each passes it to AddOnSubLevel when paying. The flag therefore has
 * to keep its value until the payout.
 */
#include "ui/UI_Finished.h"

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/UserDataService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_Finished);

void UI_Finished::Init() {
    UIResultWindow::Init();
    reSetButton = BindButton("reSetButton", [this] { GameFinshedOnClick(); });
    toSandBoxButton = BindButton("toSandBoxButton", [this] { ToSandBoxOnClick(); });
    menuButton = BindButton("menuButton", [this] { MenuOnClick(); });
    goldCountText = Bind<engine::Text>("goldCountText");
    doubleRewardToggle = Bind<engine::Toggle>("doubleRewardToggle");
    if (doubleRewardToggle)
        doubleRewardToggle->onValueChanged.AddListener([this](bool on) { isGetDoubleReward = on; },
                                                       gameObject()->Life());
    // The resting places are read once here and handed to ButtonJump on each opening.
    reSetButtonPosition = ScenePosition(reSetButton);
    toSandBoxButtonPosition = ScenePosition(toSandBoxButton);
    menuButtonPosition = ScenePosition(menuButton);
}

void UI_Finished::OnOpen() {
    UIResultWindow::OnOpen();
    ShowFinishTime();
    // The single amount, whatever the toggle says.
    if (goldCountText && userDataService)
        goldCountText->SetText(std::to_string(userDataService->GetLevelReward(PlayerLevel())));
    ButtonJump({{reSetButton, reSetButtonPosition},
                {toSandBoxButton, toSandBoxButtonPosition},
                {menuButton, menuButtonPosition}});
    // The preselected choice comes from the ad service and is false without it. The toggle is then
    // set silently, because the flag already holds the value its listener would write.
    isGetDoubleReward = bMSService && bMSService->BMSCtrlFinshedIsDoubleReward();
    if (doubleRewardToggle) doubleRewardToggle->SetIsOnWithoutNotify(isGetDoubleReward);
}

void UI_Finished::OnClose() {
    UIResultWindow::OnClose();
}

void UI_Finished::GameFinshedOnClick() {
    CompleteLevelThen([this] { GameReSet(); });
}

void UI_Finished::MenuOnClick() {
    CompleteLevelThen([this] { PayAndGoToMenu(); });
}

void UI_Finished::CompleteLevelThen(std::function<void()> playOn) {
    if (isGetDoubleReward) {
        // A failed video still pays double: the flag is what the payout reads.
        auto* sdk = SDKManager::Ins();
        // With no SDK there is no video to wait for. The flag stays set, so the payout is still
        // double.
        if (!sdk) {
            playOn();
            return;
        }
        // The first callback is for a watched video and logs it, the second for a failed one. Both
        // capture this, hence WhileAlive around each.
        sdk->ShowRewardedAds(WhileAlive([this, playOn] {
                                 GAEvent("AD_LeveVideo1Gate_" + Padded(PlayerLevel()));
                                 playOn();
                             }),
                             WhileAlive(playOn));
        return;
    }
    GAEvent("AD_LevelCompente_" + Padded(PlayerLevel()));
    if (bMSService) bMSService->ClickNextLevelShowInt();
    playOn();
}

void UI_Finished::GameReSet() {
    // The level is advanced before the event is sent, so PlayerLevel() is read after the change
    // and the event names the level being entered.
    if (userDataService) userDataService->AddOnSubLevel(1, isGetDoubleReward);
    GAEvent("LevelEnter_" + Padded(PlayerLevel()));
    if (gameService) gameService->GameProcessing(false);
    if (mapManager) mapManager->ReSetMap();
    if (playerManager) playerManager->ReSetPlayerToStartPoint();
    CloseSelf();
}

void UI_Finished::PayAndGoToMenu() {
    if (userDataService) userDataService->AddOnSubLevel(1, isGetDoubleReward);
    // As the last map's window goes back: the next start builds the next level's map.
    CloseSelf();
    if (gameService) gameService->GameNotStarted();
}

void UI_Finished::ToSandBoxOnClick() {
    if (isGetDoubleReward) {
        // Unlike CompleteLevelThen, this route logs no event and makes no pacing call. Without an
        // SDK it falls through to ToSandBox with the flag still set.
        if (auto* sdk = SDKManager::Ins()) {
            sdk->ShowRewardedAds(WhileAlive([this] { ToSandBox(); }), WhileAlive([this] { ToSandBox(); }));
            return;
        }
    }
    ToSandBox();
}

void UI_Finished::ToSandBox() {
    if (userDataService) userDataService->AddOnSubLevel(1, isGetDoubleReward);
    if (mapManager) mapManager->DeleteCurrentMap();
    if (playerManager) playerManager->ReSetPlayerToStartPoint();
    CloseSelf();
    if (gameService) gameService->GameNotStarted();
    // Declining the new-world question leaves the player in the menu, the level already paid.
    ConfirmNewWorld(WhileAlive([this] { StartSandBox(); }));
}
