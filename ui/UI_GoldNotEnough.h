#pragma once
// A short notice that the player lacks gold for a purchase; it closes itself 3 seconds after each
// opening (an opening within the 3 seconds starts them again).
#include "engine/core/Stream.h"
#include "ui/UIBase.h"

class UI_GoldNotEnough : public UIBase {
  public:
    BW_CLASS_NAME(UI_GoldNotEnough)
    void OnOpen() override;
    void OnDestroy() override;
    void CloseSelf();

    static constexpr float kShowSeconds = 3;
    engine::Subscription delayCloseDisposable;
};
