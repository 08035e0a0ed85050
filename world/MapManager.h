#pragma once
// Builds the world: the sandbox from noise or a level from its template, and its goals.
#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"

namespace engine {
class GameObject;
}

class MapManager : public ManagerBase {
public:
    BW_CLASS_NAME(MapManager)
    // Parent of every block, pickup and block group of the current world; none between games.
    engine::GameObject* mapRoot = nullptr;
};
