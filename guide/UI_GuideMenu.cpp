/*
 * Shows the tutorial's cut-outs, fingers and tip bubble and turns taps inside a cut-out into
 * callbacks. There are two pointers, a main and a minor one, each with an image, a finger, a tap
 * count and a callback; setting the main one puts the minor one away. While the window is open, a
 * scheduler callback hides it under pop-ups and otherwise checks ended touches against the
 * pointers that expect taps. Positions are in canvas units from the centre, so screen points pass
 * through ScreenToOverlay before they are compared.
 */
#include "guide/UI_GuideMenu.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "guide/GuideFinger.h"
#include "guide/GuideService.h"
#include "ui/UIManager.h"

BW_REGISTER_COMPONENT(UI_GuideMenu);

using engine::Vec2;

void UI_GuideMenu::Deserialize(const nlohmann::json& j) {
    UIGameWindow::Deserialize(j);
    engine::ReadField(j, "circeSp", circeSp);
    engine::ReadField(j, "tipsStr", tipsStr);
    if (const nlohmann::json* it = engine::FindField(j, "tipsPos")) {
        std::vector<Vec2> read;
        bool ok = it->is_array();
        // Stops at the first bad entry, and the list is taken over only as a whole, so a tip can
        // never get the position of another step. The test is made on the float, which also
        // rejects numbers too large for one. An empty list is valid and leaves the bubble at its
        // start position for each step.
        for (size_t i = 0; ok && i < it->size(); ++i) {
            const auto& p = (*it)[i];
            ok = p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number() &&
                 std::isfinite(p[0].get<float>()) && std::isfinite(p[1].get<float>());
            if (ok) read.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        if (ok) tipsPos = std::move(read);
        else engine::Log::Error("UI_GuideMenu: tipsPos is not a list of [x, y]; the bubble stays in place");
    }
}

void UI_GuideMenu::Init() {
    UIGameWindow::Init();
    if (auto* l = GameLanuncher::Ins()) guideService = l->GetService<GuideService>();
    canvasRtm = uIManager && uIManager->mainCanvas ? uIManager->mainCanvas->rectTransform() : nullptr;
    tipsRT = Bind<engine::RectTransform>("tipsRT");
    tipsText = Bind<engine::Text>("tipsText");
    // Read before ShowTips first moves the bubble; it is the fallback for steps without an entry
    // in tipsPos.
    if (tipsRT) tipsStartPos = tipsRT->GetAnchoredPosition();
    fingerRT = Bind<engine::RectTransform>("fingerRT");
    minorFingerRT = Bind<engine::RectTransform>("minorFingerRT");
    fingerAnim = Bind<GuideFinger>("fingerRT");
    minorFingerAnim = Bind<GuideFinger>("minorFingerRT");
    unMask = Bind<engine::Image>("unMask");
    minorMask = Bind<engine::Image>("minorMask");
    skipButton = BindButton("skipButton", [this] { SkipButtonOnClick(); });
    // Needs the bindings above, so both pointers are parked only once they are known.
    SetMaskToDefult();
    SetMinorMaskToDefult();
}

void UI_GuideMenu::OnOpen() {
    UIGameWindow::OnOpen();
    if (userData) userData->isGuideing = true;
    // Driven by the scheduler and not by the window's own object, because it has to keep running
    // while that object is switched off in order to switch it on again.
    engine::CurrentScheduler().EveryFrame([this] {
            // A window that pops up over the game (the pause window, a question) lies below this
            // layer: the overlay steps aside until it is gone, or it would catch that window's taps.
            bool aside = PopupOpen();
            if (gameObject()->activeSelf() == aside) gameObject()->SetActive(!aside);
            if (aside) return;
            // Both are read before any callback runs. If no minor pointer was waiting and the main
            // callback sets one, it does not receive the same tap; the second test covers a minor
            // pointer that the main callback has used up or removed.
            bool main = Expects(false), minor = Expects(true);
            if (main) OnUpdateMaskClick(false);
            if (minor && Expects(true)) OnUpdateMaskClick(true);
        })
        .AddTo(comp);
}

void UI_GuideMenu::OnClose() {
    UIGameWindow::OnClose();
    // The window may be closed while it has stepped aside for a pop-up; without this it would
    // still be switched off at its next opening.
    gameObject()->SetActive(true);
    if (userData) userData->isGuideing = false;
    if (fingerAnim) fingerAnim->Stop();
    if (minorFingerAnim) minorFingerAnim->Stop();
    SetMaskToDefult();
    // A follower left running would pull the parked cut-out back onto its marker.
    UnSubMaskFollow();
}

bool UI_GuideMenu::PopupOpen() const {
    if (!uIManager) return false;
    for (const std::string& name : uIManager->OpenWindowNames()) {
        UIBase* w = uIManager->GetWindows(name);
        if (w && w != this && w->uIType == UIType::PopUI) return true;
    }
    return false;
}

// ---- pointers -------------------------------------------------------------------------------------

std::string UI_GuideMenu::GetFingerAnimationClip(int32_t value) {
    // The numbers match the finger constants in GuideService.cpp and the names those tested in
    // GuideFinger::Offset; all three have to change together. Any other number gives the tap.
    if (value == 1) return "GuideJoystick";
    if (value == 2) return "GuideJoystickWardToUp";
    return "GuideFingerClick";
}

void UI_GuideMenu::PlaceMask(engine::Image* mask, engine::RectTransform* finger, Vec2 position) {
    if (auto* rt = mask ? mask->gameObject()->GetComponent<engine::RectTransform>() : nullptr)
        rt->SetAnchoredPosition(position);
    if (finger) finger->SetAnchoredPosition(position);
}

void UI_GuideMenu::ShapeMask(engine::Image* mask, int32_t shape, Vec2 sizeDelta) {
    if (!mask) return;
    // The cover cuts a round hole for a cut-out with the circle sprite and a rectangle for one without.
    mask->SetSprite(shape == 0 ? circeSp : std::string());
    if (auto* rt = mask->gameObject()->GetComponent<engine::RectTransform>()) rt->sizeDelta = sizeDelta;
}

void UI_GuideMenu::SetMask(int32_t fingerAnimId, int32_t shape, Vec2 position, Vec2 sizeDelta,
                           int32_t clickCloseCount, CallBack<> cb) {
    // Done first so that a main pointer starts alone. A caller that wants both has to set the
    // minor one afterwards.
    SetMinorMaskToDefult();
    ShapeMask(unMask, shape, sizeDelta);
    PlaceMask(unMask, fingerRT, position);
    maskClickCount = clickCloseCount;
    unMaskOnClick = std::move(cb);
    if (fingerAnim) fingerAnim->Play(GetFingerAnimationClip(fingerAnimId));
    ShowTips();
}

void UI_GuideMenu::SetMinorMask(int32_t fingerAnimId, int32_t shape, Vec2 position, Vec2 sizeDelta,
                                int32_t clickCloseCount, CallBack<> cb) {
    // Undoes the switching off in SetMinorMaskToDefult, which parks this pointer as inactive
    // objects.
    if (minorMask && !minorMask->gameObject()->activeSelf()) minorMask->gameObject()->SetActive(true);
    if (minorFingerRT && !minorFingerRT->gameObject()->activeSelf()) minorFingerRT->gameObject()->SetActive(true);
    ShapeMask(minorMask, shape, sizeDelta);
    PlaceMask(minorMask, minorFingerRT, position);
    minorMaskClickCount = clickCloseCount;
    minorMaskOnClick = std::move(cb);
    if (minorFingerAnim) minorFingerAnim->Play(GetFingerAnimationClip(fingerAnimId));
    // The jump lesson sets only this pointer; without this its tip would never show and the bubble
    // would keep telling the player to place a block.
    ShowTips();
}

void UI_GuideMenu::ShowTips() {
    int32_t n = userData ? userData->guideStep : 0;
    // Steps count from 1 and the lists from 0, so step 7 shows tipsStr[6]. If the text list is too
    // short the old text stays, while a missing position sends the bubble back to its start.
    if (n < 1) return;
    size_t step = static_cast<size_t>(n);
    if (tipsText && tipsStr.size() >= step && languageService)
        tipsText->SetText(languageService->GetLanguage(tipsStr[step - 1]));
    if (tipsRT) tipsRT->SetAnchoredPosition(tipsPos.size() >= step ? tipsPos[step - 1] : tipsStartPos);
}

void UI_GuideMenu::SetMaskPosition(Vec2 position) {
    PlaceMask(unMask, fingerRT, position);
}

void UI_GuideMenu::SetMaskToDefult() {
    // The main pointer is only moved away and stays active, unlike the minor one, so SetMask has
    // nothing to switch on.
    PlaceMask(unMask, fingerRT, {kAway, kAway});
    if (fingerAnim) fingerAnim->Stop();
}

void UI_GuideMenu::SetMinorMaskToDefult() {
    PlaceMask(minorMask, minorFingerRT, {kAway, kAway});
    if (minorFingerAnim) minorFingerAnim->Stop();
    if (minorMask) minorMask->gameObject()->SetActive(false);
    if (minorFingerRT) minorFingerRT->gameObject()->SetActive(false);
}

bool UI_GuideMenu::MinorShown() const {
    return minorMask && minorMask->gameObject()->activeSelf();
}

void UI_GuideMenu::UnSubMaskFollow() {
    if (guideService) guideService->DeleteMaskFollowClickPointDB();
}

// ---- taps -----------------------------------------------------------------------------------------

Vec2 UI_GuideMenu::ScreenToOverlay(Vec2 point, Vec2 canvasSize) {
    float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    // Avoids a division by zero and answers with the centre. Otherwise, on a 1920 x 1080 screen
    // with a 1280 x 720 canvas, pixel (1440, 540) becomes (320, 0).
    if (w <= 0 || h <= 0) return {};
    return {(point.x - w / 2) * canvasSize.x / w, (point.y - h / 2) * canvasSize.y / h};
}

Vec2 UI_GuideMenu::FixScreenPoint(Vec2 point) const {
    return ScreenToOverlay(point, canvasRtm ? canvasRtm->size() : Vec2{});
}

Vec2 UI_GuideMenu::MaskPosition(bool minor) const {
    engine::Image* mask = minor ? minorMask : unMask;
    auto* rt = mask ? mask->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->GetAnchoredPosition() : Vec2{kAway, kAway};
}

Vec2 UI_GuideMenu::MaskSize(bool minor) const {
    engine::Image* mask = minor ? minorMask : unMask;
    auto* rt = mask ? mask->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->sizeDelta : Vec2{};
}

bool UI_GuideMenu::Expects(bool minor) const {
    // Both parts are needed: a pointer that only shows has a high count but no callback, and a
    // used-up one keeps its callback but has count 0 until the count is set again.
    return minor ? minorMaskClickCount > 0 && minorMaskOnClick : maskClickCount > 0 && unMaskOnClick;
}

void UI_GuideMenu::OnUpdateMaskClick(bool minor) {
    const engine::Input& input = engine::CurrentInput();
    std::vector<Vec2> ended;
    for (const engine::Touch& t : input.touches())
        if (t.phase == engine::TouchPhase::Ended) ended.push_back(t.position);
    // The mouse counts only when there are no touches, so a touch that is also reported as a mouse
    // click is not counted twice.
    if (input.touchCount() == 0 && input.GetMouseButtonUp(0)) ended.push_back(input.mousePosition());

    int32_t& count = minor ? minorMaskClickCount : maskClickCount;
    // Taps are tested against a circle built from the width alone, even for a rectangular cut-out.
    // A width of 150 gives radius 78: a tap 78 to the side counts, one in the corner at (75, 75)
    // is about 106 away and does not.
    Vec2 centre = MaskPosition(minor);
    // 52 / 100 rather than 0.52f: a tap exactly on the circle of a whole-unit cut-out must count.
    float radius = MaskSize(minor).x * 52.0f / 100.0f;
    for (Vec2 screen : ended) {
        Vec2 p = FixScreenPoint(screen);
        if (std::hypot(p.x - centre.x, p.y - centre.y) > radius) continue;
        // `count` refers to the member, so the remaining taps carry over between frames. With 1
        // the first hit calls back; with 3 the first two hits only lower it.
        if (--count > 0) continue;
        // The callback may set a new pointer; the rest of this frame's taps are not counted for it.
        CallBack<> cb = minor ? minorMaskOnClick : unMaskOnClick;
        // Called through the copy because the callback usually sets the next pointer, which
        // overwrites the stored callback while this one is still running.
        if (cb) cb();
        return;
    }
}

void UI_GuideMenu::SkipButtonOnClick() {
    if (userData) {
        // Stores the same end state as GuideService::Finish. The service sees guideComplete on its
        // next frame and stops its updates by itself.
        userData->guideStep = GuideService::kFinishedStep;
        userData->guideComplete = true;
    }
    if (guideService) guideService->ReSetGuideStep();
    CloseSelf();
}
