/*
 * Binds the title screen's controls once in Init and refreshes what depends on the player's record
 * at each opening: the saved world button, the gold, the tutorial hint and the skin offer. The
 * sandbox buttons lead through a check or a confirmation to MapManager and GameService, after
 * which the menu closes. The skin offer runs alongside: OpenSkinPopup picks a locked skin and
 * requests its figure, and the popup appears when OnSkinFigure receives it. Figures can arrive
 * late, so skinRequest_ is raised on each new offer and each closing, and a figure with an older
 * number is destroyed.
 */
#include "ui/UI_Menu.h"

#include <nlohmann/json.hpp>

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "creatures/PlayerManager.h"
#include "data/LanguageService.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "ui/UIManager.h"
#include "ui/UI_DataError.h"
#include "ui/UI_DebugMenu.h"
#include "ui/UI_GoldNotEnough.h"
#include "ui/UI_HelpMenu.h"
#include "ui/UI_Settings.h"
#include "ui/UI_LevelMap.h"
#include "ui/UI_SelectModeMenu.h"
#include "ui/UI_SkinMenu.h"
#include "ui/UI_Turntable.h"
#include "world/BackGroupManager.h"
#include "world/MapManager.h"
#include "world/MapService.h"

BW_REGISTER_COMPONENT(UI_Menu);

void UI_Menu::Deserialize(const nlohmann::json& j) {
    UIGameWindow::Deserialize(j);
    engine::ReadField(j, "dragonApperTime", dragonApperTime);
    engine::ReadField(j, "dragonApperInterval", dragonApperInterval);
}

void UI_Menu::Init() {
    UIGameWindow::Init();
    if (auto* l = GameLanuncher::Ins()) backGroupManager = l->GetManager<BackGroupManager>();
    startButton = BindButton("startButton", [this] { StartGame(); });
    levelsButton = BindButton("levelsButton", [this] { OpenLevelMap(); });
    sandBoxButton = BindButton("sandBoxButton", [this] { StartSandBoxOnClick(); });
    loadSandBoxButton = BindButton("loadSandBoxButton", [this] { LoadSandBoxOnClick(); });
    skinMenuButton = BindButton("skinMenuButton", [this] { OpenSkinMenu(); });
    helpButton = BindButton("helpButton", [this] { OpenHelpMenu(); });
    BindButton("settingsButton", [this] { OpenWindows<UI_Settings>(); });
    turntableButton = BindButton("turntableButton", [this] { OpenTurntable(); });
    debugButton = BindButton("debugButton", [this] { DebugOnClick(); });
    selectModeButton = BindButton("selectModeButton", [this] { OpenSelectModeMenu(); });
    quitButton = BindButton("quitButton", [this] { QuitOnClick(); });
    loadSandBoxHint = FindInWindow("loadSandBoxHint");
    selectSkinButton = BindButton("selectSkinButton", [this] { SelectSkinOnClick(); });
    adsUnlockSkinButton = BindButton("adsUnlockSkinButton", [this] { ADSUnlockSkinOnClick(); });
    goldUnLockButton = BindButton("goldUnLockButton", [this] { GoldUnLockSkinOnClick(); });
    toTurntableGetSkinButton =
        BindButton("toTurntableGetSkinButton", [this] { ToTurntableGetSkinOnClick(); });
    goldText = Bind<engine::Text>("goldText");
    goldUnlockCostText = Bind<engine::Text>("goldUnlockCostText");
    if (engine::GameObject* o = FindInWindow("skinNameText")) skinNameText = o->GetComponent<engine::Text>();
    tutorialHint = FindInWindow("tutorialHint");
    if (engine::GameObject* o = FindInWindow("tutorialHintText")) tutorialHintText = o->GetComponent<engine::Text>();
    skinPopupGO = FindInWindow("skinPopupGO");
    skinViewRoot = FindInWindow("skinViewRoot");
    if (!skinPopupGO || !skinViewRoot)
        engine::Log::Error("UI_Menu: the template has no skinPopupGO or skinViewRoot");
    isInit = true;
}

void UI_Menu::OnOpen() {
    UIGameWindow::OnOpen();
    // Read again at each opening, because a sandbox world may have been saved or put aside since
    // the last one.
    if (loadSandBoxButton) loadSandBoxButton->SetInteractable(HasSavedWorld());
    ShowGoldLive(goldText);
    // -1 lies before any running time, so a tap made during an earlier opening cannot bring the
    // hint back.
    loadHintTappedUntil_ = -1;
    // One update runs at once so that the hint is right before the first scheduled frame.
    UpdateLoadSandBoxHint();
    engine::Engine::Get().scheduler.EveryFrame([this] { UpdateLoadSandBoxHint(); }).AddTo(comp);
    DragonApper();
    OpenSkinPopup();
    ShowTutorialHint();
    if (debugButton) debugButton->gameObject()->SetActive(bMSService && bMSService->bmsConfig.Debug == 1);
    // A level above 0 is one that could not be played for want of its map; 0 means there is
    // nothing to report. This comes after OpenSkinPopup because LevelMissing closes the popup
    // again.
    if (int level = mapManager ? mapManager->TakeMissingLevel() : 0; level > 0) LevelMissing(level);
}

void UI_Menu::OnClose() {
    UIGameWindow::OnClose();
    if (loadSandBoxHint) loadSandBoxHint->SetActive(false);
    // Besides hiding the popup this raises skinRequest_, so a figure that arrives after closing is
    // discarded.
    CloseSkinPopup();
}

void UI_Menu::ShowTutorialHint() {
    if (!tutorialHint) return;
    // A new record starts finished at step 1; taking or skipping the tutorial moves it on.
    bool neverTaken = userData && userData->level == 1 && userData->guideComplete && userData->guideStep == 1;
    // Set in both directions, since the window object is reused and the hint may still be active
    // from an earlier opening.
    tutorialHint->SetActive(neverTaken);
    if (neverTaken && tutorialHintText && languageService)
        tutorialHintText->SetText(languageService->GetLanguage(kTutorialHintText));
}

void UI_Menu::QuitOnClick() {
    // The program ends after this frame; the quit hook saves the record as closing the window does.
    engine::Log::Info("UI_Menu: quit");
    engine::Engine::Get().RequestQuit();
}

void UI_Menu::UpdateLoadSandBoxHint() {
    if (!loadSandBoxHint || !loadSandBoxButton) return;
    // A button that is hidden altogether does not count as disabled, so no explanation appears for
    // something the player cannot see.
    bool disabled = !loadSandBoxButton->interactable() && loadSandBoxButton->gameObject()->activeInHierarchy();
    auto* rt = loadSandBoxButton->gameObject()->GetComponent<engine::RectTransform>();
    const engine::Engine& e = engine::Engine::Get();
    const engine::Input& input = e.input;
    bool hovered = false;
    if (disabled && rt) {
        engine::Rect r = rt->GetScreenRect();
        // A mouse rests on it; a finger has no hover, so a tap on it shows the line for a while.
        hovered = input.lastPointerDevice() == engine::PointerDevice::Mouse && r.Contains(input.mousePosition());
        // A tap that begins at 20.0 seconds keeps the hint up until 23.0; another tap in between
        // moves the end further out.
        for (const engine::Touch& t : input.touches())
            if (t.phase == engine::TouchPhase::Began && r.Contains(t.position))
                loadHintTappedUntil_ = e.time.unscaledTime + kLoadHintTapSeconds;
    }
    bool show = disabled && (hovered || e.time.unscaledTime < loadHintTappedUntil_);
    // Runs each frame, so the object is switched only when its state differs.
    if (loadSandBoxHint->activeSelf() != show) loadSandBoxHint->SetActive(show);
}

// ---- game starts --------------------------------------------------------------------------------

void UI_Menu::StartGame() {
    // The popup is closed here only if no level started; when the window itself closes, OnClose
    // takes care of it.
    if (!StartLevelAtPlayerLevel()) CloseSkinPopup();
}

void UI_Menu::StartSandBoxOnClick() {
    // Read before the confirmation, because confirming leads to NewMapConfirm and the saved world
    // may no longer be the same afterwards.
    bool asks = HasSavedWorld();
    // The answer may come much later, so the callback is tied to this menu's life through
    // WhileAlive.
    ConfirmNewWorld(WhileAlive([this] { NewMapConfirm(); }));
    if (asks) CloseSkinPopup();
}

void UI_Menu::NewMapConfirm() {
    // Asked for, never waited on: the world starts in this same step.
    if (auto* sdk = SDKManager::Ins(); sdk && sdk->ShowInterstitialAds(nullptr)) GAEvent("AD_EnterSandBox");
    CloseSkinPopup();
    StartSandBox();
}

void UI_Menu::LoadSandBoxOnClick() {
    // The save is tested before the ad request, so a player whose world cannot be read goes
    // straight to the message. Without a mapService the problem text is empty and loading goes
    // ahead.
    if (std::string why = mapService ? mapService->SavedWorldProblem() : std::string(); !why.empty()) {
        SavedWorldUnreadable(why);
        return;
    }
    if (auto* sdk = SDKManager::Ins(); sdk && sdk->ShowInterstitialAds(nullptr)) GAEvent("AD_LoadSandBox");
    LoadSandBox();
}

void UI_Menu::LoadSandBox() {
    GAEvent("LoadSandBox");
    // The map is requested before the game state changes, and the menu closes last.
    if (mapManager) mapManager->LoadSandBoxMap(true);
    if (gameService) gameService->GameProcessing(true);
    CloseSelf();
}

void UI_Menu::SavedWorldUnreadable(const std::string& why) {
    if (mapService) mapService->SetAsideSavedWorld(why);
    // With the unreadable world put aside, the button is set from a fresh HasSavedWorld instead of
    // being disabled outright.
    if (loadSandBoxButton) loadSandBoxButton->SetInteractable(HasSavedWorld());
    CloseSkinPopup();
    if (!uIManager) return;
    std::string message = languageService ? languageService->GetLanguage(kWorldUnreadableTextId) : std::string();
    // The built-in English text covers a missing language service as well as a table without this
    // entry.
    if (message.empty()) message = "Your saved world could not be read. It has been kept aside. Start a new world?";
    (void)uIManager->OpenWindowsAsync<UI_DataError>().Subscribe(
        [message, start = WhileAlive([this] { NewMapConfirm(); })](UI_DataError* w) {
            if (w) w->Tell(message, start);
        });
}

void UI_Menu::LevelMissing(int level) {
    CloseSkinPopup();
    if (!uIManager) return;
    const std::string number = std::to_string(level);
    std::string message = FormatText(kLevelMissingTextId, number);
    // A result equal to the bare number also counts as missing text: for level 12, "12" is
    // replaced by "Level 12 could not be loaded: its map is missing."
    if (message.empty() || message == number) message = "Level " + number + " could not be loaded: its map is missing.";
    (void)uIManager->OpenWindowsAsync<UI_DataError>().Subscribe([message](UI_DataError* w) {
        if (w) w->Tell(message);
    });
}

// ---- other windows ------------------------------------------------------------------------------

void UI_Menu::OpenSkinMenu() {
    OpenWindows<UI_SkinMenu>();
    CloseSkinPopup();
}

void UI_Menu::OpenHelpMenu() {
    OpenWindows<UI_HelpMenu>();
    CloseSkinPopup();
}

void UI_Menu::OpenTurntable() {
    OpenWindows<UI_Turntable>();
    CloseSkinPopup();
}

void UI_Menu::ToTurntableGetSkinOnClick() {
    OpenWindows<UI_Turntable>();
    CloseSkinPopup();
}

void UI_Menu::OpenLevelMap() {
    // Closing the popup first also invalidates a figure that is still loading, so it cannot appear
    // over the level map.
    CloseSkinPopup();
    OpenWindows<UI_LevelMap>();
}

void UI_Menu::OpenSelectModeMenu() {
    OpenWindows<UI_SelectModeMenu>();
    CloseSkinPopup();
}

void UI_Menu::DebugOnClick() {
    OpenWindows<UI_DebugMenu>();
    CloseSkinPopup();
}

// ---- skin offer ---------------------------------------------------------------------------------

void UI_Menu::OpenSkinPopup() {
    // Without skinServices the id is -1, which takes the same no-offer path as an id of 0.
    currentRandomSkinID = skinServices ? skinServices->GetRandomLockSkinID() : -1;
    if (currentRandomSkinID <= 0) {
        // Skin 0 is everyone's first skin and never offered. A figure still on its way is dropped.
        ++skinRequest_;
        UnloadSkinInstance();
        if (skinPopupGO) skinPopupGO->SetActive(false);
        return;
    }
    // The previous offer's figure goes now, not when the new one arrives, so it never stands
    // beside the new skin's name.
    UnloadSkinInstance();
    if (skinNameText && languageService)
        skinNameText->SetText(languageService->GetLanguage(kSkinNameTextBase + currentRandomSkinID));
    // The number is captured by value: if requests 4 and 5 are both under way, figure 4 arrives
    // with an outdated number and is destroyed, whichever comes first.
    int request = ++skinRequest_;
    // GetSkinInstances is asked for one more than the skin id, so skin 3 is requested as 4; names
    // and unlock checks use the plain id.
    skinServices->GetSkinInstances(currentRandomSkinID + 1, skinViewRoot,
                                   [this, life = gameObject()->Life(), request](engine::GameObject* figure) {
                                       // Tested before anything else, because with the menu gone
                                       // neither this nor skinRequest_ may be touched. The figure
                                       // was handed over to this callback, so it is destroyed
                                       // here.
                                       if (life.expired()) {
                                           engine::GameObject::Destroy(figure);
                                           return;
                                       }
                                       OnSkinFigure(figure, request);
                                   });
    // Sets the buttons for the new id without showing the popup; that is left to OnSkinFigure.
    UpdateUnlockSkinButtonState();
}

void UI_Menu::OnSkinFigure(engine::GameObject* figure, int request) {
    // Only the figure of the latest offer is shown, and none once the menu has closed.
    if (request != skinRequest_ || !isOpening) {
        engine::GameObject::Destroy(figure);
        return;
    }
    // Keeps at most one figure under the popup, even if one is still held from before.
    UnloadSkinInstance();
    currentSkinInstance = figure;
    if (skinPopupGO && currentRandomSkinID > 0) skinPopupGO->SetActive(true);
    figure->SetLocalPosition({0, 0, 0});
    figure->SetLocalScale({kSkinFigureScale, kSkinFigureScale, kSkinFigureScale});
    // The figure is built from world sprites, so each renderer is moved to the interface layer to
    // be drawn with the window.
    for (auto* sr : figure->GetComponentsInChildren<engine::SpriteRenderer>(true))
        sr->SetSortingLayer(engine::SpriteRenderer::kInterfaceLayer);
}

void UI_Menu::UnloadSkinInstance() {
    // The reference may already be empty, for instance when no figure ever arrived, so unloading
    // twice does no harm.
    if (engine::GameObject* f = currentSkinInstance.Get()) engine::GameObject::Destroy(f);
    currentSkinInstance = {};
}

void UI_Menu::CloseSkinPopup() {
    // A figure still on its way must not bring the closed popup back.
    ++skinRequest_;
    UnloadSkinInstance();
    if (skinPopupGO) skinPopupGO->SetActive(false);
}

void UI_Menu::SetShown(engine::Button* b, bool shown) {
    if (b) b->gameObject()->SetActive(shown);
}

void UI_Menu::UpdateUnlockSkinButtonState() {
    if (!userDataService || !skinServices) return;
    int id = currentRandomSkinID;
    // Ownership decides first. Right after an unlock this branch hides the three ways to obtain
    // the skin and offers to wear it, unless it is already the current one.
    if (userDataService->HasSkin(id)) {
        SetShown(selectSkinButton, userData->currentSkin != id);
        SetShown(adsUnlockSkinButton, false);
        SetShown(goldUnLockButton, false);
        SetShown(toTurntableGetSkinButton, false);
        return;
    }
    SetShown(selectSkinButton, false);
    // Each unlock way is asked separately, so a skin that allows both a video and gold shows both
    // buttons.
    SetShown(adsUnlockSkinButton, skinServices->SkinIsADSUnlock(id));
    SetShown(goldUnLockButton, skinServices->SkinIsGoldUnlock(id));
    SetShown(toTurntableGetSkinButton, skinServices->SkinIsTurntableUnlock(id));
    if (goldUnlockCostText)
        goldUnlockCostText->SetText(std::to_string(skinServices->GetSkinGoldUnlockCost(id)));
}

void UI_Menu::SelectSkinOnClick() {
    // The record changes first, since the player's look and the button state are both refreshed
    // from it; the select button then disappears because currentSkin equals the offered id.
    if (userDataService) userDataService->SetCurrentSelectSkin(currentRandomSkinID);
    if (playerManager) playerManager->UpdatePlayerSkin();
    UpdateUnlockSkinButtonState();
}

void UI_Menu::ADSUnlockSkinOnClick() {
    GAEvent("AD_UnlockSkin_Click_" + std::to_string(currentRandomSkinID));
    // The skin is unlocked in the first callback, not on the click, so the click event and the
    // unlock event can be counted apart.
    if (auto* sdk = SDKManager::Ins()) sdk->ShowRewardedAds(WhileAlive([this] { ADSUnLockSkin(); }), nullptr);
}

void UI_Menu::ADSUnLockSkin() {
    GAEvent("AD_UnlockSkin_" + std::to_string(currentRandomSkinID));
    if (userDataService) userDataService->UnlockSkin(currentRandomSkinID);
    UpdateUnlockSkinButtonState();
}

void UI_Menu::GoldUnLockSkinOnClick() {
    if (!userDataService || !skinServices) return;
    int cost = skinServices->GetSkinGoldUnlockCost(currentRandomSkinID);
    // Nothing has been changed at this point, so a player short of gold keeps both the gold and
    // the offer.
    if (!userDataService->GoldCompare(cost)) {
        OpenWindows<UI_GoldNotEnough>();
        return;
    }
    // AddOnSubGold takes a signed change: a cost of 500 is passed as -500. The test above must
    // come first, as nothing here checks the balance again.
    userDataService->AddOnSubGold(-cost);
    userDataService->UnlockSkin(currentRandomSkinID);
    UpdateUnlockSkinButtonState();
}

// ---- dragon -------------------------------------------------------------------------------------

void UI_Menu::DragonApper() {
    // With the default times the dragon flies at about 5, 20 and 35 seconds after opening: one
    // delay, then a repeating interval started from inside it.
    engine::Engine::Get()
        .scheduler
        .Delay(static_cast<float>(dragonApperTime),
               [this] {
                   if (backGroupManager) backGroupManager->PlayDragonAnimation();
                   DragonIntervalApper();
               })
        .AddTo(comp);
}

void UI_Menu::DragonIntervalApper() {
    // Started by the delay's callback, so the interval counts from the first flight and not from
    // the opening.
    engine::Engine::Get()
        .scheduler
        .Interval(static_cast<float>(dragonApperInterval),
                  [this] {
                      if (backGroupManager) backGroupManager->PlayDragonAnimation();
                  })
        .AddTo(comp);
}
