/*
 * Carries a loose pickup from set-up to removal. Init finds the parts it drives and starts a
 * repeating height check, then ItemOnInit gives the body its launch and the sprite its picture.
 * ItemOnDestroy undoes this and hands the object to the pool. The subscription group links these
 * stages: it holds the timer that Init starts and that removal clears.
 */
#include "world/BaseItem.h"

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "data/ItemService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/PoolManager.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(BaseItem);

void BaseItem::Deserialize(const nlohmann::json& fields) {
    PoolObject::Deserialize(fields);
    ReadTemplateField(fields, "itemID", itemID, TypeName());
    ReadTemplateField(fields, "popupPower", popupPower, TypeName());
}

void BaseItem::Init(const ItemConfig& config) {
    // Each lookup runs only while its pointer is null, so a repeated Init keeps what it found
    // before.
    if (!spriteRenderer)
        if (auto* sprite = gameObject()->Find("Sprite"))
            spriteRenderer = sprite->GetComponent<engine::SpriteRenderer>();
    if (!rg2D) rg2D = gameObject()->GetComponent<engine::Rigidbody2D>();
    if (!poolManager)
        if (auto* launcher = GameLanuncher::Ins()) poolManager = launcher->GetManager<PoolManager>();
    // Drops the timer of an earlier Init, so that two checks never run side by side.
    comp.Clear();
    engine::Engine::Get().scheduler.Interval(1, [this] { CheckFallOut(); }).AddTo(comp);
    ItemOnInit(config);
}

void BaseItem::ItemOnInit(const ItemConfig& config) {
    if (!itemService)
        if (auto* launcher = GameLanuncher::Ins()) itemService = launcher->GetService<ItemService>();
    if (rg2D) {
        // ItemOnDestroy leaves the body kinematic, so a reused pickup has to become dynamic again
        // before it is launched.
        rg2D->SetBodyType(engine::RigidbodyType2D::Dynamic);
        rg2D->SetVelocity({0, popupPower});
        rg2D->AddForce({0, popupPower});
    }
    itemConfig = config;
    if (spriteRenderer) {
        const std::string* sprite =
            itemService ? itemService->GetBlockSprite(config.BlockSpriteIndex) : nullptr;
        spriteRenderer->SetSprite(sprite ? *sprite : std::string());
    }
}

void BaseItem::CheckFallOut() {
    if (gameObject()->position().y < kFallOutHeight) ItemOnDestroy();
}

void BaseItem::ItemOnDestroy() {
    // Taken once: a pickup collected and blasted in the same frame leaves only once.
    if (gameObject()->IsDestroying()) return;
    comp.Clear();
    if (rg2D) {
        rg2D->SetVelocity({0, 0});
        rg2D->SetBodyType(engine::RigidbodyType2D::Kinematic);
    }
    if (poolManager)
        poolManager->Recycle(gameObject());
    else
        engine::GameObject::Destroy(gameObject());
}

bool BaseItem::IsGold() const {
    return itemConfig.ID == kGoldItemID;
}

// Reads the configuration last applied, not the itemID field, which Init leaves as the template
// set it.
int32_t BaseItem::GetItemID() const {
    return itemConfig.ID;
}

void BaseItem::OnDestroy() {
    comp.Clear();
}
