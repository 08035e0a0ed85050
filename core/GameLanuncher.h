#pragma once
// Root of the start scene: creates the ten services, collects the five managers, waits until all
// have loaded, starts them, and from then on is the registry through which everything finds them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/GlobalEvent.h"
#include "core/Language.h"
#include "core/ManagerBase.h"
#include "core/ServiceBase.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "engine/util/Log.h"

namespace engine {
class Camera;
class CameraFollow;
}  // namespace engine
class SDKManager;
class UI_LoadingMenu;

class GameLanuncher : public engine::Component {
public:
    static GameLanuncher* Ins() { return ins; }
    std::string TypeName() const override { return "GameLanuncher"; }
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void OnDestroy() override;

    bool allProgramLoadDone = false;
    Language language = Language::EN;
    SDKManager* sDKManager = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::CameraFollow* cameraFollow = nullptr;
    UI_LoadingMenu* loadingMenu = nullptr;
    GlobalEvent* globalEvent = nullptr;

    float LoadingProgress() const { return baseLoadingProgress; }

    template <class T>
    T* GetService() const {
        auto it = servicesByName_.find(T::kClassName);
        if (it == servicesByName_.end()) {
            engine::Log::Error("获取服务失败 字典中无该服务存在");
            return nullptr;
        }
        return static_cast<T*>(it->second);
    }
    template <class T>
    T* GetManager() const {
        auto it = managersByName_.find(T::kClassName);
        if (it == managersByName_.end()) {
            engine::Log::Error("获取管理器失败 字典中无该服务存在");
            return nullptr;
        }
        return static_cast<T*>(it->second);
    }

    engine::Subscription SubAsyncLoaded(std::function<void(const bool&)> fn) { return asyncLoadedStream->Subscribe(std::move(fn)); }
    void CaemraToTarget(engine::Vec2 position);
    void SetCameraNumericBoundaries(float top, float bottom);

    // Registry in order, for the snapshot and tests.
    const std::vector<std::unique_ptr<ServiceBase>>& allServices() const { return services_; }
    const std::vector<ManagerBase*>& allManagers() const { return managers_; }
    int serviceAsyncLoadDoneCount = 0;
    int managerAsyncLoadDoneCount = 0;

private:
    void InitAllBase(std::function<void()> done);
    void StartAllBase();
    void CheckAsyncLoad();
    template <class T>
    void AddService();

    static GameLanuncher* ins;
    std::string sdkManagerPath_ = "SDKManager";
    std::string loadingMenuPath_ = "UI_LoadingMenu";
    std::string cameraPath_ = "Main Camera";
    std::vector<std::unique_ptr<ServiceBase>> services_;
    std::map<std::string, ServiceBase*> servicesByName_;
    std::vector<ManagerBase*> managers_;
    std::map<std::string, ManagerBase*> managersByName_;
    std::unique_ptr<engine::Subject<bool>> asyncLoadedStream;
    engine::Subscription asyncLoadCheck;
    std::function<void()> completion_;
    float baseLoadingProgress = 0;
};
