#pragma once
// Finds the topmost interface element under a screen point and turns touches and the mouse into
// pointer events. With touches present, each finger is a pointer; without touches the left mouse
// button is the pointer (id -1). Runs once a frame at its start, before the game reads input.
#include <map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class GameObject;
class Input;
class InputField;
class Selectable;
class UiModule;

class UiEventSystem {
public:
    explicit UiEventSystem(UiModule& module) : module_(module) {}

    // The topmost element with a graphic that catches the pointer at a screen point, or none.
    GameObject* RaycastTopmost(Vec2 screen) const;
    bool IsPointerOverUI(Vec2 screen) const { return RaycastTopmost(screen) != nullptr; }

    void Process(const Input& input);
    // A press and release at a point within one call (scripted presses of named controls).
    // Returns the element that was hit.
    GameObject* SimulateTap(Vec2 screen);

    InputField* focusedField() const { return focused_.Get(); }
    bool IsEditingText() const { return focused_.Get() != nullptr; }
    void SetFocus(InputField* f);
    void ClearFocus(InputField* f);

    // Movement in pixels after which a press becomes a drag.
    float dragThreshold = 10;

private:
    struct PointerState {
        Ref<GameObject> press;   // received the press
        Ref<GameObject> click;   // would receive the click
        Ref<GameObject> drag;    // drag target
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
    };
    void Down(int id, Vec2 p);
    void Move(int id, Vec2 p);
    void Up(int id, Vec2 p, bool canceled);
    // The control under the mouse shows its hover look; none while fingers are down.
    void Hover(GameObject* hit);
    PointerEventData MakeData(int id, Vec2 p, const PointerState& s, GameObject* hit) const;

    UiModule& module_;
    std::map<int, PointerState> pointers_;
    Ref<InputField> focused_;
    Ref<Selectable> hovered_;
};

// The nearest object from `obj` up through its parents with a pointer target that takes `kind`.
GameObject* FindPointerTarget(GameObject* obj, unsigned kind);

}  // namespace engine
