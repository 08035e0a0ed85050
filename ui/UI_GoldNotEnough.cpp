/*
 * Arms a delayed close at each opening and cancels the previous one first, so the countdown starts
 * afresh.
 */
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "ui/UI_GoldNotEnough.h"


BW_REGISTER_COMPONENT(UI_GoldNotEnough);

void UI_GoldNotEnough::OnOpen() {
    UIBase::OnOpen();
    delayCloseDisposable.Dispose();
    delayCloseDisposable = engine::CurrentScheduler().Delay(kShowSeconds, [this] { CloseSelf(); });
}

void UI_GoldNotEnough::OnDestroy() {
    // The pending callback holds a raw this and must not outlive the window.
    delayCloseDisposable.Dispose();
    UIBase::OnDestroy();
}

void UI_GoldNotEnough::CloseSelf() {
    delayCloseDisposable.Dispose();
    CloseWindows(kClassName);
}
