/*
 * Drives the hunger mark's pulse and the low-health warning with its finger. Bind stores the
 * controls and Reset puts them in their quiet state; after that SetHealth and OnHurt only record
 * what happened, and Update turns it into scale, colour, text and finger position each frame. A
 * warning therefore appears on the first Update after health drops, but goes at once when
 * SetHealth finds it no longer low.
 */
#include "ui/HUDHealthCues.h"

#include <cmath>

#include "data/LanguageService.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
// The mark at rest is a calm, half-faded food sign; a hunger hit flushes it red.
constexpr engine::Color kMarkRest{1, 1, 1, 0.75f};
constexpr engine::Color kMarkHit{1, 0.35f, 0.3f, 1};
constexpr float kBobPixels = 14;
constexpr float kBobPerSecond = 3;
} // namespace

void HUDHealthCues::Bind(engine::Image* hungerMark, engine::Text* warning, engine::Image* pointer,
                         LanguageService* language) {
    mark_ = hungerMark;
    warning_ = warning;
    finger_ = pointer;
    language_ = language;
    // The finger is drawn pointing up; it points down at its target from above.
    if (finger_) finger_->gameObject()->SetLocalRotation(180);
}

void HUDHealthCues::Reset(float fraction) {
    hungerSeen_ = false;
    pulse_ = 0;
    bob_ = 0;
    shownTextId_ = 0;
    low_ = false;
    if (mark_) {
        mark_->color = kMarkRest;
        mark_->gameObject()->SetLocalScale({1, 1, 1});
    }
    if (warning_) warning_->gameObject()->SetActive(false);
    if (finger_) finger_->gameObject()->SetActive(false);
    pointer_ = Pointer::None;
    // Comes last, since it sets low_ again from the fraction: a game that starts at low health
    // warns on its next Update.
    SetHealth(fraction);
}

void HUDHealthCues::SetHealth(float fraction) {
    // A dead player is past warning; the result window names the cause.
    low_ = fraction > 0 && fraction < kLowHealthFraction;
    if (!low_) {
        if (warning_) warning_->gameObject()->SetActive(false);
        if (finger_) finger_->gameObject()->SetActive(false);
        pointer_ = Pointer::None;
        // Forgetting the text makes the next warning format its string afresh, even if it is the
        // same one.
        shownTextId_ = 0;
    }
}

bool HUDHealthCues::OnHurt(eDamageCause cause) {
    if (cause != eDamageCause::Starved) return false;
    pulse_ = kPulseSeconds;
    const bool first = !hungerSeen_;
    hungerSeen_ = true;
    return first;
}

void HUDHealthCues::Update(float dt, const EatControls& eat) {
    if (mark_) {
        // The clamp at 0 ends the pulse exactly at rest. With 0.3 s of 0.6 left, t is 0.5 and the
        // scale 1.225.
        pulse_ = std::max(0.0f, pulse_ - dt);
        const float t = pulse_ / kPulseSeconds; // 1 at the hit, 0 at rest
        const float s = 1 + (kPulseScale - 1) * t;
        mark_->gameObject()->SetLocalScale({s, s, 1});
        mark_->color = engine::Color::Lerp(kMarkRest, kMarkHit, t);
    }
    if (!low_) return;
    engine::GameObject* target = nullptr;
    // The order is the priority: a visible eat button wins over the key, and the key over a hotbar
    // slot. Only the button and the slot set a target, so the other two cases hide the finger.
    if (eat.button && eat.button->gameObject()->activeInHierarchy()) {
        pointer_ = Pointer::EatButton;
        target = eat.button->gameObject();
        ShowWarning(kLowHealthEatTextId);
    } else if (eat.foodInHand && !eat.key.empty()) {
        pointer_ = Pointer::EatKey;
        ShowWarning(kLowHealthKeyTextId, eat.key);
    } else if (eat.foodSlot) {
        pointer_ = Pointer::FoodSlot;
        target = eat.foodSlot;
        ShowWarning(kLowHealthSelectTextId);
    } else {
        pointer_ = Pointer::None;
        ShowWarning(kLowHealthHuntTextId);
    }
    PlacePointer(target, dt);
}

void HUDHealthCues::ShowWarning(int32_t textId, const std::string& key) {
    if (!warning_) return;
    warning_->gameObject()->SetActive(true);
    // Update asks for the warning every frame; the text is formatted and set only when the id or
    // the key name changes.
    if (shownTextId_ == textId && shownKey_ == key) return;
    shownTextId_ = textId;
    shownKey_ = key;
    warning_->SetText(language_ ? language_->Format(textId, key) : std::string());
}

void HUDHealthCues::PlacePointer(engine::GameObject* target, float dt) {
    if (!finger_) return;
    auto* targetRt = target ? engine::RectTransform::Of(*target) : nullptr;
    auto* fingerRt = engine::RectTransform::Of(*finger_->gameObject());
    if (!targetRt || !fingerRt) {
        finger_->gameObject()->SetActive(false);
        return;
    }
    finger_->gameObject()->SetActive(true);
    bob_ += dt;
    // Just above the target's top edge, bobbing up and down.
    const engine::Rect r = targetRt->GetScreenRect();
    const engine::UiFrame parent = engine::RectTransform::FrameOf(finger_->gameObject()->parent());
    // The sine is shifted into 0 to 1, so the lift runs from 0 to 14 and the finger never dips
    // into its target.
    const float lift = kBobPixels * (0.5f + 0.5f * std::sin(bob_ * kBobPerSecond * 6.2831853f));
    // The target's top centre is in screen pixels; the inverse transform brings it into the space
    // of the finger's parent, where local positions are set.
    const engine::Vec2 top = parent.toScreen.Inverse().Apply({r.x + r.w * 0.5f, r.y + r.h});
    const float half = fingerRt->size().y * 0.5f;
    fingerRt->SetLocalPosition({top.x, top.y + half + lift});
}
