/*
 * Deciphers a stored notice at each opening and shows it for kShowSeconds before closing itself.
 * UIBase::OnOpen is called only after the game state and the text have passed their checks, so a
 * refused opening skips the text and the timer as well.
 */
#include "ui/UI_Ownership.h"

#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Text.h"
#include "ui/SEncryption.h"
#include "ui/UIManager.h"

BW_REGISTER_COMPONENT(UI_Ownership);

void UI_Ownership::Init() {
    UIBase::Init();
    if (GameLanuncher* l = GameLanuncher::Ins()) gameService = l->GetService<GameService>();
    ownershipText = Bind<engine::Text>("ownershipText");
}

void UI_Ownership::OnOpen() {
    // Without a gameService this test does not refuse, and the notice is shown.
    if (gameService && gameService->IsProcessing()) return;
    std::optional<std::string> notice = SEncryption::DecryptString(kNotice);
    if (!notice) {
        engine::Log::Error("UI_Ownership: the stored notice does not decipher under the configured cipherKey; "
                           "nothing is shown");
        return;
    }
    UIBase::OnOpen();
    if (ownershipText) ownershipText->SetText(*notice);
    // Added to comp like the subscriptions of the other windows, so that the timer is held with
    // this opening.
    engine::CurrentScheduler().Delay(kShowSeconds, [this] { CloseWindows(kClassName); }).AddTo(comp);
}

void UI_Ownership::OnClose() {
    UIBase::OnClose();
}
