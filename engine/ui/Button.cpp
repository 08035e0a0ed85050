#include "engine/ui/Button.h"

namespace engine {

BW_REGISTER_COMPONENT(Button);

bool Button::Click() {
    if (!interactable() || !isActiveAndEnabled()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace engine
