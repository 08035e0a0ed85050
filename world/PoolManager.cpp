/*
 * Keeps ready-made copies of templates by kind and hands them out, making more from each kind's
 * prototype when none is parked. Init asks for the pool list asynchronously, and BuildPools then
 * fills the settings, the roots and the parked copies before it raises asyncLoadDone. Get is the
 * way in for a caller with a parent: it goes through Spawn for a parked copy, or straight to
 * Create. Recycle destroys an object instead of parking it, so the code here adds parked copies
 * only in BuildPools. A repeating timer trims lists that exceed their limit.
 */
#include "world/PoolManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/Prototype.h"
#include "engine/core/Engine.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "world/PoolObject.h"

BW_REGISTER_COMPONENT(PoolManager);

using engine::GameObject;
using engine::Log;

namespace {

// The pool settings of a template: the first component of its root that is a pooled object.
std::shared_ptr<PoolObject> ReadPoolSettings(const engine::ObjectTemplate& t) {
    auto components = t.json().find("components");
    if (components == t.json().end() || !components->is_array()) return nullptr;
    for (const auto& c : *components) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
        // Made only to read its fields: it is never attached to an object, so the settings are
        // known before any copy of the template exists.
        auto made = engine::ComponentRegistry::Create(c["type"].get<std::string>());
        auto pooled = std::dynamic_pointer_cast<PoolObject>(made);
        if (!pooled) continue;
        pooled->Deserialize(c);
        return pooled;
    }
    return nullptr;
}

} // namespace

void PoolManager::Deserialize(const nlohmann::json& fields) {
    ManagerBase::Deserialize(fields);
    if (const auto* it = engine::FindField(fields, "placementPosition"); it) {
        std::vector<float> p;
        // Two numbers leave z at 0, so [3, 4] gives (3, 4, 0); numbers after the third are
        // ignored.
        if (engine::ReadValue(*it, p) && p.size() >= 2) placementPosition = {p[0], p[1], p.size() > 2 ? p[2] : 0.0f};
        else Log::Error("PoolManager: placementPosition is not a list of two or three numbers");
    }
    if (fields.contains("checkPoolCountInterval") && !engine::ReadField(fields, "checkPoolCountInterval", checkPoolCountInterval))
        Log::Error("PoolManager: checkPoolCountInterval is not a number");
}

void PoolManager::Init() {
    asyncLoadDone = false;
    gameObject()->SetPosition(placementPosition);
    poolUseingRoot = gameObject()->Find("UseingRoot");
    tempRoots.clear();
    poolDatas.clear();
    engine::Engine::Get().assets.LoadDataAsync(kAssetKey, [this, life = Life()](std::shared_ptr<const nlohmann::json> asset) {
        // The load can finish after this manager is gone, and the callback holds a bare this, so
        // the life token must be checked before any member is touched.
        if (life.expired()) return;
        // A missing asset keeps start-up waiting; the loading screen names it.
        if (!asset) return;
        BuildPools(*asset);
    });
    float interval = checkPoolCountInterval;
    // Written as a negation so that NaN is caught too; a plain "interval <= 0" would let it
    // through.
    if (!(interval > 0)) {
        Log::Error("PoolManager: checkPoolCountInterval {} is not above 0; using 30", interval);
        interval = 30;
    }
    engine::Engine::Get().scheduler.Interval(interval, [this] { UpdatePoolEntityCount(); }).AddTo(disposables());
}

// Works in two passes: the first resolves templates and skips each unusable one, the second makes
// roots and copies. A bad key costs only its own pool, and start-up still goes on.
void PoolManager::BuildPools(const nlohmann::json& asset) {
    poolDatas.clear();
    std::vector<std::string> keys;
    if (!engine::ReadField(asset, "poolObjects", keys))
        Log::Error("{}: poolObjects is not a list of template keys", kAssetKey);
    auto* assets = engine::Assets::Current();
    for (const std::string& key : keys) {
        auto t = assets ? assets->LoadTemplateNow(key) : nullptr;
        if (!t) {
            Log::Error("{}: template {} cannot be loaded and has no pool", kAssetKey, key);
            continue;
        }
        auto settings = ReadPoolSettings(*t);
        if (!settings) {
            Log::Error("{}: template {} has no pooled component and has no pool", kAssetKey, key);
            continue;
        }
        PoolData data;
        data.type = settings->poolType;
        data.template_ = t;
        data.prototype = std::make_shared<engine::Prototype>(t);
        data.name = t->rootName();
        data.createCount = settings->createCount;
        data.maxCount = settings->maxCount;
        poolDatas.push_back(std::move(data));
    }

    poolRoots.clear();
    poolLinkedEntitys.clear();
    std::vector<PoolData> kept;
    for (PoolData& data : poolDatas) {
        const char* name = PoolTypeName(data.type);
        if (poolRoots.count(data.type)) {
            // The first template of a kind is the one used.
            Log::Error("类型池已拥有相同类型 请检查管理器设置");
            continue;
        }
        GameObject* root = GameObject::Create(std::string(name) + "_PoolRoot", gameObject());
        root->SetLocalPosition({});
        poolRoots[data.type] = root;
        auto& parked = poolLinkedEntitys[data.type];
        // A createCount of 0 or less parks nothing, but the kind still has its root and prototype,
        // so Spawn can make copies on demand.
        for (int32_t i = 0; i < data.createCount; ++i) {
            GameObject* copy = data.prototype->Instantiate(root);
            if (!copy) break;
            copy->SetName(name);
            // Added at the front and taken from the back, so the copy made first is handed out
            // first.
            parked.push_front(copy);
        }
        kept.push_back(std::move(data));
    }
    // Dropping the repeated kinds leaves one entry per root, so the trimming pass applies a single
    // limit to each parked list.
    poolDatas = std::move(kept);
    asyncLoadDone = true;
}

// The pointer is into poolDatas and goes stale once Init or BuildPools refills that list.
const PoolData* PoolManager::FindPoolData(ePoolType type) const {
    for (const PoolData& data : poolDatas)
        if (data.type == type) return &data;
    return nullptr;
}

GameObject* PoolManager::Spawn(ePoolType type) {
    auto root = poolRoots.find(type);
    if (root == poolRoots.end()) {
        Log::Error(std::string("没有申请该类型池: ") + PoolTypeName(type) + " 请在管理器面板上申请类型池");
        return nullptr;
    }
    auto& parked = poolLinkedEntitys[type];
    // A parked copy destroyed by something else reads as none and is passed over.
    while (!parked.empty()) {
        GameObject* copy = parked.back().Get();
        parked.pop_back();
        if (copy && !copy->IsDestroying()) return copy;
    }
    return Create(type);
}

GameObject* PoolManager::Create(ePoolType type) { return Create(type, nullptr); }

// Without a parent the copy goes under the kind's pool root. A kind without a pool gives none
// silently; Spawn is the one that logs it.
GameObject* PoolManager::Create(ePoolType type, GameObject* parent) {
    const PoolData* data = FindPoolData(type);
    auto root = poolRoots.find(type);
    if (!data || root == poolRoots.end()) return nullptr;
    GameObject* copy = data->prototype->Instantiate(parent ? parent : root->second);
    if (copy && copy->name() != data->name) copy->SetName(data->name);
    return copy;
}

GameObject* PoolManager::Get(ePoolType type, GameObject* parent) {
    // A new copy is made where it is wanted rather than under the pool root and moved there (a
    // world build makes thousands).
    auto& parked = poolLinkedEntitys[type];
    // A kind without a pool must not count as fresh: it falls through to Spawn, which logs the
    // error.
    bool fresh = parent && poolRoots.count(type) && std::none_of(parked.begin(), parked.end(), [](const auto& c) {
                     return c && !c->IsDestroying();
                 });
    if (fresh) {
        // Only references to dead or dying copies can be left here, so nothing usable is lost.
        parked.clear();
        return Create(type, parent);
    }
    GameObject* obj = Spawn(type);
    if (obj) obj->SetParent(parent, true);
    return obj;
}

GameObject* PoolManager::Get(ePoolType type, GameObject* parent, engine::Vec3 wolrdPosition) {
    GameObject* obj = Get(type, parent);
    if (obj) obj->SetPosition(wolrdPosition);
    return obj;
}

void PoolManager::Recycle(GameObject* entity) {
    if (entity) GameObject::Destroy(entity);
}

void PoolManager::UpdatePoolEntityCount() {
    for (const PoolData& data : poolDatas) {
        auto& parked = poolLinkedEntitys[data.type];
        // A negative maxCount cast directly would become a huge size and stop all trimming; here
        // it keeps none, as 0 does.
        size_t keep = data.maxCount > 0 ? static_cast<size_t>(data.maxCount) : 0;
        // With 14 parked and a maxCount of 10, four go, taken from the end that Spawn would use
        // next. The size also counts references whose copy is already gone, unlike ParkedCount.
        while (parked.size() > keep) {
            GameObject::Destroy(parked.back().Get());
            parked.pop_back();
        }
    }
}

size_t PoolManager::ParkedCount(ePoolType type) const {
    // Looks up with find because the method is const and asking about an unknown kind must not add
    // an empty list.
    auto it = poolLinkedEntitys.find(type);
    if (it == poolLinkedEntitys.end()) return 0;
    size_t n = 0;
    for (const auto& copy : it->second) n += copy && !copy->IsDestroying() ? 1 : 0;
    return n;
}
