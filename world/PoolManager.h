#pragma once
// Makes every block, pickup and creature from its template, with copies prepared in advance.
#include "core/ManagerBase.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Math.h"
#include "world/ePoolType.h"

namespace engine {
class GameObject;
}

class PoolManager : public ManagerBase {
public:
    BW_CLASS_NAME(PoolManager)
    engine::GameObject* Get(ePoolType type, engine::GameObject* parent);
    engine::GameObject* Get(ePoolType type, engine::GameObject* parent, engine::Vec3 wolrdPosition);
};
