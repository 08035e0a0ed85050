#pragma once
// The start-up loading bar.
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Component.h"

class UI_LoadingMenu : public engine::Component {
public:
    BW_COMPONENT(UI_LoadingMenu)
    void Init() {}
};
