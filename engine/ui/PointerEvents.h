#pragma once
// Pointer events of the interface. A press goes to the nearest object, from the element under the
// pointer up through its parents, that has a target for presses; a click to the nearest with a target
// for clicks, and only when press and release find the same one; drags to the nearest drag target,
// which keeps receiving them wherever the pointer goes until release.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;        // finger id; -1 for the mouse
    Vec2 position;            // screen pixels
    Vec2 pressPosition;       // where the press began
    Vec2 delta;               // movement since the last event
    GameObject* hit = nullptr;  // topmost element under the pointer now (none off every element)
};

enum PointerEventKind : unsigned {
    kPointerDown = 1,
    kPointerUp = 2,
    kPointerClick = 4,
    kPointerDrag = 8,
};

class PointerTarget : public Component {
public:
    // Which of the events this target takes (a mask of PointerEventKind).
    virtual unsigned HandledPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
