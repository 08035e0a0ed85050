/*
 * Runs the choice between reviving by video and giving up. Opening shows the cause of death and
 * starts a one-second timer. A paid video leads to Rebirth, which resumes play, while the cancel
 * button and the end of the timer share CancelOnClick, which opens the lost-world window.
 */
#include "ui/UI_Rebirth.h"

#include "ads/SDKManager.h"
#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Text.h"
#include "ui/UI_SandBoxLose.h"

BW_REGISTER_COMPONENT(UI_Rebirth);

void UI_Rebirth::Init() {
    UIGameWindow::Init();
    rebirthButton = BindButton("rebirthButton", [this] { RebirthOnClick(); });
    cancelButton = BindButton("cancelButton", [this] { CancelOnClick(); });
    cancelText = Bind<engine::Text>("cancelText");
}

void UI_Rebirth::OnOpen() {
    UIGameWindow::OnOpen();
    isRebirthing = false;
    ShowDeathCause();
    StartCancelCountdown();
}

void UI_Rebirth::OnClose() {
    UIGameWindow::OnClose();
    isRebirthing = false;
}

void UI_Rebirth::ShowCountdown() {
    if (cancelText) cancelText->SetText(FormatText(kCountdownTextId, std::to_string(cancelCountdown)));
}

void UI_Rebirth::StartCancelCountdown() {
    cancelCountdown = kCountdownSeconds;
    ShowCountdown();
    // The request of a video does not stop it: a video that never pays is ended by the countdown.
    engine::CurrentScheduler()
        .Interval(1.0f,
                  [this] {
                      --cancelCountdown;
                      ShowCountdown();
                      // The text starts at 5 and reaches 0 on the fifth tick; the sixth makes the
                      // counter -1 and gives up. Testing for less than 0 is what lets the 0 stay
                      // visible for a full second.
                      if (cancelCountdown < 0) CancelOnClick();
                  })
        .AddTo(comp);
}

void UI_Rebirth::RebirthOnClick() {
    // Further clicks are ignored while a request is pending. Opening, closing and a reward that is
    // accepted each clear the flag.
    if (isRebirthing) return;
    isRebirthing = true;
    if (auto* sdk = SDKManager::Ins()) sdk->ShowRewardedAds(WhileAlive([this] { Rebirth(); }), nullptr);
}

void UI_Rebirth::Rebirth() {
    // A reward that arrives after the window gave up would revive a world already lost.
    if (!isOpening) {
        engine::Log::Info(
            "UI_Rebirth: the revive video paid after the window had given up; the world stays lost");
        return;
    }
    isRebirthing = false;
    if (gameService) gameService->GameProcessing(true);
    if (playerManager) playerManager->PlayerRebirth();
    CloseSelf();
}

void UI_Rebirth::CancelOnClick() {
    OpenWindows<UI_SandBoxLose>();
    CloseSelf();
}
