/*
 * Writes the finish time and runs the button jump shared by the windows that end a game. A window
 * reads each button's place with ScenePosition, then passes the pairs to ButtonJump, which parks
 * the buttons disabled and calls Raise at once or after a configured delay. The delay and the
 * tweens are held in comp.
 */
#include "ui/UIResultWindow.h"

#include "ads/BMSService.h"
#include "core/GameService.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

void UIResultWindow::Init() {
    UIGameWindow::Init();
    timeText = Bind<engine::Text>("timeText");
}

void UIResultWindow::ShowFinishTime() {
    if (timeText && gameService) timeText->SetText(FormatText(kTimeTextId, gameService->GetGameFinishTime()));
}

engine::Vec2 UIResultWindow::ScenePosition(engine::Button* b) {
    auto* rt = b ? b->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->GetLocalPosition() : engine::Vec2{};
}

void UIResultWindow::ButtonJump(std::initializer_list<std::pair<engine::Button*, engine::Vec2>> buttons) {
    // Copied because the initializer_list's array ends with the call, while the delayed lambda
    // needs the pairs later.
    std::vector<std::pair<engine::Button*, engine::Vec2>> list(buttons);
    for (auto& [b, at] : list) {
        if (!b) continue;
        b->SetInteractable(false);
        if (auto* rt = b->gameObject()->GetComponent<engine::RectTransform>()) rt->SetLocalPosition(at);
    }
    bool scheduled = bMSService && bMSService->BMSCheckLevelFinished();
    if (!scheduled) {
        Raise(list);
        return;
    }
    // Reached only with bMSService set, since scheduled is false without it. Milliseconds become
    // seconds: 1500 gives 1.5.
    float seconds = static_cast<float>(bMSService->bmsConfig.wxButtomMT) / 1000.0f;
    engine::Engine::Get().scheduler.Delay(seconds, [this, list] { Raise(list); }).AddTo(comp);
}

void UIResultWindow::Raise(const std::vector<std::pair<engine::Button*, engine::Vec2>>& buttons) {
    auto& tweens = engine::Engine::Get().tweens;
    for (auto& [b, at] : buttons) {
        if (!b) continue;
        b->SetInteractable(true);
        auto* rt = b->gameObject()->GetComponent<engine::RectTransform>();
        if (!rt) continue;
        engine::Vec2 from = at, to{at.x, at.y + kJumpHeight};
        // OutBack carries t past 1 before settling, so a button laid out at y 100 overshoots 430
        // and then rests there.
        tweens.Float(0, 1, kJumpSeconds, [rt, from, to](float t) { rt->SetLocalPosition(from + (to - from) * t); })
            .SetEase(engine::Ease::OutBack)
            .LinkTo(b->gameObject()->Life())
            .AsSubscription()
            .AddTo(comp);
    }
}
