#pragma once
// The game booted headless with the shipped tables and templates, a map root for the world objects,
// and helpers to place blocks and creatures and to look at the pickups lying around.
#include <memory>
#include <string>
#include <vector>

#include "core/GameService.h"
#include "creatures/OrganismBase.h"
#include "data/ItemService.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/util/Random.h"
#include "tests/support/GameFixture.h"
#include "world/BaseBlock.h"
#include "world/BaseItem.h"
#include "world/MapManager.h"
#include "world/PoolManager.h"

namespace worldtest {

class WorldFixture : public bwtest::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        BootAndLoad();
        items = launcher().GetService<ItemService>();
        game = launcher().GetService<GameService>();
        pools = launcher().GetManager<PoolManager>();
        map = launcher().GetManager<MapManager>();
        map->mapRoot = engine::GameObject::Create("MapRoot");
        map->monsterRoot = engine::GameObject::Create("MonsterRoot", map->mapRoot);
        map->neutralRoot = engine::GameObject::Create("NeutralRoot", map->mapRoot);
        // Draws answer 0 unless a test queues others: drops take their first option.
        auto scripted = std::make_unique<engine::ScriptedRandom>();
        random = scripted.get();
        savedRandom = engine::Random::SetSource(std::move(scripted));
    }
    void TearDown() override {
        engine::Random::SetSource(std::move(savedRandom));
        GameFixture::TearDown();
    }

    const ItemConfig& Config(int32_t id) {
        const ItemConfig* c = items->GetItemConfig(id);
        EXPECT_TRUE(c) << "item " << id;
        static ItemConfig none;
        return c ? *c : none;
    }
    // A block of the item's kind from the pools, placed at the cell and configured, as the player
    // and the world builders do.
    template <class T = BaseBlock> T* Place(int32_t id, engine::Vec2 cell) {
        engine::GameObject* obj = items->GetBlock(id);
        EXPECT_TRUE(obj) << "no block for item " << id;
        if (!obj) return nullptr;
        obj->SetPosition(cell);
        auto* block = obj->GetComponent<T>();
        EXPECT_TRUE(block) << "block of item " << id << " is not of the asked kind";
        if (block) block->Init(Config(id));
        return block;
    }
    template <class T = OrganismBase> T* Spawn(ePoolType kind, engine::Vec2 feet) {
        engine::GameObject* obj = pools->Get(kind, map->monsterRoot, feet);
        auto* creature = obj ? obj->GetComponent<T>() : nullptr;
        EXPECT_TRUE(creature);
        if (creature) creature->Init();
        return creature;
    }
    // A floor of dirt from x0 to x1 at height y.
    void Floor(int x0, int x1, int y = 0) {
        for (int x = x0; x <= x1; ++x)
            Place(1, {static_cast<float>(x), static_cast<float>(y)});
    }
    std::vector<BaseItem*> Pickups() const {
        std::vector<BaseItem*> out;
        for (auto* p : map->mapRoot->GetComponentsInChildren<BaseItem>(true))
            if (!p->gameObject()->IsDestroying()) out.push_back(p);
        return out;
    }
    std::vector<BaseBlock*> Blocks() const {
        std::vector<BaseBlock*> out;
        for (auto* b : map->mapRoot->GetComponentsInChildren<BaseBlock>(true))
            if (!b->gameObject()->IsDestroying()) out.push_back(b);
        return out;
    }
    static bool Alive(const engine::Ref<engine::GameObject>& obj) { return obj && !obj->IsDestroying(); }

    ItemService* items = nullptr;
    GameService* game = nullptr;
    PoolManager* pools = nullptr;
    MapManager* map = nullptr;
    engine::ScriptedRandom* random = nullptr;
    std::unique_ptr<engine::RandomSource> savedRandom;
};

} // namespace worldtest
