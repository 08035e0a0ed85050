#pragma once
// Keeps at most one of its toggles on; with allowSwitchOff false, exactly one once it has any.
//
// Template fields:
//   "allowSwitchOff": bool   (false)
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Toggle;

class ToggleGroup : public Component {
public:
    BW_COMPONENT(ToggleGroup)
    void Deserialize(const nlohmann::json& j) override;
    void Start() override { EnsureValidState(); }

    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Called by a toggle that turned on: the others go off.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    std::vector<Toggle*> toggles() const;
    void SetAllTogglesOff(bool notify = true);
    // With switching off not allowed: one toggle on (the first when none is), never several.
    void EnsureValidState();

private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
