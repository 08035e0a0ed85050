#pragma once
// The lucky wheel window. A rewarded video pays for each spin: the prize is drawn and granted at once,
// the disc turns ten times with an ease and stops with the won slot under the pointer, and the prize
// list opens. The slot ring rides on the spinning disc; at half time, while the disc is still a blur,
// the ring is turned so that slot i (i × 45 degrees) ends under the pointer when the disc comes back
// to its starting angle.
//
// Template fields (besides the window fields):
//   "endAngle": degrees the disc turns per spin (3600)
//   "rotateDuraction": seconds of a spin (5)
//   "turntableEase": name of the spin's ease, "OutSine" and the like ("OutSine"). The eight slots look
//                    alike, so a disc turning more than 22.5 degrees a frame seems to turn backwards:
//                    OutSine starts at 18.8 degrees a frame (3600 degrees in 5 s at 60 frames a
//                    second) and only slows down, where OutCubic would start at 36.
//   "noticeSeconds": seconds the notice line stays up (2.5)
// Controls found by object name: turntableRoot (its children, in order, carry the slot views of
// slots 0 to 7), turntableTr (the disc that spins), startButton, backButton, goldText; optionally
// noticeText (the line saying the wheel has nothing left to give) and Pointer (the arrow the won
// slot stops under).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "engine/core/Tween.h"
#include "ui/UIGameWindow.h"

class TurntableService;
class UI_TurntableItem;

class UI_Turntable : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_Turntable)
    static constexpr float kSlotDegrees = 45;

    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    engine::GameObject* turntableRoot = nullptr;
    engine::GameObject* turntableTr = nullptr;
    engine::Button* startButton = nullptr;
    engine::Button* backButton = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* noticeText = nullptr;
    engine::GameObject* pointer = nullptr;
    float endAngle = 3600;
    float rotateDuraction = 5;
    engine::Ease turntableEase = engine::Ease::OutSine;
    float noticeSeconds = 2.5f;
    TurntableService* turntableService = nullptr;
    std::vector<UI_TurntableItem*> turntableItems;
    std::vector<std::string> rewardResult;
    bool isRuning = false;
    engine::TweenHandle rotateTweener;
    engine::Subscription delaySetAngleDisposable;
    float curClampAngle = 0;
    engine::Vec3 angleVector{};

    void UpdateItems();
    void BackOnClick();
    void CloseSelf();
    void SubAllAction();
    void StartTurntableOnClick();
    void StartTurntable();
    void OpenTurntableReward();

    // The slot whose view stands nearest the pointer's direction from the disc's centre, as the
    // screen shows it now; -1 without a pointer or slot views.
    int32_t SlotUnderPointer() const;
    bool NoticeShown() const;

  private:
    // "The wheel is resting": every slot's current step weighs nothing.
    void ShowNotice();
    void HideNotice();
    engine::Subscription noticeDisposable_;
};
