#pragma once
// An on/off control. In a group that does not allow switching off, tapping the toggle that is on
// keeps it on; turning one on turns the others of its group off.
//
// Template fields (besides the Selectable fields):
//   "isOn": bool            (true)
//   "graphic": path         object shown while on, hidden while off (a check mark) ("")
//   "group": path           the object carrying the ToggleGroup ("")
//   "onSprite", "offSprite": sprite of the target image in each state ("")
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
public:
    BW_COMPONENT(Toggle)
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void OnDestroy() override;

    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    void OnPointerClick(const PointerEventData&) override { Click(); }
    bool Click();

    std::string onSprite, offSprite;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowState();
    bool isOn_ = true;
    std::string graphicPath_, groupPath_;
    Ref<GameObject> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace engine
