/*
 * Keeps toggles in the order they registered and switches the others off when one turns on. Toggle
 * registers itself and reports being turned on; the group answers by changing its toggles through
 * Set or, in NotifyToggleOn, by writing their value itself. Start repairs a group that begins with
 * none or several on.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"
#include "engine/ui/UiJson.h"

namespace engine {

BW_REGISTER_COMPONENT(ToggleGroup);

void ToggleGroup::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    uijson::Field(j, "allowSwitchOff", allowSwitchOff);
}

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops entries whose toggle is already gone.
    std::erase_if(toggles_, [t](const Ref<Toggle>& r) { return !r || r.Get() == t; });
}

std::vector<Toggle*> ToggleGroup::toggles() const {
    std::vector<Toggle*> out;
    for (auto& r : toggles_)
        if (auto* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (Toggle* t : toggles())
        if (t != on && t->isOn_) {
            // Written directly, without Set's rule about the last toggle. When the call comes from
            // Set, listeners here hear of the switch-off before the new toggle's own listeners
            // hear that it is on.
            t->isOn_ = false;
            t->ShowState();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (Toggle* t : toggles())
        if (t->isOn_) return true;
    return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles())
        if (t->isOn_) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, because Set would otherwise keep the last toggle on.
    allowSwitchOff = true;
    for (Toggle* t : toggles()) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff) return;
    auto all = toggles();
    if (all.empty()) return;
    auto on = ActiveToggles();
    if (on.empty()) {
        all.front()->Set(true, true);
    } else if (on.size() > 1) {
        // With B and C on out of A, B and C, B stays on and C goes off.
        NotifyToggleOn(on.front(), true);
    }
}

}  // namespace engine
