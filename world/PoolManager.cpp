#include "world/PoolManager.h"

#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(PoolManager);

engine::GameObject* PoolManager::Get(ePoolType type, engine::GameObject*) {
    engine::Log::Error(std::string("没有申请该类型池: ") + PoolTypeName(type) + " 请在管理器面板上申请类型池");
    return nullptr;
}

engine::GameObject* PoolManager::Get(ePoolType type, engine::GameObject* parent, engine::Vec3) { return Get(type, parent); }
