/*
 * Adds an on/off value to a pressable control and shows it through an optional object and the
 * target image's sprite. Clicks and both setters go through Set, which updates the value and the
 * look, has the group turn the others off, and then calls the toggle's own listeners. ToggleGroup
 * also writes isOn_ directly when it turns others off, so Set is not the only place the value
 * changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/UiRef.h"

namespace engine {

BW_REGISTER_COMPONENT(Toggle);

void Toggle::Deserialize(const nlohmann::json& j) {
    Selectable::Deserialize(j);
    uijson::Field(j, "isOn", isOn_);
    uijson::Field(j, "graphic", graphicPath_);
    uijson::Field(j, "group", groupPath_);
    uijson::Field(j, "onSprite", onSprite);
    uijson::Field(j, "offSprite", offSprite);
}

void Toggle::Awake() {
    // Comes first because ShowState needs the target graphic that this call finds.
    Selectable::Awake();
    if (!graphicPath_.empty()) graphic_ = FindUiRef(gameObject(), graphicPath_);
    if (!groupPath_.empty()) {
        // The group usually sits on a parent: look it up from there as well as from below.
        ToggleGroup* g = nullptr;
        for (GameObject* from = gameObject(); from && !g; from = from->parent())
            g = FindUiComponent<ToggleGroup>(from, groupPath_);
        SetGroup(g);
    }
    ShowState();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (auto* old = group_.Get()) old->UnregisterToggle(this);
    group_ = g;
    if (g) {
        g->RegisterToggle(this);
        // Silent, so joining a group raises no events. When A and then B join while both are on, A
        // goes off and B stays on.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that must keep one stays on.
    if (!on && g && !g->allowSwitchOff && g->AnyTogglesOn() && g->ActiveToggles().size() == 1 && isOn_) return;
    isOn_ = on;
    ShowState();
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

bool Toggle::Click() {
    if (!interactable() || !isActiveAndEnabled()) return false;
    ToggleGroup* g = group_.Get();
    // Refused however many toggles are on, whereas Set refuses only to turn off the last one.
    if (isOn_ && g && !g->allowSwitchOff) return false;
    SetIsOn(!isOn_);
    return true;
}

void Toggle::ShowState() {
    if (auto* gfx = graphic_.Get()) gfx->SetActive(isOn_);
    if (auto* img = dynamic_cast<Image*>(targetGraphic())) {
        const std::string& s = isOn_ ? onSprite : offSprite;
        if (!s.empty()) img->sprite = s;
    }
}

}  // namespace engine
