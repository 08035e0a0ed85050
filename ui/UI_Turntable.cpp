/*
 * Runs a prize wheel: a press asks for a rewarded video, the video's end draws the prize through
 * TurntableService, and a tween with a half-time delay then stages a result that is already fixed.
 * isRuning holds off further presses from the request until the spin ends, the video's other
 * callback runs or the window closes. The drawn prize strings wait in rewardResult and are handed
 * to the prize window when the tween completes. Closing or destroying the window stops the tween
 * and the delay, and no prize list follows. The slot views are refreshed on opening and after a
 * spin, not while the disc turns.
 */
#include "ui/UI_Turntable.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameSounds.h"
#include "core/ProgressLog.h"
#include "data/LanguageService.h"
#include "data/UserDataService.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Json.h"
#include "ui/TurntableService.h"
#include "ui/UIManager.h"
#include "ui/UI_Menu.h"
#include "ui/UI_TurntableItem.h"
#include "ui/UI_TurntableReward.h"

BW_REGISTER_COMPONENT(UI_Turntable);

namespace {
constexpr int kNoticeTextId = 355;
}

void UI_Turntable::Deserialize(const nlohmann::json& j) {
    UIGameWindow::Deserialize(j);
    engine::ReadField(j, "endAngle", endAngle);
    engine::ReadField(j, "rotateDuraction", rotateDuraction);
    engine::ReadField(j, "noticeSeconds", noticeSeconds);
    // The ease arrives as a name; one that EaseFromName does not know is logged and leaves
    // turntableEase as it was.
    std::string ease;
    if (engine::ReadField(j, "turntableEase", ease)) {
        if (auto e = engine::EaseFromName(ease)) turntableEase = *e;
        else engine::Log::Error("UI_Turntable: turntableEase \"{}\" is not an ease; the spin eases out along a sine", ease);
    }
}

void UI_Turntable::Init() {
    UIGameWindow::Init();
    if (auto* l = GameLanuncher::Ins()) turntableService = l->GetService<TurntableService>();
    turntableRoot = FindInWindow("turntableRoot");
    turntableTr = FindInWindow("turntableTr");
    if (!turntableRoot || !turntableTr) engine::Log::Error("UI_Turntable: the template has no turntableRoot or turntableTr");
    turntableItems.clear();
    // Children without a UI_TurntableItem are passed over, so a view's index here is its place
    // among the slot views. UpdateItems uses that index as the slot number, which is why the order
    // of the children matters. A wrong number of views is logged but does not stop the window.
    if (turntableRoot)
        for (const auto& child : turntableRoot->children())
            if (auto* item = child->GetComponent<UI_TurntableItem>()) turntableItems.push_back(item);
    if (turntableItems.size() != static_cast<size_t>(TurntableService::turntableCount))
        engine::Log::Error("UI_Turntable: the wheel has {} slot views for {} slots", turntableItems.size(),
                           TurntableService::turntableCount);
    startButton = BindButton("startButton", [this] { StartTurntableOnClick(); });
    backButton = BindButton("backButton", [this] { BackOnClick(); });
    goldText = Bind<engine::Text>("goldText");
    if (engine::GameObject* o = FindInWindow("noticeText")) noticeText = o->GetComponent<engine::Text>();
    pointer = FindInWindow("Pointer");
    HideNotice();
}

void UI_Turntable::OnOpen() {
    UIGameWindow::OnOpen();
    isRuning = false;
    HideNotice();
    ShowGoldLive(goldText);
    UpdateItems();
}

void UI_Turntable::OnClose() {
    UIGameWindow::OnClose();
    SubAllAction();
    HideNotice();
}

void UI_Turntable::OnDestroy() {
    SubAllAction();
    noticeDisposable_.Dispose();
    UIGameWindow::OnDestroy();
}

// Ends a spin without its completion step, so neither the win sound nor the prize list comes. The
// delay must go too: its callback holds a bare this and would otherwise turn the ring after the
// window closed or was destroyed.
void UI_Turntable::SubAllAction() {
    rotateTweener.Kill(false);
    delaySetAngleDisposable.Dispose();
    isRuning = false;
}

void UI_Turntable::UpdateItems() {
    if (!turntableService) return;
    for (size_t i = 0; i < turntableItems.size(); ++i) {
        std::string sprite;
        int32_t count = 0;
        turntableService->GetTurntableItemRewardsIconAndCount(static_cast<int32_t>(i), sprite, count);
        // The false keeps the count label empty whatever the count, so the wheel shows pictures
        // alone; the amount can only reach the player through the tooltip set next.
        turntableItems[i]->OnUpdateItem(sprite, count, false);
        turntableItems[i]->tip =
            turntableService->PrizeTip(turntableService->GetTurntableItemRewards(static_cast<int32_t>(i)), languageService);
    }
}

void UI_Turntable::BackOnClick() {
    CloseSelf();
    if (auto* menu = uIManager ? uIManager->GetWindows<UI_Menu>() : nullptr) menu->OpenSkinPopup();
}

void UI_Turntable::CloseSelf() {
    UIGameWindow::CloseSelf();
    if (bMSService) bMSService->BackMenuBMSCtrlRawScreen();
}

void UI_Turntable::StartTurntableOnClick() {
    if (isRuning) return;
    // Nothing left to win: no video is asked for.
    if (!turntableService || turntableService->TotalWeight() <= 0) {
        ShowNotice();
        return;
    }
    auto* sdk = SDKManager::Ins();
    if (!sdk) {
        engine::Log::Error("UI_Turntable: no advertising bridge to pay for a spin");
        return;
    }
    // Set before the video is requested, so presses during the video do nothing. The first
    // callback leaves it set for the length of the spin; the second clears it so the player can
    // try again.
    isRuning = true;
    sdk->ShowRewardedAds(WhileAlive([this] { StartTurntable(); }), WhileAlive([this] { isRuning = false; }));
}

void UI_Turntable::StartTurntable() {
    if (!turntableService || !turntableTr || !turntableRoot) {
        isRuning = false;
        return;
    }
    // Cleared first because an empty list after the draw is the sign that nothing was won; prizes
    // left from the last spin would hide that.
    rewardResult.clear();
    int32_t resultID = turntableService->GetTurntableResult(rewardResult);
    if (rewardResult.empty()) {
        // The weights ran out between the press and the video's end: nothing is drawn or granted.
        isRuning = false;
        ShowNotice();
        return;
    }
    engine::Log::Error(fmt::format("{}{}", ProgressLog::kWheelDrawPrefix, resultID));
    turntableService->GetTurntableResult();
    // The wheel was closed while the video played: the prize it paid for is kept, as when the wheel
    // closes during a spin, and nothing turns behind the menu.
    if (!isOpening) {
        isRuning = false;
        return;
    }

    // With the default 5 seconds this fires at 2.5, when an OutSine spin has covered about 0.707
    // of 3600 degrees and still moves fast enough to hide the jump. Result 3 sets the ring to 3 ×
    // 45 = 135 degrees relative to the disc.
    delaySetAngleDisposable.Dispose();
    delaySetAngleDisposable = engine::Engine::Get().scheduler.Delay(rotateDuraction * 0.5f, [this, resultID] {
        turntableRoot->SetLocalRotation(static_cast<float>(resultID) * kSlotDegrees);
        delaySetAngleDisposable.Dispose();
    });

    angleVector = {0, 0, 0};
    curClampAngle = 0;
    // The spin starts from 0 and must end on a whole number of turns, as 3600 = 10 × 360 does.
    // With another endAngle the disc would stop away from its starting angle and the won slot
    // would miss the pointer.
    turntableTr->SetLocalRotation(0);
    rotateTweener.Kill(false);
    rotateTweener = engine::Engine::Get()
                        .tweens
                        .Float(0, endAngle, rotateDuraction,
                               [this, border = 0](float angle) mutable {
                                   curClampAngle = angle > 360 ? angle - 360 : angle;
                                   angleVector.z = curClampAngle;
                                   turntableTr->SetLocalRotation(angleVector.z);
                                   // A tick each time the pointer crosses a slot border.
                                   int crossed = static_cast<int>(angle / kSlotDegrees);
                                   if (crossed != border) GameSounds::WheelTick();
                                   border = crossed;
                               })
                        .SetEase(turntableEase)
                        .LinkTo(gameObject()->Life())
                        .OnComplete([this] {
                            isRuning = false;
                            GameSounds::WheelWin();
                            OpenTurntableReward();
                        });
}

void UI_Turntable::OpenTurntableReward() {
    isRuning = false;
    // The callback takes its own copy of the prizes, since the next spin clears rewardResult and
    // the window may arrive later. They are stored in showRewards, which the prize window reads
    // when it opens.
    if (uIManager) {
        // The opening completes by itself; the wheel may close meanwhile.
        (void)uIManager->OpenWindowsAsync<UI_TurntableReward>().Subscribe(
            [rewards = rewardResult](UI_TurntableReward* window) {
                if (window) window->showRewards = rewards;
            });
    }
    UpdateItems();
}

void UI_Turntable::ShowNotice() {
    if (!noticeText) return;
    if (languageService) noticeText->SetText(languageService->GetLanguage(kNoticeTextId));
    noticeText->gameObject()->SetActive(true);
    // Dropping the old timer lets a repeated press keep the notice up for the full noticeSeconds,
    // instead of being cut short by the first one.
    noticeDisposable_.Dispose();
    noticeDisposable_ = engine::Engine::Get().scheduler.Delay(noticeSeconds, [this] { HideNotice(); });
}

void UI_Turntable::HideNotice() {
    noticeDisposable_.Dispose();
    if (noticeText) noticeText->gameObject()->SetActive(false);
}

bool UI_Turntable::NoticeShown() const { return noticeText && noticeText->gameObject()->activeSelf(); }

int32_t UI_Turntable::SlotUnderPointer() const {
    auto centre = [](const engine::GameObject* o) {
        const engine::RectTransform* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt) return engine::Vec2{};
        engine::Rect r = rt->GetScreenRect();
        return engine::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    };
    if (!pointer || !turntableTr || turntableItems.empty()) return -1;
    const engine::Vec2 hub = centre(turntableTr), tip = centre(pointer);
    // Directions are compared as angles around the disc's centre, so the distance of the pointer
    // or of a slot view from that centre plays no part.
    const float aim = std::atan2(tip.y - hub.y, tip.x - hub.x);
    int32_t best = -1;
    // Any start above pi works, because no wrapped gap is larger; the first slot view therefore
    // always replaces it.
    float bestGap = 10;
    for (size_t i = 0; i < turntableItems.size(); ++i) {
        const engine::Vec2 at = centre(turntableItems[i]->gameObject());
        // remainder brings the difference into -pi to pi, so directions on both sides of the seam
        // count as close: 3.1 and -3.1 differ by 6.2, which becomes about -0.08 and a gap of 0.08.
        float gap = std::fabs(std::remainder(std::atan2(at.y - hub.y, at.x - hub.x) - aim, 6.2831853f));
        if (gap < bestGap) {
            bestGap = gap;
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}
