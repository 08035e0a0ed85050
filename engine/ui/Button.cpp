/*
 * Runs a button's own listeners first, then reports the click on one stream shared by all buttons.
 */
#include "engine/ui/Button.h"

namespace engine {

BW_REGISTER_COMPONENT(Button);

bool Button::Click() {
    if (!interactable() || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    AnyClick().OnNext(this);
    return true;
}

Subject<Button*>& Button::AnyClick() {
    static Subject<Button*> clicks;
    return clicks;
}

}  // namespace engine
