#pragma once
// Sky scenery, the sandbox clock with day and night, and the dragon fly-by.
#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"

class BackGroupManager : public ManagerBase {
public:
    BW_CLASS_NAME(BackGroupManager)
    void PlayDragonAnimation() {}
    void StopDragonAnimation() {}
};
