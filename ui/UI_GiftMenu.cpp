/*
 * Shows a window that hands out one of two item bundles after enough rewarded videos. Init binds
 * the template's controls, and each opening redraws the view for the current giftType. The button
 * requests a video, whose callback counts it in the user data. The video that reaches the target
 * pays out the items and closes the window, and progress is saved after every counted video.
 */
#include "ui/UI_GiftMenu.h"

#include "core/GameService.h"
#include "core/GameSounds.h"
#include "core/GlobalEvent.h"
#include "data/UserDataService.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/UI_TurntableItem.h"
#include "world/MapManager.h"

BW_REGISTER_COMPONENT(UI_GiftMenu);

void UI_GiftMenu::Init() {
    UIRewardWindow::Init();
    getGiftButton = BindButton("getGiftButton", [this] { GetGiftOnClick(); });
    backButton = BindButton("backButton", [this] { CloseSelf(); });
    adsCountText = Bind<engine::Text>("adsCountText");
    tilteText = Bind<engine::Text>("tilteText");
    giftObject_0 = FindInWindow("giftObject_0");
    giftObject_1 = FindInWindow("giftObject_1");
    if (engine::GameObject* list = FindInWindow("giftItems")) {
        for (auto& child : list->children()) {
            engine::GameObject* icon = child->FindDeep("icon");
            engine::GameObject* count = child->FindDeep("countText");
            auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
            auto* text = count ? count->GetComponent<engine::Text>() : nullptr;
            // A slot is kept only when both parts exist, so giftItemImages[i] and giftItemTexts[i]
            // belong to the same slot.
            if (!image || !text) {
                engine::Log::Error("UI_GiftMenu: gift item {} lacks its icon or countText", child->name());
                continue;
            }
            giftItemImages.push_back(image);
            giftItemTexts.push_back(text);
        }
    }
    if (giftItemImages.size() < giftContent_0.size())
        engine::Log::Error("UI_GiftMenu: the template has {} item slots for bundles of {}", giftItemImages.size(),
                           giftContent_0.size());
    if (engine::GameObject* trails = FindInWindow("giftTrails"))
        for (auto& child : trails->children()) giftTrails.push_back(child.get());
    CtrlTrail(false);
}

void UI_GiftMenu::OnOpen() {
    UIRewardWindow::OnOpen();
    UpdateInfo();
}

// Any state other than "gift" makes PlayGiftAnim just stop the pulse and reset the scale, so
// "idle" leaves both boxes at rest.
void UI_GiftMenu::OnClose() {
    CtrlTrail(false);
    UIRewardWindow::OnClose();
    PlayGiftAnim("idle");
}

void UI_GiftMenu::OnDestroy() {
    giftAnim_.Kill();
    UIRewardWindow::OnDestroy();
}

void UI_GiftMenu::CtrlTrail(bool active) {
    for (engine::GameObject* trail : giftTrails) trail->SetActive(active);
}

// Without the user data service the count reads as 0 watched.
void UI_GiftMenu::UpdateADSCount() {
    int32_t watched = userDataService ? userDataService->GetGiftWatchADSCount(giftType) : 0;
    if (adsCountText) adsCountText->SetText(std::to_string(watched) + "/" + std::to_string(GiftADSCount()));
}

void UI_GiftMenu::UpdateInfo() {
    UpdateADSCount();
    CtrlTrail(true);
    if (giftObject_0) giftObject_0->SetActive(giftType == 0);
    if (giftObject_1) giftObject_1->SetActive(giftType == 1);
    PlayGiftAnim("gift");
    if (tilteText) tilteText->SetText(giftType != 0 ? "Advanced" : "Primary");
    const auto& ids = GiftContent();
    const auto& counts = GiftContentCount();
    // The loop runs over slots, not ids. With 6 slots and 4 ids, slots 4 and 5 are hidden; ids
    // beyond the last slot are not drawn, though GetGift still adds them.
    for (size_t i = 0; i < giftItemImages.size(); ++i) {
        bool used = i < ids.size();
        // The icon must be a direct child of its slot, because its parent is what gets shown or
        // hidden here.
        giftItemImages[i]->gameObject()->parent()->SetActive(used);
        if (!used) continue;
        giftItemImages[i]->SetSprite(ItemSprite(ids[i]));
        // The slot's reward view names the item in the tooltip.
        if (auto* view = giftItemImages[i]->gameObject()->parent()->GetComponent<UI_TurntableItem>()) view->Init(ids[i]);
        // An id with no matching count shows as x1, the same default GetGift uses when it adds the
        // items.
        giftItemTexts[i]->SetText("x" + std::to_string(i < counts.size() ? counts[i] : 1));
    }
}

void UI_GiftMenu::PlayGiftAnim(const std::string& state) {
    // The pulse loops forever, so the old one has to be stopped before the scales are reset, or it
    // would keep writing to its box.
    giftAnim_.Kill();
    for (engine::GameObject* box : {giftObject_0, giftObject_1})
        if (box) box->SetLocalScale({1, 1, 1});
    if (state != "gift") return;
    engine::GameObject* box = giftType == 0 ? giftObject_0 : giftObject_1;
    if (!box) return;
    // Yoyo swings the box between scale 1 and 1.08, 0.6 seconds each way, and the link ends the
    // tween with the box.
    giftAnim_ = engine::Engine::Get()
                    .tweens.ScaleLocal(box, {1.08f, 1.08f, 1}, 0.6f)
                    .SetEase(engine::Ease::InOutSine)
                    .SetLoops(-1, engine::LoopType::Yoyo)
                    .LinkTo(box->Life());
}

void UI_GiftMenu::GetGiftOnClick() {
    GAEvent("AD_UnlockGift_Click_" + std::to_string(giftType));
    RequestVideo([this] { GetGift(); });
}

// Runs once per video, as the callback given to RequestVideo. Without the user data service
// nothing is counted or granted.
void UI_GiftMenu::GetGift() {
    if (!userDataService) return;
    int32_t watched = userDataService->AddGiftWatchADSCount(giftType, 1);
    // For example, with a target of 3, a returned total of 2 skips to the save, while 3 pays out
    // and then adds -3.
    if (watched >= GiftADSCount()) {
        GAEvent("AD_UnlockGift_" + std::to_string(giftType));
        userDataService->SetGiftState(giftType, false);
        // Back to 0 in memory only: the one save below carries it together with the items, so a quit
        // between two writes can never leave the gift used and its items missing.
        userDataService->AddGiftWatchADSCount(giftType, -watched);
        const auto& ids = GiftContent();
        const auto& counts = GiftContentCount();
        for (size_t i = 0; i < ids.size(); ++i)
            userDataService->AddItem(ids[i], i < counts.size() ? counts[i] : 1);
        GameSounds::Reward();
        GlobalEvent::Ins().Publish<eGlobalEvent::UI_Packer_UpdateGiftButtonState>();
        CloseSelf();
    }
    // The world save writes the record with it, in one store write.
    if (gameService && gameService->isSandBox && gameService->IsProcessing() && mapManager)
        mapManager->SaveCurrentMap();
    else
        userDataService->SaveUserData();
    // Runs on both paths: the new total after an ordinary video, or the restarted count after a
    // payout.
    UpdateADSCount();
}
