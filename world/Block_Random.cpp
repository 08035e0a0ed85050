#include "world/Block_Random.h"

#include <nlohmann/json.hpp>

#include "core/GameSounds.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "world/BlockObject.h"
#include "world/MapManager.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Block_Random);

void Block_Random::Deserialize(const nlohmann::json& fields) {
    BaseBlock::Deserialize(fields);
    ReadTemplateField(fields, "clickOnDestroy", clickOnDestroy, TypeName());
    ReadTemplateField(fields, "rewardTemplates", rewardTemplates, TypeName());
}

bool Block_Random::BlockOnDestroy(bool /*dropItem*/) {
    // A broken random block is spent: breaking it again (a blast and a tap in the same frame) must
    // neither pay a second reward nor count twice.
    if (!active || breaking_) return false;
    // The reward's own blocks may clear this cell while it is made.
    breaking_ = true;
    GameSounds::BlockBreak(itemID, gameObject()->position().xy());
    SpawnReward();
    // The random block never drops itself; its reward is the group.
    if (!BaseBlockOnDestroy(false)) active = false;
    if (mapManager) mapManager->UpdateRandomBlockCount();
    if (clickOnDestroy) engine::GameObject::Destroy(gameObject());
    return true;
}

void Block_Random::SpawnReward() {
    std::shared_ptr<const engine::ObjectTemplate> reward;
    if (!rewardTemplates.empty()) {
        const std::string& key = rewardTemplates[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(rewardTemplates.size())))];
        if (auto* assets = engine::Assets::Current()) reward = assets->LoadTemplateNow(key);
        if (!reward) engine::Log::Error("Block_Random: reward template {} cannot be loaded", key);
    }
    if (!reward) {
        engine::Log::Error("随机方块没有指定生成物品");
        return;
    }
    engine::GameObject* group = reward->Instantiate(gameObject()->parent(), gameObject()->position());
    if (!group) return;
    group->SetLocalRotation(0);
    if (auto* blocks = group->GetComponent<BlockObject>())
        blocks->Init();
    else
        engine::Log::Error("Block_Random: reward template {} is not a block group", reward->key());
}
