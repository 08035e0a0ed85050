/*
 * Reads the skin table, answers how a skin can be unlocked and loads the skin figures. Rows are
 * kept in a map for lookup by id, and their ids in skinOrder for the random pick. OnStart fetches
 * the user data, which supplies the owned skins and the current one. GetUserSkinObject builds on
 * GetSkinInstances and keeps a single figure for the current skin under skinRoot, while
 * GetSkinInstances itself keeps no hold on what it creates.
 */
#include "data/SkinServices.h"

#include <fmt/format.h>

#include "core/GameLanuncher.h"
#include "data/UserDataService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

using engine::Log;

void SkinServices::Init() {
    asyncLoadDone = false;
    asyncLoadDownCount = 0;
    currentUseSkinIndex = 0;
    skinRoot = engine::GameObject::Create("SkinRoot");
    skinRoot->SetPosition({kSkinRootX, kSkinRootY, 0});
    engine::CurrentAssets().LoadTextAsync("SkinConfigs", [this](std::shared_ptr<const std::string> text) {
        // A missing table keeps start-up waiting; the loading screen names it.
        if (!text) return;
        Log::Info("皮肤配置加载完毕");
        ReadSkinConfigs(*text);
        ++asyncLoadDownCount;
        // Reached even when the reader rejects the table, so start-up then goes on without its
        // rows.
        if (asyncLoadDownCount > 0) asyncLoadDone = true;
    });
}

void SkinServices::ReadSkinConfigs(const std::string& text) {
    auto rows = ReadTable<SkinConfigs>(text, "SkinConfigs");
    if (!rows) return;
    for (const SkinConfigs& row : *rows) {
        if (skinUnlockConfigsDIC.count(row.ID)) {
            Log::Error("SkinConfigs: skin {} has a second row; the first is kept", row.ID);
            continue;
        }
        skinUnlockConfigsDIC.emplace(row.ID, row);
        skinOrder.push_back(row.ID);
    }
}

void SkinServices::OnStart() {
    if (auto* launcher = GameLanuncher::Ins()) userDataService = launcher->GetService<UserDataService>();
    // Borrowed from the service and fetched once, so the user data must exist by the time OnStart
    // runs; without it skin 0 counts as the current one.
    userData = userDataService ? userDataService->userData.get() : nullptr;
}

// Null for an unknown skin, which the lookups below turn into a cost of 0 and a "no" for each way
// of unlocking.
const SkinConfigs* SkinServices::FindRow(int32_t skinID) const {
    auto it = skinUnlockConfigsDIC.find(skinID);
    return it == skinUnlockConfigsDIC.end() ? nullptr : &it->second;
}

int32_t SkinServices::GetSkinGoldUnlockCost(int32_t skinID) const {
    const SkinConfigs* row = FindRow(skinID);
    return row ? row->GoldUnlockCost : 0;
}

bool SkinServices::SkinIsGoldUnlock(int32_t skinID) const {
    const SkinConfigs* row = FindRow(skinID);
    return row && row->GoldUnlockCost > 0;
}

bool SkinServices::SkinIsTurntableUnlock(int32_t skinID) const {
    const SkinConfigs* row = FindRow(skinID);
    return row && row->TurntableUnlock == 1;
}

bool SkinServices::SkinIsADSUnlock(int32_t skinID) const {
    const SkinConfigs* row = FindRow(skinID);
    return row && row->ADSUnlock == 1;
}

int32_t SkinServices::GetRandomLockSkinID() const {
    // The row of ID k is skin k, as in every other lookup.
    std::vector<int32_t> candidates;
    // Without the user data service each skin counts as locked. The unlock columns play no part in
    // the choice.
    for (int32_t id : skinOrder)
        if (!userDataService || !userDataService->HasSkin(id)) candidates.push_back(id);
    // -1 means that no locked skin is left; returning here also keeps the draw and the indexing
    // off an empty list.
    if (candidates.empty()) return -1;
    int i = engine::Random::Range(0, static_cast<int>(candidates.size()));
    return candidates[static_cast<size_t>(i)];
}

// Pads the number to two digits: 3 gives Varrow03 and 12 gives Varrow12.
std::string SkinServices::SkinTemplateKey(int32_t number) {
    return number >= 10 ? fmt::format("Varrow{}", number) : fmt::format("Varrow0{}", number);
}

void SkinServices::GetSkinInstances(int32_t number, engine::GameObject* root, CallBack<engine::GameObject*> cb) {
    std::string key = SkinTemplateKey(number);
    // Recorded so that only a parent named by the caller can cancel the figure in the callback,
    // not the skinRoot fallback.
    bool hasRoot = root != nullptr;
    engine::Ref<engine::GameObject> parent(root ? root : skinRoot);
    engine::CurrentAssets().LoadTemplateAsync(
        key, [key, hasRoot, parent, cb = std::move(cb)](std::shared_ptr<const engine::ObjectTemplate> t) {
            // On a failed load cb is not called at all, so callers cannot count on an answer.
            if (!t) {
                Log::Error("SkinServices: skin figure {} cannot be loaded", key);
                return;
            }
            // A parent that went away while the figure loaded gets no figure.
            if (hasRoot && !parent) return;
            engine::GameObject* figure = t->Instantiate(parent.Get());
            if (figure && cb) cb(figure);
        });
}

void SkinServices::GetUserSkinObject(CallBack<engine::GameObject*> cb) {
    // Skin ids start at 0 and figure numbers at 1, so skin 0 is shown by Varrow01.
    int32_t n = (userData ? userData->currentSkin : 0) + 1;
    // With the right figure still present, cb runs before this method returns; otherwise it runs
    // from the load callback.
    if (currentUseSkinIndex == n && currentUseSkinInstance) {
        if (cb) cb(currentUseSkinInstance.Get());
        return;
    }
    currentUseSkinIndex = n;
    if (auto* old = currentUseSkinInstance.Get()) engine::GameObject::Destroy(old);
    currentUseSkinInstance.Reset();
    // The instance stays empty while the load runs, so another call for the same skin starts a
    // second load and two figures can arrive.
    GetSkinInstances(n, nullptr, [this, cb = std::move(cb)](engine::GameObject* figure) {
        // The figure that arrives last is the one kept.
        if (auto* earlier = currentUseSkinInstance.Get(); earlier && earlier != figure) engine::GameObject::Destroy(earlier);
        currentUseSkinInstance = figure;
        if (cb) cb(figure);
    });
}
