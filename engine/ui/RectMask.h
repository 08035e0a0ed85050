#pragma once
// Clips its children's drawing and touches to its own rectangle (a scrolling list's window).
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
public:
    BW_COMPONENT(RectMask)
};

}  // namespace engine
