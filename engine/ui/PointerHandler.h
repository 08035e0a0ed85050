#pragma once
// Press and release callbacks for a control that must act the moment it is touched rather than on
// a click (the jump and attack buttons). Drag callbacks, when set, make it a drag target too.
#include <functional>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class PointerHandler : public PointerTarget {
public:
    BW_COMPONENT(PointerHandler)
    using Fn = std::function<void(const PointerEventData&)>;
    Fn onPointerDown, onPointerUp, onBeginDrag, onDrag, onEndDrag;

    bool IsPressed() const { return pressed_; }

    unsigned HandledPointerEvents() const override {
        unsigned m = kPointerDown | kPointerUp;
        if (onBeginDrag || onDrag || onEndDrag) m |= kPointerDrag;
        return m;
    }
    void OnPointerDown(const PointerEventData& e) override {
        pressed_ = true;
        if (onPointerDown) onPointerDown(e);
    }
    void OnPointerUp(const PointerEventData& e) override {
        pressed_ = false;
        if (onPointerUp) onPointerUp(e);
    }
    void OnBeginDrag(const PointerEventData& e) override {
        if (onBeginDrag) onBeginDrag(e);
    }
    void OnDrag(const PointerEventData& e) override {
        if (onDrag) onDrag(e);
    }
    void OnEndDrag(const PointerEventData& e) override {
        if (onEndDrag) onEndDrag(e);
    }
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace engine
