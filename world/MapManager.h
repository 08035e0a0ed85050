#pragma once
// Builds the world: the sandbox from noise or a level from its template, and its goals.
#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"

class MapManager : public ManagerBase {
public:
    BW_CLASS_NAME(MapManager)
};
