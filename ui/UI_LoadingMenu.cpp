/*
 * Polls the launcher once per frame from Init until loading completes, then destroys its own
 * object. The same frame callback also watches the clock, and once slowLoadSeconds_ has passed it
 * asks DescribeWait for the name of whatever is holding up start-up. Showing that name changes
 * nothing about the loading itself.
 */
#include "ui/UI_LoadingMenu.h"

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(UI_LoadingMenu);

void UI_LoadingMenu::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    engine::ReadField(j, "sliderImage", sliderPath_);
    engine::ReadField(j, "waitingText", waitingPath_);
    engine::ReadField(j, "slowLoadSeconds", slowLoadSeconds_);
    engine::ReadField(j, "waitingFormat", waitingFormat_);
}

// The frame callback captures this, so it has to end with the component.
void UI_LoadingMenu::OnDestroy() { updateSliderDB.Dispose(); }

void UI_LoadingMenu::Init() {
    gameLanuncher = GameLanuncher::Ins();
    sliderImage = engine::FindUiComponent<engine::Image>(gameObject(), sliderPath_);
    waitingText_ = engine::FindUiComponent<engine::Text>(gameObject(), waitingPath_);
    if (!sliderImage) engine::Log::Error("UI_LoadingMenu: no slider image '{}'", sliderPath_);
    if (waitingText_) waitingText_->SetText("");
    startTime_ = engine::CurrentTime().unscaledTime;
    // Dropping an earlier subscription first keeps a repeated Init from leaving two callbacks
    // running.
    updateSliderDB.Dispose();
    updateSliderDB = engine::CurrentScheduler().EveryFrame([this] { OnUpdate(); });
}

std::string UI_LoadingMenu::DescribeWait(std::string* reason) {
    // A failed load names itself; otherwise name the first part of start-up still loading.
    const auto& failures = engine::CurrentAssets().Failures();
    // The first recorded failure wins over services, and services over managers, so one name is
    // returned even when several parts are unfinished.
    if (!failures.empty()) {
        if (reason) *reason = failures.front().reason;
        return failures.front().key;
    }
    if (auto* l = GameLanuncher::Ins()) {
        for (auto& s : l->allServices())
            if (!s->asyncLoadDone) {
                if (reason) *reason = "its load has not arrived";
                return s->ClassName();
            }
        for (auto* m : l->allManagers())
            if (!m->asyncLoadDone) {
                if (reason) *reason = "its load has not arrived";
                return m->ClassName();
            }
    }
    return {};
}

void UI_LoadingMenu::OnUpdate() {
    // Without a launcher the progress stays 0, so the bar remains empty and the object is not
    // removed.
    float progress = gameLanuncher ? gameLanuncher->LoadingProgress() : 0.0f;
    if (sliderImage) sliderImage->SetFillAmount(progress);
    if (progress >= 1.0f) {
        updateSliderDB.Dispose();
        engine::GameObject::Destroy(gameObject());
        return;
    }
    // Unscaled time keeps the wait independent of the game's time scale.
    if (engine::CurrentTime().unscaledTime - startTime_ < slowLoadSeconds_) return;
    std::string reason;
    std::string what = DescribeWait(&reason);
    // The label and the log change when the name changes, not each frame: a part that blocks for a
    // minute is logged once.
    if (what.empty() || what == shownWait_) return;
    shownWait_ = what;
    engine::Log::Error("启动加载超过{}秒仍未完成: {} ({})", slowLoadSeconds_, what, reason);
    std::string line = engine::Text::Localized(156, waitingFormat_);
    // The placeholder is 3 characters long: "Still waiting for {0}" with "Assets" becomes "Still
    // waiting for Assets". A translation without it gets the name appended after a space.
    if (auto p = line.find("{0}"); p != std::string::npos) line.replace(p, 3, what);
    else line += " " + what;
    if (waitingText_) waitingText_->SetText(line);
}
