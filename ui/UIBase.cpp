#include "ui/UIBase.h"

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Json.h"
#include "ui/UIManager.h"

void UIBase::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    if (const auto* it = engine::FindField(j, "uIType"); it) {
        if (auto t = UITypeFromJson(*it)) uIType = *t;
        else engine::Log::Error("{}: uIType {} is not a window layer", ClassName(), it->dump());
    }
    engine::ReadField(j, "lifeTime", lifeTime);
    engine::ReadField(j, "isOpening", isOpening);
    currentLifeTime = lifeTime;
}

void UIBase::OnDestroy() { comp.Dispose(); }

engine::GameObject* UIBase::FindInWindow(const std::string& path) const { return engine::FindUiRef(gameObject(), path); }

void UIBase::Init() {
    currentLifeTime = lifeTime;
    enablePosition = {0, 0};
    panelRect = gameObject()->GetComponent<engine::RectTransform>();
    disablePosition = ParkingPosition();
    if (!uIManager) {
        if (auto* l = GameLanuncher::Ins()) uIManager = l->GetManager<UIManager>();
    }
    if (!panelRect) engine::Log::Error("{}: the window has no RectTransform", ClassName());
    PlacePanel(isOpening ? enablePosition : disablePosition);
}

engine::Vec2 UIBase::ParkingPosition() const {
    // Off the right edge: 1.5 screen widths in pixels. On screens under 720 pixels tall the canvas is
    // wider in its units than that, and a full-screen panel would still show; there it moves by 1.5
    // canvas widths instead.
    float x = 1.5f * static_cast<float>(engine::Screen::width);
    if (auto* c = panelRect ? panelRect->canvas() : nullptr; c && x < c->size().x) x = 1.5f * c->size().x;
    return {x, 0};
}

void UIBase::FollowScreen() {
    // The canvas grew or shrank with the window: a spot that was off screen may be on it now.
    disablePosition = ParkingPosition();
    if (!isOpening) PlacePanel(disablePosition);
}

void UIBase::PlacePanel(engine::Vec2 p) {
    if (panelRect) panelRect->SetAnchoredPosition(p);
}

void UIBase::OnOpen() {
    comp.Clear();
    if (isOpening) return;
    PlacePanel(enablePosition);
    gameObject()->SetAsLastSibling();
    isOpening = true;
}

void UIBase::OnClose() {
    comp.Clear();
    if (!isOpening) return;
    isOpening = false;
    gameObject()->SetSiblingIndex(0);
    PlacePanel(disablePosition);
    currentLifeTime = lifeTime;
}

void UIBase::OpenWindows(const std::string& className) {
    if (uIManager) uIManager->OpenWindows(className);
    else engine::Log::Error("{}: no window manager to open {}", ClassName(), className);
}

void UIBase::CloseWindows(const std::string& className) {
    if (uIManager) uIManager->CloseWindows(className);
    else engine::Log::Error("{}: no window manager to close {}", ClassName(), className);
}
