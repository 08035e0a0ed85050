#pragma once
// A pickup: an item lying loose in the world. It pops up when made, falls, and is collected when the
// player's pick-up trigger touches it; one that falls out of the world is removed.
#include <cstdint>

#include "data/ItemConfig.h"
#include "data/ItemPickup.h"
#include "engine/core/Stream.h"
#include "world/PoolObject.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
} // namespace engine
class ItemService;
class PoolManager;

class BaseItem : public PoolObject, public ItemPickup {
  public:
    BW_COMPONENT(BaseItem)
    static constexpr int32_t kGoldItemID = 401;
    static constexpr float kFallOutHeight = -50;

    int32_t itemID = 0;
    float popupPower = 1;
    engine::SubscriptionGroup comp;
    engine::Rigidbody2D* rg2D = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    ItemConfig itemConfig;
    ItemService* itemService = nullptr;
    PoolManager* poolManager = nullptr;

    virtual void ItemOnInit(const ItemConfig& config);
    virtual void ItemOnDestroy();

    void Init(const ItemConfig& config) override;
    bool IsGold() const;
    int32_t GetItemID() const;

    void Deserialize(const nlohmann::json& fields) override;
    void OnDestroy() override;

    // The fall-out check (run every second).
    void CheckFallOut();
};
