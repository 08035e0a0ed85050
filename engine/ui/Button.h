#pragma once
// A push button: a click is a press and a release on the same button while it is interactable.
// Listeners are added in code (onClick.AddListener); the template only sets the Selectable fields.
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Stream.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    BW_COMPONENT(Button)
    UiEvent<> onClick;

    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    void OnPointerClick(const PointerEventData&) override { Click(); }
    // Runs the click as a player's would: nothing when disabled or hidden.
    bool Click();
    // Every click of every button, after its own listeners (the interface click sound follows it).
    static Subject<Button*>& AnyClick();
};

}  // namespace engine
