#include "world/BaseBlock.h"

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "core/GameSounds.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BlockCells.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(BaseBlock);


void BaseBlock::Deserialize(const nlohmann::json& fields) {
    PoolObject::Deserialize(fields);
    ReadTemplateField(fields, "checkOverlapping", checkOverlapping, TypeName());
    ReadTemplateField(fields, "itemID", itemID, TypeName());
}

namespace {
const std::string kSpriteChild = "Sprite";
}

// The first child named "Sprite", its first SpriteRenderer and the block's first Collider2D, by
// place, with the types of the components up to each: a tree whose components up to there are of the
// same types has no earlier match and the same castable one there.
struct BaseBlock::Layout {
    static constexpr size_t kMost = 4;
    size_t spriteChild = 0, spriteComp = 0, collider = 0;
    const std::type_info* spriteTypes[kMost] = {};
    const std::type_info* rootTypes[kMost] = {};
    bool operator==(const Layout&) const = default;
};

namespace {
// Index of the first component castable to T (destroying or not), or none.
template <class T>
bool FirstCastable(const std::vector<std::shared_ptr<engine::Component>>& list, size_t& at) {
    for (size_t i = 0; i < list.size(); ++i)
        if (dynamic_cast<T*>(list[i].get())) {
            at = i;
            return !list[i]->IsDestroying();
        }
    return false;
}

bool SameTypes(const std::vector<std::shared_ptr<engine::Component>>& list, const std::type_info* const* types,
               size_t through) {
    if (list.size() <= through) return false;
    for (size_t i = 0; i <= through; ++i)
        if (const engine::Component& c = *list[i]; typeid(c) != *types[i]) return false;
    return true;
}
} // namespace

const BaseBlock::Layout* BaseBlock::LayoutOf(const engine::GameObject& tree) {
    Layout l;
    const auto& kids = tree.children();
    l.spriteChild = kids.size();
    for (size_t i = 0; i < kids.size() && l.spriteChild == kids.size(); ++i)
        if (!kids[i]->IsDestroying() && kids[i]->name() == kSpriteChild) l.spriteChild = i;
    if (l.spriteChild == kids.size()) return nullptr;
    const auto& spriteComps = kids[l.spriteChild]->components();
    const auto& rootComps = tree.components();
    if (!FirstCastable<engine::SpriteRenderer>(spriteComps, l.spriteComp) ||
        !FirstCastable<engine::Collider2D>(rootComps, l.collider) || l.spriteComp >= Layout::kMost ||
        l.collider >= Layout::kMost)
        return nullptr;
    for (size_t i = 0; i <= l.spriteComp; ++i) {
        const engine::Component& c = *spriteComps[i];
        l.spriteTypes[i] = &typeid(c);
    }
    for (size_t i = 0; i <= l.collider; ++i) {
        const engine::Component& c = *rootComps[i];
        l.rootTypes[i] = &typeid(c);
    }
    static std::vector<std::unique_ptr<Layout>> known;
    for (const auto& k : known)
        if (*k == l) return k.get();
    known.push_back(std::make_unique<Layout>(l));
    return known.back().get();
}

std::shared_ptr<engine::Component> BaseBlock::Clone() const {
    if (typeid(*this) != typeid(BaseBlock)) return nullptr;
    if (!layout_ && gameObject()) layout_ = LayoutOf(*gameObject());
    return std::make_shared<BaseBlock>(*this);
}

bool BaseBlock::ResolveFromLayout() {
    const Layout& l = *layout_;
    engine::GameObject* obj = gameObject();
    const auto& kids = obj->children();
    if (kids.size() <= l.spriteChild) return false;
    for (size_t i = 0; i <= l.spriteChild; ++i) {
        bool named = !kids[i]->IsDestroying() && kids[i]->name() == kSpriteChild;
        if (named != (i == l.spriteChild)) return false;
    }
    const auto& spriteComps = kids[l.spriteChild]->components();
    const auto& rootComps = obj->components();
    if (!SameTypes(spriteComps, l.spriteTypes, l.spriteComp) || spriteComps[l.spriteComp]->IsDestroying() ||
        !SameTypes(rootComps, l.rootTypes, l.collider) || rootComps[l.collider]->IsDestroying())
        return false;
    spriteRenderer = static_cast<engine::SpriteRenderer*>(spriteComps[l.spriteComp].get());
    blockCollider = static_cast<engine::Collider2D*>(rootComps[l.collider].get());
    return true;
}

void BaseBlock::ResolveReferences() {
    if (referencesResolved_) return;
    referencesResolved_ = true;
    if (!layout_ || !ResolveFromLayout()) {
        if (auto* sprite = gameObject()->Find(kSpriteChild))
            spriteRenderer = sprite->GetComponent<engine::SpriteRenderer>();
        blockCollider = gameObject()->GetComponent<engine::Collider2D>();
    }
    // A world builder hands them over (UseServices); looked up once per block otherwise.
    if (itemService && poolManager && mapManager) return;
    if (auto* launcher = GameLanuncher::Ins()) {
        itemService = launcher->GetService<ItemService>();
        poolManager = launcher->GetManager<PoolManager>();
        mapManager = launcher->GetManager<MapManager>();
    }
}

void BaseBlock::UseServices(ItemService* items, PoolManager* pools, MapManager* map) {
    if (referencesResolved_ || !items || !pools || !map) return;
    itemService = items;
    poolManager = pools;
    mapManager = map;
}

void BaseBlock::Init(const ItemConfig& config) {
    active = true;
    ResolveReferences();
    BlockOnUpdate(config);
    // Callers place the block before configuring it; queries this frame (the cell check, a blast)
    // must see it where it now stands.
    if (blockCollider) blockCollider->SyncTransform();
    // A block stands where it was placed until it goes back to the pool: the world pass finds its
    // sprite by where it stands, and the physics world does not keep looking whether it moved.
    if (spriteRenderer) spriteRenderer->SetStatic(true);
    if (blockCollider) blockCollider->SetStatic(true);
    CheckOverlapping();
}

void BaseBlock::BlockOnUpdate(const ItemConfig& config) {
    itemConfig = config;
    itemID = config.ID;
    if (spriteRenderer) {
        const std::string* sprite =
            itemService ? itemService->GetBlockSprite(config.BlockSpriteIndex) : nullptr;
        static const std::string kNoSprite;
        spriteRenderer->SetSprite(sprite ? *sprite : kNoSprite); // the name itself, not a copy of it
    }
    if (blockCollider) blockCollider->SetIsTrigger(config.IsCollider == 0);
}

void BaseBlock::CheckOverlapping() {
    // While a world is built, its blocks are found by cell.
    if (mapManager && mapManager->buildCells().Enter(this, checkOverlapping)) return;
    if (!checkOverlapping) return;
    engine::Vec2 cell = gameObject()->position().xy();
    for (engine::Collider2D* other : engine::Physics2D::OverlapPointAll(cell, BlockCells::kLayers)) {
        engine::GameObject* obj = other->gameObject();
        if (!obj || obj == gameObject() || obj->IsChildOf(gameObject())) continue;
        BaseBlock* block = obj->GetComponentInParent<BaseBlock>();
        if (!block || block == this) continue;
        // Only a block standing in this very cell gives way, not one whose edge touches the point.
        engine::Vec3 p = block->gameObject()->position();
        if (std::abs(p.x - cell.x) > 0.5f || std::abs(p.y - cell.y) > 0.5f) continue;
        block->BlockOnDestroy(false);
    }
}

bool BaseBlock::BlockOnDestroy(bool dropItem) {
    return BaseBlockOnDestroy(dropItem);
}

bool BaseBlock::BaseBlockOnDestroy(bool dropItem) {
    checkOverlapping = false;
    if (!active || itemConfig.CanDestroy == 0) return false;
    active = false;
    engine::Vec3 position = gameObject()->position();
    // Broken (by a hand or a blast) rather than cleared away: it is heard.
    if (dropItem) GameSounds::BlockBreak(itemID, position.xy());
    if (dropItem && itemService && !itemService->DropItem(itemID, position)) {
        // No drop table: the block itself becomes a pickup.
        itemService->SpawnPickup(itemConfig, position);
    }
    // Gone for every query from now on, not only after the end of the frame.
    if (blockCollider) blockCollider->SetEnabled(false);
    if (mapManager) mapManager->buildCells().Leave(this);
    if (poolManager)
        poolManager->Recycle(gameObject());
    else
        engine::GameObject::Destroy(gameObject());
    return true;
}
