/*
 * Gives the windows around play their shared services and the actions that start, replay or leave
 * a game. Init looks the services up once; the other methods test those pointers and fall back or
 * do nothing when one is null. The game starts set up the map and the game state and then close
 * the main menu. Subscriptions made for one opening go into comp, which the base clears at every
 * opening and closing.
 */
#include "ui/UIGameWindow.h"

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/LanguageService.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/UIManager.h"
#include "ui/UI_Confirm.h"
#include "ui/UI_LevelReStartMenu.h"
#include "ui/UI_Menu.h"
#include "world/MapManager.h"
#include "world/MapService.h"

void UIGameWindow::Init() {
    UIBase::Init();
    GameLanuncher* l = GameLanuncher::Ins();
    if (!l) {
        engine::Log::Error("{}: no launcher to find the services", ClassName());
        return;
    }
    gameService = l->GetService<GameService>();
    userDataService = l->GetService<UserDataService>();
    // Borrowed from the service, which keeps ownership of the record.
    userData = userDataService ? userDataService->userData.get() : nullptr;
    mapService = l->GetService<MapService>();
    languageService = l->GetService<LanguageService>();
    bMSService = l->GetService<BMSService>();
    skinServices = l->GetService<SkinServices>();
    mapManager = l->GetManager<MapManager>();
    playerManager = l->GetManager<PlayerManager>();
}

void UIGameWindow::OpenSelf() {
    if (uIManager) uIManager->OpenWindows(ClassName());
}

void UIGameWindow::CloseSelf() {
    if (uIManager) uIManager->CloseWindows(ClassName());
}

// Each call adds another listener, so bind once per window instance, not at every opening. The
// listener is tied to the life of the window's object.
engine::Button* UIGameWindow::BindButton(const std::string& path, std::function<void()> onClick) {
    auto* b = Bind<engine::Button>(path);
    if (b) b->onClick.AddListener(std::move(onClick), gameObject()->Life());
    return b;
}

CallBack<> UIGameWindow::WhileAlive(std::function<void()> fn) const {
    // Holds only the life token, not the window, so a late answer finds the token expired and
    // `fn`, which may use the window, is skipped.
    return [life = gameObject()->Life(), fn = std::move(fn)] {
        if (!life.expired() && fn) fn();
    };
}

int UIGameWindow::PlayerLevel() const {
    return userDataService ? userDataService->GetLevel() : 1;
}

bool UIGameWindow::HasSavedWorld() const {
    return mapService && mapService->HasMapData();
}

void UIGameWindow::GAEvent(const std::string& eventName) {
    if (auto* sdk = SDKManager::Ins()) sdk->GAEvent(eventName);
}

std::string UIGameWindow::Padded(int level) {
    return SDKManager::GetGAIntString(level);
}

// The line is optional: a window without it is left as it is. With no player the cause counts as
// None, and a text id of 0 hides the line.
void UIGameWindow::ShowDeathCause() {
    engine::GameObject* line = FindInWindow("causeText");
    auto* text = line ? line->GetComponent<engine::Text>() : nullptr;
    if (!text) return;
    const Player* player = playerManager ? playerManager->GetPlayer() : nullptr;
    const int id = DeathCauseTextId(player ? player->DeathCause() : eDamageCause::None);
    line->SetActive(id != 0 && languageService);
    if (id != 0 && languageService) text->SetText(languageService->GetLanguage(id));
}

std::string UIGameWindow::FormatText(int id, const std::string& arg) const {
    return languageService ? languageService->GetLanguage(id, {arg}) : arg;
}

// Levels count from 1, so with 10 maps level 10 still starts and level 11 opens the restart
// window. Without a map service the count is 0 and the restart window opens as well.
bool UIGameWindow::StartLevelAtPlayerLevel() {
    int level = PlayerLevel();
    int mapCount = mapService ? mapService->MapCount() : 0;
    if (mapCount < level) {
        // Every map has been played: offer to start over instead of building a world that does not exist.
        OpenWindows<UI_LevelReStartMenu>();
        return false;
    }
    GAEvent("LevelEnter_" + Padded(level));
    // The flag tells level mode (false) from the sandbox, where StartSandBox passes true.
    if (gameService) gameService->GameProcessing(false);
    if (mapManager) mapManager->ReSetMap();
    CloseWindows<UI_Menu>();
    return true;
}

int UIGameWindow::PlayedLevel() const {
    int level = PlayerLevel();
    return gameService ? gameService->PlayedLevel(level) : level;
}

void UIGameWindow::StartReplay(int level) {
    int mapCount = mapService ? mapService->MapCount() : 0;
    if (level < 1 || level > mapCount) return;
    // Sent through the normal start so the level event is reported and the game does not enter
    // replay mode.
    if (level == PlayerLevel()) {
        // The current level is not a replay: it starts as Play does.
        StartLevelAtPlayerLevel();
        return;
    }
    if (gameService) gameService->StartReplay(level);
    if (mapManager) mapManager->ReSetMap();
    CloseWindows<UI_Menu>();
}

void UIGameWindow::StartSandBox() {
    GAEvent("EnterSandBox");
    if (mapManager) mapManager->LoadSandBoxMap(false);
    if (gameService) gameService->GameProcessing(true);
    if (userDataService) {
        userDataService->ReSetGiftWatchADSCount();
        userDataService->ReSetGiftState();
    }
    CloseWindows<UI_Menu>();
}

void UIGameWindow::LeaveGameToMenu() {
    // The save comes before GameNotStarted, while isSandBox and the map still stand as the running
    // game left them.
    if (gameService && gameService->isSandBox && mapManager) mapManager->SaveCurrentMap();
    if (gameService) gameService->GameNotStarted();
    CloseSelf();
    if (bMSService) bMSService->BackMenuBMSCtrlRawScreen();
}

void UIGameWindow::ConfirmNewWorld(CallBack<> start) {
    if (!HasSavedWorld()) {
        if (start) start();
        return;
    }
    // With no manager the question cannot be asked, so the start is dropped rather than run over a
    // saved world without consent.
    if (!uIManager) return;
    // The opening completes (or fails) by itself; the asking window may close meanwhile.
    (void)uIManager->OpenWindowsAsync<UI_Confirm>().Subscribe(
        [start = std::move(start)](UI_Confirm* confirm) {
            if (confirm) confirm->SetConfirmInfo(start, false);
        });
}

// Call it after UIBase::OnOpen, which clears comp and would end a subscription made earlier. The
// handler holds the raw `text` pointer; comp ends it when the window closes or is destroyed.
void UIGameWindow::ShowGoldLive(engine::Text* text) {
    if (!text || !userDataService || !userData) return;
    text->SetText(std::to_string(userData->gold));
    userDataService
        ->SubGoldChange([text](const int32_t& gold) { text->SetText(std::to_string(gold)); })
        .AddTo(comp);
}
