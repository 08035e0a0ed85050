#pragma once
// Base of the controls a player presses: buttons, toggles, text fields. Shows its state on its target
// graphic: a tint while the mouse is over it, while pressed and when disabled, and optionally another
// sprite while pressed. Only the mouse hovers; a finger has nothing to show before it touches.
//
// Template fields:
//   "interactable": bool           (true)
//   "targetGraphic": path          graphic that shows the state (the graphic on the same object)
//   "normalColor", "hoverColor", "pressedColor", "disabledColor": colours
//                                  (white; a cool light tint; light grey; grey, half transparent)
//   "pressedSprite": name          sprite of the target image while pressed ("")
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public PointerTarget {
public:
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void OnDisable() override;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }
    // The mouse came over the control or left it (the event system's hover pass).
    void SetHovered(bool on);
    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void SetTargetGraphic(Graphic* g);

    Color normalColor = Color::White();
    Color hoverColor{0.88f, 0.93f, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.62f, 0.62f, 0.62f, 0.6f};
    std::string pressedSprite;

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;

protected:
    void UpdateVisual();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    bool hovered_ = false;
    std::string targetPath_;
    Ref<Graphic> targetGraphic_;
    std::string normalSprite_;
    bool spriteSwapped_ = false;
};

}  // namespace engine
