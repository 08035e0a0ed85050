/*
 * Runs the in-game HUD: it turns touches, mouse and keys into player events on the global bus, and
 * shows what the bus and the services report back. Init finds services and widgets and makes the
 * long-lived subscriptions; OnOpen resets the display for the current mode and starts a per-frame
 * callback, which works only while the game is processing. That callback settles which controls
 * are visible, then handles the joystick, the sandbox clock, the keys and the health cues. The
 * selected slot lives in the user data, and hotbar changes go through UpdateItems.
 */
#include "ui/UI_GameProcessing.h"

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "ads/BMSService.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GlobalEvent.h"
#include "core/KeyBindings.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/util/Json.h"
#include "ui/UIManager.h"
#include "ui/UIPointerHandler.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_Joystick.h"
#include "ui/UI_LevelTreasureMenu.h"
#include "ui/UI_Packer.h"
#include "ui/TouchLayout.h"
#include "ui/UI_Settings.h"
#include "world/BackGroupManager.h"
#include "world/MapManager.h"
#include "world/MapService.h"

BW_REGISTER_COMPONENT(UI_GameProcessing);

using engine::Vec2;

namespace {
GlobalEvent& Bus() {
    return GlobalEvent::Ins();
}
engine::Vec2 ScreenSize() {
    return {static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
}
} // namespace

void UI_GameProcessing::Deserialize(const nlohmann::json& j) {
    UIBase::Deserialize(j);
    // The limit on how far the knob may travel comes from the template's data, read after the base
    // class has read its own fields.
    engine::ReadField(j, "maxJoystickThumbLenght", maxJoystickThumbLenght);
}

// The order matters: BindParts passes languageService to the health cues, so services come first,
// and WireControls needs the buttons BindParts found.
void UI_GameProcessing::Init() {
    UIBase::Init();
    FindServices();
    BindParts();
    engine::LifeToken life = gameObject()->Life();
    WireControls(life);
    CollectSlots();
    ListenToTheGame(life);
    ShowButton(sleepButton, false);
    // Kept in life_, so it lasts from Init until OnDestroy, whether or not the HUD is open. A
    // change in the item list redraws the hotbar with the same slot selected.
    if (userDataService)
        userDataService->SubOnItemListChange([this](const bool&) { UpdateCurrentSelectItem(); }).AddTo(life_);
}

void UI_GameProcessing::FindServices() {
    // Without a launcher none of these pointers is assigned here, which is why the methods below
    // test a service before using it.
    if (auto* l = GameLanuncher::Ins()) {
        mapService = l->GetService<MapService>();
        gameService = l->GetService<GameService>();
        itemService = l->GetService<ItemService>();
        languageService = l->GetService<LanguageService>();
        userDataService = l->GetService<UserDataService>();
        // A borrowed pointer: the object belongs to the service, and this stays valid only while
        // the service keeps that same object.
        userData = userDataService ? userDataService->userData.get() : nullptr;
        mapManager = l->GetManager<MapManager>();
        playerManager = l->GetManager<PlayerManager>();
        backGroupManager = l->GetManager<BackGroupManager>();
        bMSService = l->GetService<BMSService>();
    }
}

// The HUD's parts, by their names in the template.
void UI_GameProcessing::BindParts() {
    canvasRtm = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->rectTransform() : nullptr;

    itemRoot = FindInWindow("itemRoot");
    openPackButton = Bind<engine::Button>("openPackButton");
    jumpButton = Bind<engine::Button>("jumpButton");
    attackButton = Bind<engine::Button>("attackButton");
    edibleItemButton = Bind<engine::Button>("edibleItemButton");
    sleepButton = Bind<engine::Button>("sleepButton");
    igniteTNTButton = Bind<engine::Button>("igniteTNTButton");
    // Jump and attack are bound twice from the same object: as a button, to show or hide it, and
    // as a pointer handler, to react to the press itself.
    jumpPointerHandler = Bind<UIPointerHandler>("jumpButton");
    attackPointerHandler = Bind<UIPointerHandler>("attackButton");
    levelText = Bind<engine::Text>("levelText");
    worldTimeBG = FindInWindow("worldTimeBG");
    worldTimeText = Bind<engine::Text>("worldTimeText");
    myJoystickRoot = Bind<engine::RectTransform>("myJoystickRoot");
    myJoystickBG = Bind<engine::RectTransform>("myJoystickBG");
    myJoystickThumb = Bind<engine::RectTransform>("myJoystickThumb");
    pauseButton = Bind<engine::Button>("pauseButton");
    playerHPImage = Bind<engine::Image>("playerHPImage");
    tipsText = Bind<engine::Text>("tipsText");
    sleepMask = Bind<engine::Image>("sleepMask");
    goldText = Bind<engine::Text>("goldText");
    sandBoxTipsButton = Bind<engine::Button>("sandBoxTipsButton");
    randomBlockCountText = Bind<engine::Text>("randomBlockCountText");
    levelTargetObject = FindInWindow("levelTargetObject");
    playerInputObject = FindInWindow("playerInputObject");
    playerInputField = Bind<engine::InputField>("playerInputField");
    levelTreasureButton = Bind<engine::Button>("levelTreasureButton");
    levelTreasureCloseTimeText = Bind<engine::Text>("levelTreasureCloseTimeText");
    openPackGuide = FindInWindow("openPackGuide");
    selectSwordGuide = FindInWindow("selectSwordGuide");
    selectBlockGuide = FindInWindow("selectBlockGuide");
    // The hint line is optional, so its object is looked up before anything is bound.
    keyHintText = FindInWindow("keyHintText") ? Bind<engine::Text>("keyHintText") : nullptr;
    keyBadges_.clear();
    // Badges all share one name, so a lookup by name could not tell them apart; the walk gathers
    // every one below this window. It is a std::function because a lambda has to be nameable to
    // call itself.
    std::function<void(engine::GameObject*)> collect = [&](engine::GameObject* o) {
        for (auto& c : o->children()) {
            if (c->name() == "keyBadge") keyBadges_.push_back(c.get());
            collect(c.get());
        }
    };
    collect(gameObject());
    healthCues.Bind(Bind<engine::Image>("hungerMark"), Bind<engine::Text>("lowHealthWarning"),
                    Bind<engine::Image>("eatPointer"), languageService);
}

void UI_GameProcessing::WireControls(const engine::LifeToken& life) {
    // Jump and attack act the moment they are touched, not on release.
    if (jumpPointerHandler) jumpPointerHandler->downCallBack = [this] { PlayerDesiredJump(); };
    if (attackPointerHandler) attackPointerHandler->downCallBack = [this] { PlayerAttack(); };
    // Skips buttons the template lacks and ties each listener to the window's life token.
    // Capturing life by reference is fine here, since the helper itself does not outlive this
    // method.
    auto bind = [&life](engine::Button* b, std::function<void()> fn) {
        if (b) b->onClick.AddListener(std::move(fn), life);
    };
    bind(sleepButton, [this] { PlayerSleep(); });
    bind(igniteTNTButton, [this] { IgniteTNT(); });
    bind(edibleItemButton, [this] { PlayerEdibleItem(); });
    bind(openPackButton, [this] { OpenUIPack(); });
    bind(pauseButton, [this] { OpenGamePause(); });
    bind(sandBoxTipsButton, [this] { CloseSandBoxTips(); });
    bind(levelTreasureButton, [this] { OpenLevelTreasureMenu(); });
    if (playerInputField)
        playerInputField->onEndEdit.AddListener([this](const std::string& t) { PlayerInputOnEndEdit(t); },
                                                life);
}

// The hotbar slots, numbered in their order under itemRoot.
void UI_GameProcessing::CollectSlots() {
    items.clear();
    if (itemRoot) {
        for (size_t i = 0; i < itemRoot->childCount(); ++i) {
            auto* slot = itemRoot->GetChild(i)->GetComponent<UI_ItemListItem>();
            if (!slot) continue;
            // A slot's number is its child index. It matches the slot's place in `items` as long
            // as each child of itemRoot carries the component, because a skipped child still uses
            // up a number.
            slot->Init(static_cast<int32_t>(i));
            items.push_back(slot);
        }
    }
}

// What the player and the world tell the HUD over the bus.
void UI_GameProcessing::ListenToTheGame(const engine::LifeToken& life) {
    GlobalEvent& bus = Bus();
    // These listeners are tied to the object's life, not to an opening, so their handlers must
    // also work while the HUD is closed.
    bus.Listen<eGlobalEvent::UI_GameProcessing_UpdateItem>([this](int32_t id) { UpdateItems(id); }, life);
    bus.Listen<eGlobalEvent::UI_GameProcessing_UpdatePlayerHPShow>([this](float v) { UpdatePlayerHPShow(v); }, life);
    bus.Listen<eGlobalEvent::UI_GameProcessing_UpdateSleepButtonActive>(
        [this](bool on) { UpdateSleepButtonActive(on); }, life);
    bus.Listen<eGlobalEvent::UI_GameProcessing_UpdateIgniteTNTButtonActive>(
        [this](bool on) { UpdateIgniteTNTButtonActive(on); }, life);
    bus.Listen<eGlobalEvent::UI_GameProcessing_PlayerInputActive>(
        [this](bool on, std::string text) { PlayerInputActive(on, text); }, life);
    bus.Listen<eGlobalEvent::UI_GameProcessing_ReStartLevelTreasureCloseTime>(
        [this] { ReStartLevelTreasureCloseTime(); }, life);
    // A short toast when the world is saved during play (sleeping, or the program going to the background).
    if (mapService)
        mapService
            ->SubOnMapSaved([this](const bool&) {
                // The subscription outlasts an opening, so a save made while the HUD is closed has
                // to be filtered out here.
                if (isOpening) ShowTips(Localized(kWorldSavedTextId, "Your world has been saved"));
            })
            .AddTo(life_);
}

void UI_GameProcessing::OnDestroy() {
    // The subscriptions, timers and tween hold lambdas that capture this, so they are stopped
    // before the base class tears down.
    life_.Dispose();
    levelTreasureDelayCloseDB.Dispose();
    showTipsDisposable.Dispose();
    sleepDisposable.Dispose();
    sleepTweener.Kill();
    UIBase::OnDestroy();
}

// Brings the HUD in line with the current mode, sandbox or level. Subscriptions made here are made
// anew on each opening and go into comp, apart from life_, which holds those made by Init.
void UI_GameProcessing::OnOpen() {
    UIBase::OnOpen();
    bool sandBox = gameService && gameService->isSandBox;
    StartLevelTreasureDelayClose();

    if (playerInputField) {
        // Text can be typed in sandbox mode; in a level the same field just displays it.
        playerInputField->readOnly = !sandBox;
        playerInputField->SetTextWithoutNotify("");
    }
    if (playerInputObject) playerInputObject->SetActive(false);

    if (sleepMask) sleepMask->gameObject()->SetActive(false);
    if (levelTargetObject) levelTargetObject->SetActive(!sandBox);

    // The current count is fetched first, as the subscription that follows is there for later
    // changes.
    UpdateRandomBlockCountText(mapManager ? mapManager->GetRandomBlockCount() : 0);
    if (mapManager)
        mapManager->SubLastRandomBlockCount([this](const int32_t& n) { UpdateRandomBlockCountText(n); })
            .AddTo(comp);

    ShowButton(sandBoxTipsButton, false);
    // The flag is set when the tip is shown, not when it is dismissed, so a tip left open still
    // counts as seen.
    if (sandBox && userData && !userData->sandBoxGuidComplete) {
        ShowButton(sandBoxTipsButton, true);
        userData->sandBoxGuidComplete = true;
    }

    if (worldTimeBG) worldTimeBG->SetActive(sandBox);
    Player* player = playerManager ? playerManager->GetPlayer() : nullptr;
    // The cues work with a fraction of full health. The check on maxHP avoids dividing by zero,
    // and with no player the fraction is 1, meaning full.
    healthCues.Reset(player && player->maxHP > 0 ? player->currentHP / player->maxHP : 1.0f);
    if (player)
        player
            ->SubOnHurt([this](const Player::Hurt& hurt) {
                // OnHurt stands first in the condition, so the cues hear of each hurt even when no
                // tip can be shown. The interval is cut to a whole number for the text: 4.5 would
                // read 4.
                if (healthCues.OnHurt(hurt.cause) && languageService && playerManager)
                    ShowTips(languageService->Format(HUDHealthCues::kHungerTipsTextId,
                                                     static_cast<int>(playerManager->surviveDamageInterval)));
            })
            .AddTo(comp);
    updateInterval = 0;
    UpdateWorldTime();
    UpdateLevelInfo();
    UpdateCurrentSelectItem();
    // Marked dirty so that the call below applies the visibility even if it equals what was last
    // recorded.
    touchControlsDirty_ = true;
    UpdateTouchControls();

    // The callback runs each frame while the HUD is open, but the work is skipped unless the game
    // is processing.
    engine::Engine::Get()
        .scheduler
        .EveryFrame([this] {
            if (gameService && gameService->IsProcessing()) OnUpdate();
        })
        .AddTo(comp);

    if (userDataService) {
        if (goldText) goldText->SetText(std::to_string(userData->gold));
        userDataService
            ->SubGoldChange([this](const int32_t& gold) {
                if (goldText) goldText->SetText(std::to_string(gold));
            })
            .AddTo(comp);
    }
}

// Leaves nothing half done for the next opening. A sleep in progress loses both its fade and its
// delayed end, so the mask is hidden here by hand. The joystick is centred and PlayerStop is sent,
// since a finger still on it would otherwise leave the player walking.
void UI_GameProcessing::OnClose() {
    UIBase::OnClose();
    sleepTweener.Kill();
    sleepDisposable.Dispose();
    if (sleepMask) sleepMask->gameObject()->SetActive(false);
    isTouchDown = false;
    if (myJoystickThumb) myJoystickThumb->SetLocalPosition({0, 0});
    Bus().Publish<eGlobalEvent::PlayerStop>();
    levelTreasureDelayCloseDB.Dispose();
}

// ---- helpers --------------------------------------------------------------------------------------

void UI_GameProcessing::ShowButton(engine::Button* b, bool on) {
    if (b) b->gameObject()->SetActive(on);
}

// An empty translation counts as missing, so the fallback also covers an absent service.
std::string UI_GameProcessing::Localized(int32_t id, const std::string& fallback) const {
    std::string s = languageService ? languageService->GetLanguage(id) : std::string();
    return s.empty() ? fallback : s;
}

Vec2 UI_GameProcessing::ScreenToCanvas(Vec2 screen) const {
    // Without a canvas both sizes passed on are the screen's.
    Vec2 canvas = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->size() : ScreenSize();
    return UI_Joystick::ToCanvas(screen, canvas, ScreenSize());
}

engine::Rect UI_GameProcessing::JoystickArea() const {
    if (!myJoystickRoot) return {};
    Vec2 canvas = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->size() : ScreenSize();
    return UI_Joystick::CanvasRect(*myJoystickRoot, canvas, ScreenSize());
}

Vec2 UI_GameProcessing::JoystickBasePosition() const {
    if (!myJoystickBG) return {};
    // The base's centre is converted to canvas units, the same as the touch position, so that
    // UpdateJoystick can subtract one from the other.
    return ScreenToCanvas(myJoystickBG->GetScreenRect().Center());
}

// ---- operations -----------------------------------------------------------------------------------

void UI_GameProcessing::SetPlayerInputStop() {
    isTouchDown = false;
    Bus().Publish<eGlobalEvent::PlayerStop>();
}

void UI_GameProcessing::OpenSelf() {
    OpenWindows(kClassName);
}
void UI_GameProcessing::CloseSelf() {
    CloseWindows(kClassName);
}

void UI_GameProcessing::ShowTips(const std::string& content) {
    if (!tipsText) return;
    tipsText->SetText(content);
    tipsText->gameObject()->SetActive(true);
    // Cancels the previous tip's timer, which would otherwise hide the new tip too early.
    showTipsDisposable.Dispose();
    showTipsDisposable = engine::Engine::Get().scheduler.Delay(kTipsSeconds, [this] {
        if (tipsText) tipsText->gameObject()->SetActive(false);
    });
}

// Stores the selection and redraws the hotbar. Despite its name, selectID is a slot index:
// SelectSlot publishes the slot's number, and the mouse wheel steps it within the slot count.
void UI_GameProcessing::UpdateItems(int32_t selectID) {
    if (!userDataService) return;
    // Stored before the redraw, because HandHoldsFood below asks the service for the currently
    // selected item.
    userDataService->SetCurrentSelectItemID(selectID);
    std::vector<ItemData>& inventory = userDataService->CurrentModeItemData();
    // Stops at the shorter of the two lists, so an inventory larger than the hotbar is shown in
    // part and a smaller one leaves the remaining slots untouched.
    for (size_t i = 0; i < items.size() && i < inventory.size(); ++i)
        items[i]->OnUpdate(inventory[i]);
    ShowButton(edibleItemButton, HandHoldsFood());
}

bool UI_GameProcessing::HandHoldsFood() const {
    const ItemConfig* config = itemService && userDataService
                                   ? itemService->GetItemConfig(userDataService->GetCurrentSelectItemData())
                                   : nullptr;
    // Only food that can be used is eaten.
    return config && config->CanUse == 1 && config->ItemType == 2;
}


void UI_GameProcessing::UpdateCurrentSelectItem() {
    if (userData) UpdateItems(userData->curSelectItemID);
}

void UI_GameProcessing::UpdateWorldTime() {
    if (!worldTimeText || !backGroupManager) return;
    // Rounded down to the full hour, so 13.75 shows as 13:00.
    int hour = static_cast<int>(std::floor(backGroupManager->GetThatDayTime()));
    worldTimeText->SetText(std::to_string(hour) + ":00");
}

// The player's stored level is just the starting point: gameService, when present, decides which
// level is being played. With no user data it starts from 1.
int32_t UI_GameProcessing::PlayedLevel() const {
    int32_t level = userDataService ? userDataService->GetLevel() : 1;
    return gameService ? gameService->PlayedLevel(level) : level;
}

void UI_GameProcessing::UpdateLevelInfo() {
    if (!levelText || !languageService) return;
    bool sandBox = gameService && gameService->isSandBox;
    // The same text field shows the world's day in sandbox mode and the level number otherwise.
    int32_t number = sandBox ? (backGroupManager ? backGroupManager->worldDay : 1) : PlayedLevel();
    levelText->SetText(languageService->Format(sandBox ? kDayTextId : kLevelTextId, number));
}

void UI_GameProcessing::UpdateRandomBlockCountText(int32_t count) {
    int32_t total = userDataService ? userDataService->GetLevelRandomBlockCount(PlayedLevel()) : 0;
    bool sandBox = gameService && gameService->isSandBox;
    // Narrows what OnOpen set: a level with no blocks to find hides the target too. With 3 passed
    // in and a total of 12 the text reads 3/12; with a total of 0 it is left as it was.
    if (levelTargetObject) levelTargetObject->SetActive(!sandBox && total > 0);
    if (total > 0 && randomBlockCountText)
        randomBlockCountText->SetText(std::to_string(count) + "/" + std::to_string(total));
}

void UI_GameProcessing::UpdatePlayerHPShow(float fraction) {
    if (playerHPImage) playerHPImage->SetFillAmount(fraction);
    healthCues.SetHealth(fraction);
}

// Searches in slot order and returns the first usable food's slot object, or null if there is
// none. The health cues receive the result every frame.
engine::GameObject* UI_GameProcessing::FirstFoodSlot() const {
    if (!itemService) return nullptr;
    for (UI_ItemListItem* slot : items) {
        if (!slot->itemData.HasData()) continue;
        const ItemConfig* c = itemService->GetItemConfig(slot->itemData);
        if (c && c->CanUse == 1 && c->ItemType == 2) return slot->gameObject();
    }
    return nullptr;
}

void UI_GameProcessing::UpdateSleepButtonActive(bool active) {
    ShowButton(sleepButton, active);
}

void UI_GameProcessing::UpdateIgniteTNTButtonActive(bool active) {
    ShowButton(igniteTNTButton, active);
}

void UI_GameProcessing::PlayerInputActive(bool active, const std::string& content) {
    if (playerInputObject) playerInputObject->SetActive(active);
    if (playerInputField) playerInputField->SetTextWithoutNotify(content);
}

// ---- level treasure countdown ----------------------------------------------------------------------

void UI_GameProcessing::StartLevelTreasureDelayClose() {
    // A replay offers no treasure.
    bool sandBox = gameService && gameService->isSandBox;
    bool replay = gameService && gameService->IsReplay();
    if (sandBox || replay || !userDataService ||
        userDataService->GetLevelTreasureState(userDataService->GetLevel())) {
        ShowButton(levelTreasureButton, false);
        return;
    }
    isInLevelTreasure = false;
    levelTreasureCloseTime = kLevelTreasureSeconds;
    ShowButton(levelTreasureButton, true);
    if (levelTreasureCloseTimeText)
        levelTreasureCloseTimeText->SetText(std::to_string(levelTreasureCloseTime));
    levelTreasureDelayCloseDB.Dispose();
    // Ticks once a second. The window's opening is asynchronous and may fail, so each tick checks
    // that a claimed pause is still backed by a window that is loading or open.
    levelTreasureDelayCloseDB = engine::Engine::Get().scheduler.Interval(1.0f, [this] {
        if (isInLevelTreasure && !LevelTreasureWindowUp()) {
            // Its opening failed, or it closed without handing the countdown back: go on counting.
            isInLevelTreasure = false;
        }
        if (isInLevelTreasure) return; // paused while the treasure window is open
        --levelTreasureCloseTime;
        if (levelTreasureCloseTimeText)
            levelTreasureCloseTimeText->SetText(std::to_string(levelTreasureCloseTime));
        // The limit is below zero, so 0 stays on display for one more tick. Starting from 3, the
        // count goes 2, 1, 0 and the button disappears on the fourth tick.
        if (levelTreasureCloseTime < 0) {
            ShowButton(levelTreasureButton, false);
            levelTreasureDelayCloseDB.Dispose();
        }
    });
}

// Refills the count for the interval StartLevelTreasureDelayClose set up; it does not create one.
// Lifting the pause flag is what lets the next tick count again.
void UI_GameProcessing::ReStartLevelTreasureCloseTime() {
    isInLevelTreasure = false;
    levelTreasureCloseTime = kLevelTreasureSeconds;
    if (levelTreasureCloseTimeText)
        levelTreasureCloseTimeText->SetText(std::to_string(levelTreasureCloseTime));
    bool sandBox = gameService && gameService->isSandBox;
    bool replay = gameService && gameService->IsReplay();
    // The conditions are tested again because the treasure may have been taken since the countdown
    // began.
    ShowButton(levelTreasureButton, !sandBox && !replay && userDataService &&
                                        !userDataService->GetLevelTreasureState(userDataService->GetLevel()));
}

bool UI_GameProcessing::LevelTreasureWindowUp() const {
    if (!uIManager) return false;
    // Loading counts as up. Otherwise a tick falling between the click and the window's appearance
    // would lift the pause too soon.
    if (uIManager->IsLoading(UI_LevelTreasureMenu::kClassName)) return true;
    UIBase* window = uIManager->GetWindows(UI_LevelTreasureMenu::kClassName);
    return window && window->isOpening;
}

void UI_GameProcessing::OpenLevelTreasureMenu() {
    // Set before the opening is requested, so no tick counts down while the window loads.
    isInLevelTreasure = true;
    OpenWindows<UI_LevelTreasureMenu>();
}

// ---- buttons ---------------------------------------------------------------------------------------

void UI_GameProcessing::PlayerDesiredJump() {
    Bus().Publish<eGlobalEvent::PlayerJump>();
}
void UI_GameProcessing::PlayerAttack() {
    Bus().Publish<eGlobalEvent::PlayerAttack>();
}
void UI_GameProcessing::IgniteTNT() {
    Bus().Publish<eGlobalEvent::PlayerIgniteTNT>();
}
void UI_GameProcessing::PlayerEdibleItem() {
    Bus().Publish<eGlobalEvent::PlayerEdibleItem>();
}
void UI_GameProcessing::OpenUIPack() {
    if (PauseWindowUp()) return; // the bag never opens over the pause window
    OpenWindows<UI_Packer>();
}

void UI_GameProcessing::OpenGamePause() {
    // The pause window arrives with the menus; until its template exists the key does nothing.
    if (!engine::Engine::Get().assets.Exists(engine::AssetKind::Template, "UI_GamePause")) {
        engine::Log::Info("UI_GameProcessing: there is no pause window yet");
        return;
    }
    OpenWindows<UI_GamePause>();
}

void UI_GameProcessing::CloseSandBoxTips() {
    ShowButton(sandBoxTipsButton, false);
}

void UI_GameProcessing::PlayerInputOnEndEdit(const std::string& text) {
    Bus().Publish<eGlobalEvent::PlayerInputContent>(std::string(text));
}

void UI_GameProcessing::PlayerSleep() {
    // By day the request ends with a tip. Otherwise the event is sent to the player first, and
    // Sleep then handles the darkening and the getting up.
    if (backGroupManager && backGroupManager->isDay()) {
        ShowTips(Localized(kSleepTipsTextId, "You can only sleep at night"));
        return;
    }
    Bus().Publish<eGlobalEvent::PlayerSleep>();
    Sleep();
}

void UI_GameProcessing::SetSleepMaskAlpha(float a) {
    if (sleepMask) sleepMask->color.a = a;
}

// Plays the night in two fades. The mask darkens from 0 to 1, the clock is set and a sandbox world
// saved at full dark, then it clears from 1 to 0. The separate 2 second delay hides the mask and
// wakes the player.
void UI_GameProcessing::Sleep() {
    // Pressing sleep again during a fade starts over, so the running one is stopped before the
    // mask goes back to clear.
    sleepTweener.Kill();
    if (sleepMask) {
        sleepMask->gameObject()->SetActive(true);
        SetSleepMaskAlpha(0);
    }
    auto& tweens = engine::Engine::Get().tweens;
    engine::LifeToken life = gameObject()->Life();
    sleepTweener = tweens.Float(0, 1, 1, [this](float a) { SetSleepMaskAlpha(a); })
                       .LinkTo(life)
                       .OnComplete([this, life] {
                           // The completion handler captures this, so it checks that the window
                           // still exists before touching any member.
                           if (life.expired()) return;
                           // Done while the mask is opaque, so the jump in time is not seen.
                           if (backGroupManager) backGroupManager->SetTime(static_cast<float>(kWakeHour));
                           if (gameService && gameService->isSandBox) {
                               if (mapService && userDataService)
                                   mapService->SavePlayerResetPoint(userDataService->PlayerPosition());
                               if (mapManager) mapManager->SaveCurrentMap();
                           }
                           // Stored in the same member as the first fade, so a Kill from OnClose
                           // or OnDestroy stops whichever half is running.
                           sleepTweener =
                               engine::Engine::Get()
                                   .tweens.Float(1, 0, 1, [this](float a) { SetSleepMaskAlpha(a); })
                                   .LinkTo(life);
                       });
    sleepDisposable.Dispose();
    sleepDisposable = engine::Engine::Get().scheduler.Delay(2.0f, [this] {
        if (sleepMask) sleepMask->gameObject()->SetActive(false);
        // The player gets up. The event toggles the bed, so it is sent only to a player still in it:
        // one who walked off or pressed sleep again meanwhile would be put back to bed.
        Player* player = playerManager ? playerManager->GetPlayer() : nullptr;
        if (player && player->sleeping) Bus().Publish<eGlobalEvent::PlayerSleep>();
    });
}

// ---- per frame -------------------------------------------------------------------------------------

void UI_GameProcessing::OnUpdate() {
    // Comes first because UpdateJoystick accepts a new touch only while the touch controls are
    // shown.
    UpdateTouchControls();
    UpdateJoystick();
    if (gameService && gameService->isSandBox) {
        updateInterval += engine::Engine::Get().time.deltaTime;
        if (updateInterval > kInfoRefreshSeconds) {
            // Subtracts the interval instead of zeroing the sum, so the excess is carried over:
            // with a limit of 1 and a sum of 1.02, the next round starts at 0.02 and the refresh
            // does not drift.
            updateInterval -= kInfoRefreshSeconds;
            UpdateLevelInfo();
            UpdateWorldTime();
        }
    }
    HandleDesktopKeys();
    // The eat key as the hint line names it ("-" there when none is bound: then no key is named).
    std::string eatKey = KeyBindings::Get().Shown(KeyAction::Eat);
    if (eatKey == "-") eatKey.clear();
    healthCues.Update(engine::Engine::Get().time.deltaTime,
                      {edibleItemButton, HandHoldsFood(),
                       eatKey, FirstFoodSlot()});
}

// Follows one press from start to end: detect a new press, claim it if it lies in the joystick's
// area, notice its release, and while it is held move the knob and publish the direction. The
// mouse takes the finger's place when there are no touches.
void UI_GameProcessing::UpdateJoystick() {
    const engine::Input& input = engine::Engine::Get().input;
    const int touchCount = input.touchCount();
    if (touchCount > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began && bMSService)
        bMSService->BMSPlayingClickShowRawScreen();

    bool newTouch = false;
    if (touchCount > 0) {
        // Looks at the last touch in the list and ignores one that lands on another UI element.
        const engine::Touch& last = input.GetTouch(touchCount - 1);
        newTouch = last.phase == engine::TouchPhase::Began && !input.IsPointerOverUI(last.position);
    } else {
        newTouch = input.GetMouseButtonDown(0) && !input.IsPointerOverUI(input.mousePosition());
    }

    engine::Rect area = JoystickArea();
    // A press already being followed is kept: further fingers cannot take over the joystick until
    // it ends.
    if (newTouch && !isTouchDown && TouchControlsShown()) {
        bool sandBox = gameService && gameService->isSandBox;
        if (!sandBox) {
            // A tap on the world dismisses a sign's text.
            if (playerInputObject) playerInputObject->SetActive(false);
            if (playerInputField) playerInputField->SetTextWithoutNotify("");
        }
        // If no touch lies in the area, the candidate remains this default, and the Contains test
        // below is made on it.
        Vec2 candidate = defultTouchPoint;
        if (touchCount == 0) {
            candidate = input.mousePosition();
        } else {
            for (const engine::Touch& t : input.touches()) {
                if (area.Contains(ScreenToCanvas(t.position))) {
                    candidate = t.position;
                    // Remembered because a touch's position in the list can change as other
                    // fingers come and go; the id is what finds it again on later frames.
                    currentTouchFingerId = t.fingerId;
                    break;
                }
            }
        }
        Vec2 point = ScreenToCanvas(candidate);
        if (area.Contains(point)) isTouchDown = true;
    }

    const engine::Touch* finger = nullptr;
    if (isTouchDown && touchCount > 0)
        for (const engine::Touch& t : input.touches())
            if (t.fingerId == currentTouchFingerId) finger = &t;

    if (isTouchDown) {
        // With touches, just the claimed finger's own end counts, so lifting another finger does
        // not stop the player.
        bool ended = touchCount > 0 ? (finger && (finger->phase == engine::TouchPhase::Ended ||
                                                  finger->phase == engine::TouchPhase::Canceled))
                                    : input.GetMouseButtonUp(0);
        if (ended) {
            isTouchDown = false;
            Bus().Publish<eGlobalEvent::PlayerStop>();
        }
    }

    if (isTouchDown) {
        Vec2 position = touchCount == 0 ? ScreenToCanvas(input.mousePosition())
                                        : (finger ? ScreenToCanvas(finger->position) : Vec2{});
        Vec2 base = JoystickBasePosition();
        Vec2 baseSize = myJoystickBG ? myJoystickBG->size() : Vec2{};
        bool guiding = userDataService && userDataService->IsGuideIng();
        int step = userData ? userData->guideStep : 0;
        // The guide's state and step are passed in because the target may depend on them. The
        // offset is measured from the base's centre.
        Vec2 offset = UI_Joystick::Target(position, base, baseSize, guiding, step) - base;
        if (myJoystickThumb)
            myJoystickThumb->SetLocalPosition(UI_Joystick::KnobOffset(offset, maxJoystickThumbLenght));
        // The direction comes from the full offset, while the knob above gets one computed with
        // the travel limit.
        Bus().Publish<eGlobalEvent::PlayerMove>(UI_Joystick::Direction(offset));
    } else if (myJoystickThumb && myJoystickThumb->GetLocalPosition() != Vec2{}) {
        // Reached when nothing is held and the knob is off centre, so a resting knob is not set
        // again every frame.
        myJoystickThumb->SetLocalPosition({0, 0});
    }
}

// ---- desktop ---------------------------------------------------------------------------------------

void UI_GameProcessing::SelectSlot(int32_t slot) {
    // The selection is published first, so that the weapon check which follows concerns the newly
    // chosen slot.
    Bus().Publish<eGlobalEvent::UI_GameProcessing_UpdateItem>(slot);
    Bus().Publish<eGlobalEvent::CheckPlayerWeapon>();
}

// Works through a series of gates, each return switching off the keys below it: text editing and
// the pause window block everything, the settings window all but the refresh of key names, and the
// open bag the attack and button keys.
void UI_GameProcessing::HandleDesktopKeys() {
    const engine::Input& input = engine::Engine::Get().input;
    auto* ui = engine::UiModule::Get();
    if (ui && ui->events().IsEditingText()) return; // typing on a sign
    // Under the pause window the game stands still and no key reaches it (Esc resumes, by the
    // window manager's Esc table, as it pauses from here).
    if (PauseWindowUp()) return;
    UIBase* packer = uIManager ? uIManager->GetWindows<UI_Packer>() : nullptr;
    bool packerOpen = packer && packer->isOpening;
    // The key hint line and the badges name the keys in force (they may change in the settings window).
    if (shownKeys_ != KeyBindings::Get()) {
        shownKeys_ = KeyBindings::Get();
        ShowBoundKeys();
    }
    UIBase* settings = uIManager ? uIManager->GetWindows<UI_Settings>() : nullptr;
    if (settings && settings->isOpening) return;  // it reads the keys itself

    const KeyBindings& keys = KeyBindings::Get();
    int32_t slots = static_cast<int32_t>(items.size());
    // Relies on the slot actions following Slot1 without gaps in KeyAction. There are at most
    // seven such keys, and fewer when the hotbar has fewer slots.
    for (int32_t i = 0; i < 7 && i < slots; ++i)
        if (keys.Pressed(input, static_cast<KeyAction>(static_cast<int>(KeyAction::Slot1) + i))) SelectSlot(i);
    // The wheel is ignored while the bag is open, though the slot keys above still work. The check
    // on slots also keeps the remainder below from dividing by zero.
    if (!packerOpen && slots > 0 && input.mouseWheel() != 0 && userData) {
        // Wheel up goes left, down goes right, round the row.
        int32_t step = input.mouseWheel() > 0 ? -1 : 1;
        // In C++ the remainder of a negative number is negative, hence the added slots. With 7
        // slots, going left from 0 gives -1, then 6; going right from 6 gives 7, then 0.
        SelectSlot(((userData->curSelectItemID + step) % slots + slots) % slots);
    }
    if (keys.Pressed(input, KeyAction::Bag)) {
        if (packerOpen)
            CloseWindows<UI_Packer>();
        else
            OpenUIPack();
    }
    // Placed after the bag key, so that the key can also close the bag.
    if (packerOpen) return; // the bag covers the HUD's buttons
    if (keys.Pressed(input, KeyAction::Attack) || input.GetMouseButtonDown(1)) PlayerAttack();
    // The keys of the HUD's other buttons press them as a finger would, so each acts exactly when
    // its button is shown: eat with food selected, sleep by a bed, ignite by TNT, the treasure while
    // its countdown runs.
    // Eating is the one exception: its key works with food in the hand even while a layout hides
    // the eat button (the low-health warning then names the key).
    for (const DesktopKey& k : DesktopKeys())
        if (keys.Pressed(input, k.action))
            if (engine::Button* b = this->*(k.button))
                if (!b->Click() && k.button == &UI_GameProcessing::edibleItemButton && HandHoldsFood())
                    PlayerEdibleItem();
}

// Rewrites the hint line and the badge labels from the current bindings. HandleDesktopKeys calls
// it whenever the bindings differ from those last shown.
void UI_GameProcessing::ShowBoundKeys() {
    if (keyHintText) keyHintText->SetText(UI_Settings::KeyHintLine(languageService));
    // A badge names the key of the button it sits on.
    static const std::pair<const char*, KeyAction> kBadges[] = {
        {"openPackButton", KeyAction::Bag},       {"jumpButton", KeyAction::Jump},
        {"attackButton", KeyAction::Attack},      {"edibleItemButton", KeyAction::Eat},
        {"sleepButton", KeyAction::Sleep},        {"igniteTNTButton", KeyAction::IgniteTNT},
        {"levelTreasureButton", KeyAction::Treasure}};
    for (engine::GameObject* badge : keyBadges_) {
        // A badge is matched by its parent's name, so renaming a button in the template needs the
        // same change in the table above. Badges without a parent or a "Label" text are passed
        // over.
        engine::GameObject* button = badge->parent();
        engine::GameObject* label = badge->Find("Label");
        auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
        if (!button || !text) continue;
        for (const auto& [name, action] : kBadges)
            if (button->name() == name) text->SetText(KeyBindings::DisplayName(KeyBindings::Get().key(action)));
    }
}

// The table holds pointers to members, not buttons, so one static copy serves any instance and the
// button is read at the moment of the key press.
const std::vector<UI_GameProcessing::DesktopKey>& UI_GameProcessing::DesktopKeys() {
    static const std::vector<DesktopKey> keys = {
        {KeyAction::Eat, &UI_GameProcessing::edibleItemButton},
        {KeyAction::Sleep, &UI_GameProcessing::sleepButton},
        {KeyAction::IgniteTNT, &UI_GameProcessing::igniteTNTButton},
        {KeyAction::Treasure, &UI_GameProcessing::levelTreasureButton},
    };
    return keys;
}

bool UI_GameProcessing::PauseWindowUp() const {
    UIBase* pause = uIManager ? uIManager->GetWindows<UI_GamePause>() : nullptr;
    return pause && pause->isOpening;
}

bool UI_GameProcessing::TouchControlsShown() const {
    return touchControlsShown_;
}

// Tracks two separate choices: key names for mouse users, and on-screen controls for touch. Each
// is applied only when it changes, or when touchControlsDirty_ forces both, which is why the flag
// is cleared after the key names have been handled.
void UI_GameProcessing::UpdateTouchControls() {
    bool show = TouchLayout::ShowTouchControlsNow(userDataService && userDataService->IsGuideIng());
    // The key names (the hint line, the badges on the buttons) are for a player with a mouse.
    bool keys = TouchLayout::UsingMouseNow();
    if (keys != keyNamesShown_ || touchControlsDirty_) {
        keyNamesShown_ = keys;
        if (keyHintText) keyHintText->gameObject()->SetActive(keys);
        for (engine::GameObject* badge : keyBadges_) badge->SetActive(keys);
    }
    if (show == touchControlsShown_ && !touchControlsDirty_) return;
    touchControlsShown_ = show;
    touchControlsDirty_ = false;
    // The controls can vanish under a finger, for instance when the player turns to the mouse. The
    // press is then dropped and the player stopped.
    if (!show && isTouchDown) SetPlayerInputStop();
    if (myJoystickRoot) myJoystickRoot->gameObject()->SetActive(show);
    if (myJoystickBG) myJoystickBG->gameObject()->SetActive(show);
    ShowButton(jumpButton, show);
    ShowButton(attackButton, show);
}

// Moves the selection by any number of slots, wrapping at both ends: with 7 slots, a step of -3
// from slot 1 gives -2, then 5. An empty hotbar or missing user data leaves the selection alone.
void UI_GameProcessing::StepSlot(int32_t step) {
    int32_t slots = static_cast<int32_t>(items.size());
    if (slots <= 0 || !userData) return;
    SelectSlot(((userData->curSelectItemID + step) % slots + slots) % slots);
}
