#pragma once
// Root of the start scene: creates the ten services, collects the five managers, waits until all
// have loaded, starts them, and from then on is the registry through which everything finds them.
//
// Which concrete services exist is not known here: the program hands the launcher its composition
// (the service makers in their fixed order, and how the scene's advertising door and loading screen
// start) before the start scene is built.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Language.h"
#include "core/ManagerBase.h"
#include "core/ServiceBase.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"
#include "engine/util/Log.h"

namespace engine {
class Camera;
class CameraFollow;
class GameObject;
}  // namespace engine
class GlobalEvent;
class SDKManager;
class UI_LoadingMenu;

struct LauncherComposition {
    // The services in registry order; Init and OnStart follow it.
    std::vector<std::function<std::unique_ptr<ServiceBase>()>> services;
    // Starts the advertising door found on the scene object, and answers it.
    std::function<engine::Ref<SDKManager>(engine::GameObject&)> startSdkManager;
    // Starts the loading screen found on the scene object, and answers it.
    std::function<engine::Ref<UI_LoadingMenu>(engine::GameObject&)> startLoadingMenu;
};

class GameLanuncher : public engine::Component {
public:
    static GameLanuncher* Ins() { return ins; }
    // Set once by the program before any launcher wakes.
    static void Compose(LauncherComposition composition);
    static const LauncherComposition& Composition();
    std::string TypeName() const override { return "GameLanuncher"; }
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void OnDestroy() override;

    bool allProgramLoadDone = false;
    Language language = Language::EN;
    engine::Ref<SDKManager> sDKManager;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::CameraFollow> cameraFollow;
    engine::Ref<UI_LoadingMenu> loadingMenu;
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
    // T is a manager class or a role a manager plays (a class naming that manager in kClassName).
    template <class T>
    T* GetManager() const {
        auto it = managersByName_.find(T::kClassName);
        if (it == managersByName_.end()) {
            engine::Log::Error("获取管理器失败 字典中无该服务存在");
            return nullptr;
        }
        return dynamic_cast<T*>(it->second);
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
    void AddService(std::unique_ptr<ServiceBase> service);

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
