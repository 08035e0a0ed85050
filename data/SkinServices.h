#pragma once
// Skin table, the random skin the player does not own yet, and skin figures made from their
// templates ("Varrow01" is skin 0). The table is numbered by skin number: the row of ID k is skin k.
#include <map>
#include <string>
#include <vector>

#include "core/CallBack.h"
#include "core/ServiceBase.h"
#include "data/SkinConfigs.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class UserDataService;
struct UserData;

class SkinServices : public ServiceBase {
public:
    BW_CLASS_NAME(SkinServices)
    static constexpr float kSkinRootX = 500, kSkinRootY = 500;

    std::map<int32_t, SkinConfigs> skinUnlockConfigsDIC;
    std::vector<int32_t> skinOrder;  // the IDs in file order
    engine::GameObject* skinRoot = nullptr;
    UserDataService* userDataService = nullptr;
    UserData* userData = nullptr;
    int32_t asyncLoadDownCount = 0;
    int32_t currentUseSkinIndex = 0;
    engine::Ref<engine::GameObject> currentUseSkinInstance;

    void Init() override;
    void OnStart() override;
    void ReadSkinConfigs(const std::string& text);

    int32_t GetSkinGoldUnlockCost(int32_t skinID) const;
    bool SkinIsGoldUnlock(int32_t skinID) const;
    bool SkinIsTurntableUnlock(int32_t skinID) const;
    bool SkinIsADSUnlock(int32_t skinID) const;
    int32_t GetRandomLockSkinID() const;

    // Template key of template number n (skin + 1): Varrow01 ... Varrow09, Varrow10, ...
    static std::string SkinTemplateKey(int32_t number);
    // Makes a figure of template number `number` under root (the skin root when none).
    void GetSkinInstances(int32_t number, engine::GameObject* root, CallBack<engine::GameObject*> cb);
    // The figure of the skin in use, made when needed.
    void GetUserSkinObject(CallBack<engine::GameObject*> cb);

private:
    const SkinConfigs* FindRow(int32_t skinID) const;
};
