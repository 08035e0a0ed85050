/*
 * Drives the tutorial as a small state machine that is polled once per frame while a suitable game
 * is processing. The stored guideStep says which step is due and guideSteping which one has been
 * set up; when they differ, the set-up runs, and it is tried again each frame until it can record
 * itself. Set-ups place a cut-out through the overlay, and their tap callbacks chain to the next
 * pointer of the same step. The taps do not end a step: for nearly all of them the player's x
 * position does, which raises guideStep and clears guideSteping. Leaving the processing state
 * drops the subscriptions and waiting pointers but keeps guideStep.
 */
#include "guide/GuideService.h"

#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GameSettings.h"
#include "core/GlobalEvent.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "data/UserData.h"
#include "data/UserDataService.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "guide/UI_GuideMenu.h"
#include "ui/UIManager.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_Packer.h"
#include "world/MapManager.h"

using engine::Vec2;

namespace {
constexpr int32_t kFingerClick = 0, kFingerJoystick = 1, kFingerJoystickUp = 2;
constexpr int32_t kCircle = 0, kSquare = 1;
constexpr float kJoystickScale = 1.2f;
const Vec2 kMarkerSize{150, 150};
const Vec2 kPackSize{100, 100};
const Vec2 kCraftSize{120, 120};
const Vec2 kSlotSize{150, 150};
const Vec2 kButtonSize{250, 250};

// The object's local position: the HUD and backpack markers and buttons are direct children of their
// full-screen windows, so that is their place in canvas units from the screen centre.
Vec2 LocalOf(const engine::GameObject* o) {
    // A missing control yields the screen centre, so callers need no check of their own.
    if (!o) return {};
    if (auto* rt = o->GetComponent<engine::RectTransform>()) return rt->GetLocalPosition();
    return o->localPosition().xy();
}
template <class C>
Vec2 LocalOf(const C* c) {
    return c ? LocalOf(c->gameObject()) : Vec2{};
}
}  // namespace

void GuideService::OnStart() {
    auto* l = GameLanuncher::Ins();
    // Without a launcher the pointers stay null and nothing subscribes, so the tutorial does not
    // start. Each manager may also be absent on its own, which is why the later methods test them
    // one by one.
    if (!l) return;
    gameService = l->GetService<GameService>();
    userDataService = l->GetService<UserDataService>();
    // A plain pointer to a record the data service owns, fetched once here; it holds only as long
    // as the service keeps that same object.
    userData = userDataService ? userDataService->userData.get() : nullptr;
    uIManager = l->GetManager<UIManager>();
    mapManager = l->GetManager<MapManager>();
    playerManager = l->GetManager<PlayerManager>();
    canvasRtm = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->rectTransform() : nullptr;
    if (playerManager && playerManager->GetPlayer()) playerTr = playerManager->GetPlayer()->gameObject();

    // No overlay is open at start-up; a record saved while one was (the program quit mid-tutorial)
    // would otherwise have the HUD's joystick steered by the tutorial in any game.
    if (userData) userData->isGuideing = false;

    // A record at level 1 that never took the tutorial (finished at step 1, as a new record is) takes
    // it once when the setting asks for it; finishing or skipping stores step 11, so it is not armed
    // again.
    if (userData && GameSettings::Get().tutorial && userData->level == 1 && userData->guideComplete &&
        userData->guideStep == 1)
        userDataService->ArmTutorial();

    if (gameService)
        stateSub_ = gameService->SubOnGameStateChange([this](const eGameState& s) { OnGameStateChange(s); });
}

bool GuideService::ShouldRun() const {
    // Checked again on each frame, so setting guideComplete anywhere, as the overlay's skip button
    // does, is enough to end the updates.
    return gameService && userData && gameService->IsProcessing() && !gameService->isSandBox &&
           userData->level == 1 && !userData->guideComplete;
}

void GuideService::OnGameStateChange(eGameState state) {
    if (state != eGameState::Processing) {
        CloseForLevelEnd();
        return;
    }
    // Zero matches no stored step, so the first update sets the current step up again, even when
    // it had already run in an earlier game.
    guideSteping = 0;
    guideDB.Dispose();
    // The updates start with the game; each frame checks again, so a sandbox game or a finished
    // tutorial stops them.
    guideDB = engine::CurrentScheduler().EveryFrame([this] {
        if (ShouldRun()) OnGuideUpdate();
        else guideDB.Dispose();
    });
}

// The overlay lies above the result and pause windows and catches every touch outside its holes, so
// it must not outlive the game it belongs to. The step set-up runs again when the next game starts.
void GuideService::CloseForLevelEnd() {
    // Stopping the updates first keeps a new pointer from being set during the teardown. Dropping
    // the opening together with both stored set-ups keeps a pointer of this game from being
    // applied in the next one.
    guideDB.Dispose();
    opening_.Dispose();
    pendingMain_ = nullptr;
    pendingMinor_ = nullptr;
    DeleteMaskFollowClickPointDB();
    guideSteping = 0;
    if (UI_GuideMenu* menu = guideMenu.Get(); menu && menu->isOpening) menu->CloseSelf();
}

// ---- the step driver ------------------------------------------------------------------------------

void GuideService::OnGuideUpdate() {
    if (!userData) return;
    // A set-up that cannot run yet, such as step 4 while the backpack is closed, returns without
    // touching guideSteping, so this test repeats it on the next frame.
    if (guideSteping != userData->guideStep) {
        SetUpStep(userData->guideStep);
        // The set-up of step 10 does not record itself as the others do. Without this it would run
        // on each frame, restarting the finger every time, and the step could never end.
        if (userData->guideStep == kLastStep) guideSteping = kLastStep;
    }
    int32_t step = guideSteping;
    // Zero means the set-up is still waiting. The range test also guards the index into kStepEndX,
    // whose entry 0 for step 3 marks a step that does not end by position.
    if (step < 1 || step > kLastStep || kStepEndX[step] <= 0) return;
    engine::GameObject* player = playerTr.Get();
    // The reference can be empty at start-up or after its object is gone, so the current player is
    // fetched again before giving up for this frame.
    if (!player && playerManager && playerManager->GetPlayer()) {
        playerTr = playerManager->GetPlayer()->gameObject();
        player = playerTr.Get();
    }
    if (!player) return;
    float x = player->position().x;
    // Reaching the limit exactly is enough: step 1 goes on at x = 1.9 and ends at x = 2.
    if (x < kStepEndX[step]) {
        // Every tap on the jump button jumps until the wall is behind the player.
        if (step == 7)
            if (UI_GuideMenu* menu = guideMenu.Get()) menu->SetMinorClickCount(1);
        return;
    }
    // A step passed without its taps may still have its cut-out following a marker; the next step's
    // pointer must not be dragged onto that marker.
    DeleteMaskFollowClickPointDB();
    if (step == 1) StopPlayerInput();
    if (step == 7)
        if (UI_GuideMenu* menu = guideMenu.Get()) menu->SetMinorMaskToDefult();
    if (step == kLastStep) {
        Finish();
        return;
    }
    // At most one step ends per call, so a player who is far ahead catches up over several frames.
    // At x = 8.5 step 4 ends in one frame (limit 6), the next frame sets up step 5 and ends it at
    // once (limit 8), and the one after that sets up step 6, which stays (limit 12).
    userData->guideStep = step + 1;
    guideSteping = 0;
}

void GuideService::Finish() {
    // Both fields matter: guideComplete makes ShouldRun false, and step 11 keeps OnStart from
    // arming the tutorial again, since that needs step 1. The waiting set-ups are dropped too, so
    // that a late opening cannot bring a pointer back.
    userData->guideStep = kFinishedStep;
    userData->guideComplete = true;
    opening_.Dispose();
    pendingMain_ = nullptr;
    pendingMinor_ = nullptr;
    if (uIManager && uIManager->GetWindows<UI_GuideMenu>()) uIManager->CloseWindows<UI_GuideMenu>();
    guideSteping = 0;
    guideDB.Dispose();
}

void GuideService::SetUpStep(int32_t step) {
    switch (step) {
        case 1: GuideMove(); break;
        case 2: GuideClickTreeBlock1(); break;
        case 3: GuideOpenPack(); break;
        case 4: GuideCompositeItem(); break;
        case 5: GuideClickRandomBlock(); break;
        case 6: GuideSelectItem(); break;
        case 7: GuideJump(); break;
        case 8: GuideClickSoilBlock1(); break;
        case 9: GuideSelectSwordNextAttack(); break;
        case 10: GuideJoystickWardToUp(); break;
        default: break;
    }
}

// ---- the overlay ----------------------------------------------------------------------------------

void GuideService::WithOverlay(CallBack<UI_GuideMenu*> apply) {
    // An open overlay gets the set-up at once. Otherwise `apply` is called with null, which tells
    // it to store itself as pending until the window arrives.
    if (UI_GuideMenu* menu = guideMenu.Get(); menu && menu->isOpening) {
        apply(menu);
        return;
    }
    if (!uIManager) return;
    // Both pointers wait for the same opening; a newer main pointer replaces the older ones.
    bool waiting = opening_.IsActive();
    // Must come before the window is requested, so that the set-up is already stored when the
    // window is delivered. `waiting` is read earlier, as a second request during the same opening
    // only has to store its pointer.
    apply(nullptr);
    if (waiting) return;
    opening_ = uIManager->OpenWindowsAsync<UI_GuideMenu>().Subscribe([this](UI_GuideMenu* menu) {
        // Released before the null check, so that after a failed opening the next pointer can ask
        // for the window again.
        opening_.Dispose();
        if (!menu) return;
        guideMenu = engine::Ref<UI_GuideMenu>(menu);
        // The main pointer goes first because SetMask puts the second one away; in the other order
        // the waiting second pointer would vanish as soon as it was set.
        if (auto main = std::move(pendingMain_)) main(menu);
        if (auto minor = std::move(pendingMinor_)) minor(menu);
        pendingMain_ = nullptr;
        pendingMinor_ = nullptr;
    });
}

void GuideService::SetGuideMenu(int32_t fingerAnim, int32_t maskShape, Vec2 maskPos, Vec2 maskSize,
                                int32_t clickCount, CallBack<> clickCB) {
    // Captures by copy, since the set-up may run only after the overlay has opened, when the
    // arguments of this call are long gone.
    auto set = [=](UI_GuideMenu* menu) { menu->SetMask(fingerAnim, maskShape, maskPos, maskSize, clickCount, clickCB); };
    WithOverlay([this, set](UI_GuideMenu* menu) {
        if (menu) {
            set(menu);
            return;
        }
        pendingMain_ = set;
        pendingMinor_ = nullptr;  // the main pointer puts the second one away
    });
}

void GuideService::SetGuideMenuMinor(int32_t fingerAnim, int32_t maskShape, Vec2 maskPos, Vec2 maskSize,
                                     int32_t clickCount, CallBack<> clickCB) {
    auto set = [=](UI_GuideMenu* menu) {
        menu->SetMinorMask(fingerAnim, maskShape, maskPos, maskSize, clickCount, clickCB);
    };
    WithOverlay([this, set](UI_GuideMenu* menu) {
        if (menu) set(menu);
        else pendingMinor_ = set;
    });
}

void GuideService::SubMaskFollowClickPoint(int32_t maskPointIndex) {
    // One follower at a time: with two, both would move the same main cut-out on each frame.
    DeleteMaskFollowClickPointDB();
    maskFollowClickPointDB = engine::CurrentScheduler().EveryFrame([this, maskPointIndex] {
        UI_GuideMenu* menu = guideMenu.Get();
        if (!menu || !gameService || !gameService->IsProcessing()) return;
        maskPoint = MarkerPoint(maskPointIndex);
        menu->SetMaskPosition(maskPoint);
    });
}

Vec2 GuideService::FixWorldToScreenPoint(Vec2 point) const {
    // Takes screen pixels despite its name. Without a canvas the size is zero and every point maps
    // to the overlay's centre.
    return UI_GuideMenu::ScreenToOverlay(point, canvasRtm ? canvasRtm->size() : Vec2{});
}

Vec2 GuideService::MarkerPoint(int32_t index) const {
    return FixWorldToScreenPoint(mapManager ? mapManager->GetRootGuideMaskPoint(index) : Vec2{});
}

UI_GameProcessing* GuideService::OpenHud() const {
    auto* hud = uIManager ? uIManager->GetWindows<UI_GameProcessing>() : nullptr;
    return hud && hud->isOpening ? hud : nullptr;
}

UI_Packer* GuideService::OpenPacker() const {
    auto* packer = uIManager ? uIManager->GetWindows<UI_Packer>() : nullptr;
    return packer && packer->isOpening ? packer : nullptr;
}

void GuideService::StopPlayerInput() const {
    if (UI_GameProcessing* hud = OpenHud()) hud->SetPlayerInputStop();
}

void GuideService::PointAtMarker(int32_t index, int32_t shape, CallBack<> onTap) {
    // Placed once here so the cut-out starts in the right spot; the follower then reads the marker
    // anew on each frame. It runs on after the tap, so a callback that moves on to a fixed control
    // has to delete it first.
    maskPoint = MarkerPoint(index);
    SetGuideMenu(kFingerClick, shape, maskPoint, kMarkerSize, 1, std::move(onTap));
    SubMaskFollowClickPoint(index);
}

// ---- pointer set-ups ------------------------------------------------------------------------------

void GuideService::GuideJoystick() {
    GuideJoystick(nullptr);
}

void GuideService::GuideJoystick(CallBack<> success) {
    UI_GameProcessing* hud = OpenHud();
    if (!hud || !hud->myJoystickBG) return;
    // With no callback the overlay does not count taps for this pointer, so it stays until another
    // replaces it or the step driver closes the overlay.
    SetGuideMenu(kFingerJoystick, kCircle, LocalOf(hud->myJoystickBG), hud->myJoystickBG->size() * kJoystickScale,
                 kShowOnly, nullptr);
    // Runs as soon as the pointer has been requested, not on a tap. GuideMove relies on its being
    // skipped when the HUD is not open, which leaves step 1 to be tried again.
    if (success) success();
}

void GuideService::GuideJoystickAndDeleteMaskFollow() {
    DeleteMaskFollowClickPointDB();
    GuideJoystick();
}

void GuideService::GuideMove() {
    GuideJoystick([this] { guideSteping = 1; });
}

void GuideService::GuideJoystickWardToUp() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud || !hud->myJoystickBG) return;
    SetGuideMenu(kFingerJoystickUp, kCircle, LocalOf(hud->myJoystickBG),
                 hud->myJoystickBG->size() * kJoystickScale, kShowOnly, nullptr);
}

void GuideService::GuideClickTreeBlock1() {
    // Two taps in a row: marker 0, then marker 1, then the joystick so that the player can walk on
    // to x = 3. guideSteping stays 2 throughout, so the driver does not set the first pointer
    // again.
    PointAtMarker(0, kSquare, [this] { GuideClickTreeBlock2(); });
    guideSteping = 2;
}

void GuideService::GuideClickTreeBlock2() {
    PointAtMarker(1, kSquare, [this] { GuideJoystickAndDeleteMaskFollow(); });
}

void GuideService::GuideOpenPack() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    hud->SetPlayerInputStop();
    SetGuideMenu(kFingerClick, kSquare, LocalOf(hud->openPackGuide), kPackSize, kShowOnly, nullptr);
    // The step ends as soon as its pointer shows: the next one waits for the backpack to open.
    userData->guideStep = 4;
    // Zero makes the driver set up step 4 from the next frame on. This pointer stays visible until
    // the backpack is open and that set-up succeeds.
    guideSteping = 0;
}

void GuideService::GuideCompositeItem() {
    UI_Packer* packer = OpenPacker();
    if (!packer) return;
    // Start of a chain of four taps: craft entry, sword, backpack button, sword slot. After the
    // last one the joystick is shown and the step waits for x = 6.
    SetGuideMenu(kFingerClick, kCircle, LocalOf(packer->compositeGuide), kCraftSize, 1,
                 [this] { GuideCompositeSword(); });
    guideSteping = 4;
}

void GuideService::GuideCompositeSword() {
    UI_Packer* packer = OpenPacker();
    if (!packer) return;
    SetGuideMenu(kFingerClick, kCircle, LocalOf(packer->compositeSwordGuide), kCraftSize, 1,
                 [this] { GuideClosePack(); });
}

void GuideService::GuideClosePack() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    SetGuideMenu(kFingerClick, kSquare, LocalOf(hud->openPackGuide), kPackSize, 1, [this] { GuideSelectSword(); });
}

void GuideService::GuideSelectSword() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    SetGuideMenu(kFingerClick, kCircle, LocalOf(hud->selectSwordGuide), kSlotSize, 1, [this] { GuideJoystick(); });
}

void GuideService::GuideClickRandomBlock() {
    StopPlayerInput();
    PointAtMarker(2, kSquare, [this] { GuideJoystickAndDeleteMaskFollow(); });
    guideSteping = 5;
}

void GuideService::GuideSelectItem() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    hud->SetPlayerInputStop();
    SetGuideMenu(kFingerClick, kSquare, LocalOf(hud->selectBlockGuide), kSlotSize, 1, [this] { GuidePlaceBlock(); });
    guideSteping = 6;
}

void GuideService::GuidePlaceBlock() {
    PointAtMarker(3, kSquare, [this] { GuideJoystickAndDeleteMaskFollow(); });
}

void GuideService::GuideJump() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    hud->SetPlayerInputStop();
    // Uses the second pointer, which leaves the main one as the previous step left it, normally on
    // the joystick, so the player can run and jump at the same time.
    SetGuideMenuMinor(kFingerClick, kSquare, LocalOf(hud->jumpButton), kButtonSize, 1,
                      [] { GlobalEvent::Ins().Publish<eGlobalEvent::PlayerJump>(); });
    guideSteping = 7;
}

void GuideService::GuideClickSoilBlock1() {
    PointAtMarker(4, kCircle, [this] { GuideClickSoilBlock2(); });
    guideSteping = 8;
}

void GuideService::GuideClickSoilBlock2() {
    PointAtMarker(5, kCircle, [this] { GuideJoystickAndDeleteMaskFollow(); });
}

void GuideService::GuideSelectSwordNextAttack() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    // A tap on the sword slot leads to the attack button, and a tap there to the joystick; the
    // step then ends at x = 25.
    SetGuideMenu(kFingerClick, kCircle, LocalOf(hud->selectSwordGuide), kSlotSize, 1, [this] { GuideAttack(); });
    guideSteping = 9;
}

void GuideService::GuideAttack() {
    UI_GameProcessing* hud = OpenHud();
    if (!hud) return;
    SetGuideMenu(kFingerClick, kSquare, LocalOf(hud->attackButton), kButtonSize, 1, [this] { GuideJoystick(); });
}
