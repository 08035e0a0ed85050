#pragma once
// A small world for the data tests: an engine of its own, the store in memory, and a pool manager
// whose pickups and blocks are plain test templates.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/ItemConfig.h"
#include "data/ItemPickup.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/PlayerPrefs.h"
#include "engine/util/Random.h"
#include "world/PoolManager.h"
#include "world/PoolObject.h"

namespace datatest {

// A pickup that remembers the item it was given.
class TestPickup : public PoolObject, public ItemPickup {
public:
    BW_COMPONENT(TestPickup)
    int32_t itemID = -1;
    void Init(const ItemConfig& config) override { itemID = config.ID; }
};

inline void RegisterTestComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<TestPickup>("TestPickup");
}

inline std::shared_ptr<const engine::ObjectTemplate> MakeTemplate(const std::string& key, const std::string& json) {
    auto t = engine::ObjectTemplate::Parse(key, nlohmann::json::parse(json));
    engine::Engine::Get().assets.AddTemplate(key, t);
    return t;
}

// A pooled template of the kind with the counts; `component` names the pooled component type.
inline std::string PoolTemplateJson(const std::string& name, const std::string& kind, int create, int max,
                                    const std::string& component = "PoolObject") {
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + component + R"(", "poolType": ")" + kind +
           R"(", "createCount": )" + std::to_string(create) + R"(, "maxCount": )" + std::to_string(max) +
           R"(}], "children": [{"name": "Sprite"}]})";
}

class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestComponents();
        engine::PlayerPrefs::UseInMemory();
        engine_ = std::make_unique<engine::Engine>();
    }
    void TearDown() override {
        engine_.reset();
        engine::PlayerPrefs::Reset();
    }

    engine::Engine& E() { return *engine_; }
    void Frame() { engine_->Step(1.0f / 60.0f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A pool manager on its own object whose pools come from the given template keys.
    PoolManager* MakePools(const std::vector<std::string>& keys) {
        auto* obj = engine::GameObject::Create("PoolManager");
        auto* pools = obj->AddComponent<PoolManager>();
        nlohmann::json asset = {{"poolObjects", keys}};
        pools->BuildPools(asset);
        return pools;
    }
    // Pools with test pickups and blocks of every block kind.
    PoolManager* MakeWorldPools() {
        std::vector<std::string> keys;
        MakeTemplate("T_BaseItem", PoolTemplateJson("PickupCopy", "BaseItem", 0, 10, "TestPickup"));
        keys.push_back("T_BaseItem");
        for (const char* kind : {"BaseBlock", "Block_Random", "Block_Workbench", "Block_Bed", "Block_TNT",
                                 "Block_Climb", "Block_Harm"}) {
            std::string key = std::string("T_") + kind;
            MakeTemplate(key, PoolTemplateJson(std::string(kind) + "Copy", kind, 0, 10));
            keys.push_back(key);
        }
        return MakePools(keys);
    }

    std::unique_ptr<engine::Engine> engine_;
};

// Every pickup under a parent, as (item id, position).
inline std::vector<TestPickup*> PickupsUnder(engine::GameObject* parent) {
    return parent->GetComponentsInChildren<TestPickup>(true);
}

} // namespace datatest
