#pragma once
// Makes every block, pickup and creature from its template. Copies made in advance at start-up are
// parked under one root per kind and handed out once each, in creation order; afterwards every take
// makes a new copy. Handing an object back destroys it.
#include <deque>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ManagerBase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "core/ePoolType.h"

namespace engine {
class ObjectTemplate;
class Prototype;
}

struct PoolData {
    ePoolType type = ePoolType::BaseBlock;
    std::shared_ptr<const engine::ObjectTemplate> template_;
    // Made once from the template; new copies of the kind come from it.
    std::shared_ptr<const engine::Prototype> prototype;
    std::string name; // of the template's root, which every copy carries
    int32_t createCount = 0;
    int32_t maxCount = 50;
};

class PoolManager : public ManagerBase {
public:
    BW_CLASS_NAME(PoolManager)
    static constexpr const char* kAssetKey = "PoolObjectAssetConfigs";

    engine::Vec3 placementPosition{};
    float checkPoolCountInterval = 30;
    std::vector<PoolData> poolDatas;
    engine::GameObject* poolUseingRoot = nullptr;
    std::vector<engine::GameObject*> tempRoots;
    std::map<ePoolType, engine::GameObject*> poolRoots;
    // Parked copies per kind: the newest at the front, so the back is the earliest made.
    std::map<ePoolType, std::deque<engine::Ref<engine::GameObject>>> poolLinkedEntitys;

    void Deserialize(const nlohmann::json& fields) override;
    void Init() override;

    engine::GameObject* Get(ePoolType type, engine::GameObject* parent);
    engine::GameObject* Get(ePoolType type, engine::GameObject* parent, engine::Vec3 wolrdPosition);
    engine::GameObject* Spawn(ePoolType type);
    engine::GameObject* Create(ePoolType type);
    // A new copy under parent (the pool root when null).
    engine::GameObject* Create(ePoolType type, engine::GameObject* parent);
    void Recycle(engine::GameObject* entity);
    void UpdatePoolEntityCount();

    // Builds the pools from the asset's template keys (the load completion; tests call it directly).
    void BuildPools(const nlohmann::json& asset);
    size_t ParkedCount(ePoolType type) const;

private:
    const PoolData* FindPoolData(ePoolType type) const;
};
