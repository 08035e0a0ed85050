#pragma once
// Places and dresses the player character and applies survival damage.
#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"

class PlayerManager : public ManagerBase {
public:
    BW_CLASS_NAME(PlayerManager)
    bool playerInWorkbench = false;
    void UpdatePlayerSkin() {}
    void ReSetPlayerToStartPoint() {}
    void ReSetPlayerToSandBoxSavePoint() {}
    void PlayerRebirth() {}
};
