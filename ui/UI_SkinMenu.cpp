/*
 * Runs the skin shop around one value, currentSelectSkin, the skin being previewed. A tapped cell
 * or a finished purchase leads to UpdateMenuInfo, which repaints the cells' marks, the name, the
 * action buttons and the figure. The figure arrives through a callback, so each request is
 * numbered and late ones are dropped. Previewing changes nothing in the user data; only the select
 * and unlock handlers do.
 */
#include "ui/UI_SkinMenu.h"

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "creatures/PlayerManager.h"
#include "data/LanguageService.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UI_GoldNotEnough.h"
#include "ui/UI_Menu.h"
#include "ui/UI_SkinItem.h"
#include "ui/UI_Turntable.h"

BW_REGISTER_COMPONENT(UI_SkinMenu);

void UI_SkinMenu::Init() {
    UIGameWindow::Init();
    skinItemRoot = FindInWindow("skinItemRoot");
    skinView = FindInWindow("skinView");
    skinIdleRoot = FindInWindow("skinIdleRoot");
    if (!skinItemRoot || !skinView) engine::Log::Error("UI_SkinMenu: the template has no skinItemRoot or skinView");
    skinItems.clear();
    if (skinItemRoot) {
        int32_t i = 0;
        for (const auto& child : skinItemRoot->children()) {
            auto* item = child->GetComponent<UI_SkinItem>();
            if (!item) continue;
            // Skin ids come from the order of the cells under the root. A child without
            // UI_SkinItem uses up no number, so reordering the cells changes which skin each one
            // stands for.
            item->Init(i++, this);
            skinItems.push_back(item);
        }
    }
    backButton = BindButton("backButton", [this] { BackOnClick(); });
    adUnlockButton = BindButton("adUnlockButton", [this] { ADUnLockSkinOnClick(); });
    selectSkinButton = BindButton("selectSkinButton", [this] { SelectSkinOnClick(); });
    goldUnlockButton = BindButton("goldUnlockButton", [this] { GoldUnlockSkinOnClick(); });
    toTurntableButton = BindButton("toTurntableButton", [this] { ToTurntableOnClick(); });
    goldUnlockText = Bind<engine::Text>("goldUnlockText");
    goldText = Bind<engine::Text>("goldText");
    if (engine::GameObject* o = FindInWindow("skinNameText")) skinNameText = o->GetComponent<engine::Text>();
}

void UI_SkinMenu::OnOpen() {
    UIGameWindow::OnOpen();
    // No skin has this id, so the call below gets past the same-skin check even if the worn skin
    // was also the last one previewed. Without it the figure destroyed in OnClose would not come
    // back.
    currentSelectSkin = -1;
    if (userData) UpdateMenuInfo(userData->currentSkin, false);
    ShowGoldLive(goldText);
}

void UI_SkinMenu::OnClose() {
    UIGameWindow::OnClose();
    // The player's figure takes on the chosen skin when the shop closes, not at the moment of
    // choosing.
    if (playerManager) playerManager->UpdatePlayerSkin();
    UnLoadSkinInstance();
}

// Pass repeating as true when the skin is the same but its ownership or use has changed. Otherwise
// the early return leaves the old marks and buttons on screen.
void UI_SkinMenu::UpdateMenuInfo(int32_t selectID, bool repeating) {
    if (!repeating && selectID == currentSelectSkin) return;
    currentSelectSkin = selectID;
    if (userDataService) {
        for (UI_SkinItem* item : skinItems)
            item->UpdateItem(item->itemID == userData->currentSkin, !userDataService->HasSkin(item->itemID));
    }
    if (skinNameText && languageService)
        skinNameText->SetText(languageService->GetLanguage(kSkinNameTextBase + selectID));
    UpdateButtonState();
    UpdateSkinView(selectID);
}

void UI_SkinMenu::SetShown(engine::Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

// Shows at most one of the four buttons. An owned skin offers only selection, and not even that
// while it is being worn.
void UI_SkinMenu::UpdateButtonState() {
    if (!userDataService || !skinServices) return;
    const int32_t s = currentSelectSkin;
    if (userDataService->HasSkin(s)) {
        SetShown(selectSkinButton, s != userData->currentSkin);
        SetShown(adUnlockButton, false);
        SetShown(goldUnlockButton, false);
        SetShown(toTurntableButton, false);
        return;
    }
    SetShown(selectSkinButton, false);
    // The video way is open to every skin that is neither sold for gold nor won on the wheel,
    // whatever the table's video flag says.
    const bool g = skinServices->SkinIsGoldUnlock(s), w = skinServices->SkinIsTurntableUnlock(s);
    SetShown(adUnlockButton, !g && !w);
    SetShown(goldUnlockButton, g && !w);
    SetShown(toTurntableButton, w && !g);
    if (g && goldUnlockText) goldUnlockText->SetText(std::to_string(skinServices->GetSkinGoldUnlockCost(s)));
}

void UI_SkinMenu::UpdateSkinView(int32_t selectID) {
    UnLoadSkinInstance();
    if (!skinServices || !skinView) return;
    // The number identifies this request. After taps on skins 2 and 5, the figure for 2 carries
    // the older number and is dropped even if it arrives last.
    int request = ++skinRequest_;
    // The service counts skins from 1 and the shop from 0, so skin 0 is requested as 1.
    skinServices->GetSkinInstances(selectID + 1, skinView,
                                   [this, life = gameObject()->Life(), request](engine::GameObject* figure) {
                                       // Once the window's object is gone, this must not be
                                       // touched, so the figure is destroyed here without calling
                                       // a member.
                                       if (life.expired()) {
                                           engine::GameObject::Destroy(figure);
                                           return;
                                       }
                                       OnSkinFigure(figure, request);
                                   });
}

void UI_SkinMenu::OnSkinFigure(engine::GameObject* figure, int request) {
    // A figure that arrives after the shop closed, or after a later skin was tapped, is released.
    if (request != skinRequest_ || !isOpening) {
        engine::GameObject::Destroy(figure);
        return;
    }
    // Kept so that the next preview or the closing of the shop can destroy it.
    currentSkinInstance = figure;
    figure->SetLocalPosition({0, 0, 0});
    figure->SetLocalScale({kSkinFigureScale, kSkinFigureScale, kSkinFigureScale});
    for (auto* sr : figure->GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->SetSortingLayer(engine::SpriteRenderer::kInterfaceLayer);
}

void UI_SkinMenu::UnLoadSkinInstance() {
    // Clearing the handle afterwards makes a second call harmless; it also runs before the first
    // figure has arrived.
    if (engine::GameObject* f = currentSkinInstance.Get()) engine::GameObject::Destroy(f);
    currentSkinInstance = {};
}

void UI_SkinMenu::ADUnLockSkinOnClick() {
    GAEvent("AD_UnlockSkin_Click_" + std::to_string(currentSelectSkin));
    if (auto* sdk = SDKManager::Ins()) sdk->ShowRewardedAds(WhileAlive([this] { UnLockSkin(); }), nullptr);
}

// Runs as the reward callback of the video, so the unlock depends on the reward and not on the
// click.
void UI_SkinMenu::UnLockSkin() {
    GAEvent("AD_UnlockSkin_" + std::to_string(currentSelectSkin));
    if (userDataService) userDataService->UnlockSkin(currentSelectSkin);
    UpdateMenuInfo(currentSelectSkin, true);
}

void UI_SkinMenu::SelectSkinOnClick() {
    if (!userDataService) return;
    userDataService->SetCurrentSelectSkin(currentSelectSkin);
    // The preview does not move, but the in-use mark and the select button do, hence the forced
    // repaint.
    UpdateMenuInfo(userData->currentSkin, true);
}

void UI_SkinMenu::GoldUnlockSkinOnClick() {
    if (!userDataService || !skinServices) return;
    int32_t price = skinServices->GetSkinGoldUnlockCost(currentSelectSkin);
    // The balance is checked before anything is taken. Too little gold opens the notice and leaves
    // gold and skins unchanged.
    if (!userDataService->GoldCompare(price)) {
        OpenWindows<UI_GoldNotEnough>();
        return;
    }
    userDataService->AddOnSubGold(-price);
    userDataService->UnlockSkin(currentSelectSkin);
    UpdateMenuInfo(currentSelectSkin, true);
}

void UI_SkinMenu::ToTurntableOnClick() {
    OpenWindows<UI_Turntable>();
    CloseSelf();
}

void UI_SkinMenu::BackOnClick() {
    CloseSelf();
    if (auto* menu = uIManager ? uIManager->GetWindows<UI_Menu>() : nullptr) menu->OpenSkinPopup();
}

// Both ways out, back and to the wheel, pass through here, so the ad service is told in either
// case, after the window has closed.
void UI_SkinMenu::CloseSelf() {
    UIGameWindow::CloseSelf();
    if (bMSService) bMSService->BackMenuBMSCtrlRawScreen();
}
