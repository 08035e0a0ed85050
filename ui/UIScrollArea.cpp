/*
 * Scrolls a list by moving its content's anchored y, which is itself the scroll offset: 0 shows
 * the top and larger values show later rows. Drags, the wheel and height changes all go through
 * ScrollTo, which clamps to MaxOffset. Awake must have found the content first; without it
 * scrolling does nothing and the offsets read 0.
 */
#include "ui/UIScrollArea.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(UIScrollArea);

void UIScrollArea::Deserialize(const nlohmann::json& j) {
    PointerTarget::Deserialize(j);
    engine::ReadField(j, "content", contentPath_);
    engine::ReadField(j, "wheelStep", wheelStep);
}

void UIScrollArea::Awake() {
    content_ = engine::FindUiComponent<engine::RectTransform>(gameObject(), contentPath_);
    if (!content_) engine::Log::Error("UIScrollArea {}: no content '{}'", gameObject()->name(), contentPath_);
}

// Content 900 high in a viewport of 600 can move 300; content shorter than the viewport gives 0,
// which also keeps the clamp's bounds in order.
float UIScrollArea::MaxOffset() const {
    auto* self = gameObject()->GetComponent<engine::RectTransform>();
    if (!content_ || !self) return 0;
    return std::max(0.0f, content_->size().y - self->size().y);
}

float UIScrollArea::ScrollOffset() const {
    return content_ ? content_->anchoredPosition.y : 0;
}

void UIScrollArea::ScrollTo(float offset) {
    if (!content_) return;
    content_->anchoredPosition.y = std::clamp(offset, 0.0f, MaxOffset());
}

void UIScrollArea::SetContentHeight(float height) {
    if (!content_) return;
    content_->sizeDelta.y = height;
    // Clamps the old offset again, since a shorter list may end above it.
    ScrollTo(ScrollOffset());
}

void UIScrollArea::OnDrag(const engine::PointerEventData& e) {
    auto* self = gameObject()->GetComponent<engine::RectTransform>();
    if (!self) return;
    // Screen pixels to canvas units along the list.
    float scale = self->Frame().ScreenScale().y;
    // At a scale of 2, a drag of 30 pixels moves the list 15 units; a scale of 0 would divide by
    // zero, so the raw pixels are used.
    ScrollTo(ScrollOffset() + (scale > 0 ? e.delta.y / scale : e.delta.y));
}

void UIScrollArea::Update() {
    const engine::Input& input = engine::CurrentInput();
    float wheel = input.mouseWheel();
    // While a finger is down the drag alone moves the list.
    if (wheel == 0 || input.touchCount() > 0) return;
    auto* self = gameObject()->GetComponent<engine::RectTransform>();
    if (!self || !self->ContainsScreenPoint(input.mousePosition())) return;
    // Wheel up shows the earlier rows.
    ScrollTo(ScrollOffset() - wheel * wheelStep);
}
