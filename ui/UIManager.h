#pragma once
// Owns every window: finds those placed in the scene at start-up, loads the others on their first
// opening from the template named like their class, puts each under the root of its layer, opens and
// closes them by class, and destroys those that stay closed past their life time. While a template
// loads, the loading mask catches touches.
//
// Template fields (scene-wide object names, "/" first):
//   "mainCanvas" ("/UICanvas"), "baseRoot" ("/BaseRoot"), "propRoot" ("/PopRoot"),
//   "guideRoot" ("/GuideRoot"), "loadingMask" ("/LoadingMask", an Image with a child "Text")
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ManagerBase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Stream.h"
#include "ui/UIBase.h"

namespace engine {
class ObjectTemplate;
class Canvas;
class Image;
class RectTransform;
}  // namespace engine
class UIManager;

// The opening of one window class, delivered to a subscriber. Nothing happens until something
// subscribes; each subscription performs one opening. The subscriber runs before the window's
// OnOpen, so it can fill the window first. Disposing the subscription gives up a wait for a load.
class WindowOpening {
public:
    WindowOpening(UIManager* manager, std::string className) : manager_(manager), className_(std::move(className)) {}
    engine::Subscription Subscribe(std::function<void(UIBase*)> onWindow) const;

private:
    UIManager* manager_;
    std::string className_;
};

template <class T>
class WindowOpeningOf {
public:
    explicit WindowOpeningOf(WindowOpening inner) : inner_(std::move(inner)) {}
    engine::Subscription Subscribe(std::function<void(T*)> onWindow) const {
        return inner_.Subscribe([fn = std::move(onWindow)](UIBase* w) {
            if (fn) fn(dynamic_cast<T*>(w));
        });
    }

private:
    WindowOpening inner_;
};

class UIManager : public ManagerBase {
public:
    BW_CLASS_NAME(UIManager)
    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnStart() override;
    void OnDestroy() override;

    engine::Canvas* mainCanvas = nullptr;
    engine::RectTransform* baseRoot = nullptr;
    engine::RectTransform* propRoot = nullptr;
    engine::RectTransform* guideRoot = nullptr;
    engine::GameObject* loadingMask = nullptr;
    engine::Image* loadingMaskImage = nullptr;
    engine::GameObject* loadingMaskTextObject = nullptr;
    std::unique_ptr<engine::Subject<UIBase*>> LoadedAsync;
    std::map<std::string, engine::Ref<UIBase>> allUIBase;
    std::vector<engine::Ref<UIBase>> forUIArray;
    engine::Subscription uilifeDisposable;
    engine::Subscription escapeDisposable; // Esc, every frame (ui/UIEscape.h)

    void GetAllUIBase();
    WindowOpening OpenWindowsAsync(const std::string& className) { return WindowOpening(this, className); }
    template <class T>
    WindowOpeningOf<T> OpenWindowsAsync() {
        return WindowOpeningOf<T>(OpenWindowsAsync(T::kClassName));
    }
    void OpenWindows(const std::string& className);
    template <class T>
    void OpenWindows() {
        OpenWindows(T::kClassName);
    }
    UIBase* CloseWindows(const std::string& className);
    template <class T>
    T* CloseWindows() {
        return dynamic_cast<T*>(CloseWindows(T::kClassName));
    }
    UIBase* GetWindows(const std::string& className) const;
    template <class T>
    T* GetWindows() const {
        return dynamic_cast<T*>(GetWindows(T::kClassName));
    }
    std::string GetCurrentPanel() const;
    void LoadWindowsAsync(const std::string& uiname);
    void SetLoadingMaskActive(bool active);

    // One pass of the life check (the manager runs it every second from OnStart on).
    void CheckWindowLife();
    bool IsLoading(const std::string& className) const { return loading_.count(className) > 0; }
    bool AnyLoading() const { return loadsInFlight_ > 0; }
    // One frame's look at the Esc key (the manager runs it every frame from OnStart on).
    void CheckEscape();
    // Class names of the windows in the table that are open, in table order.
    std::vector<std::string> OpenWindowNames() const;
    engine::RectTransform* RootFor(UIType type) const;
    // Moves the closed windows to the parking spot of the current screen once its size changed.
    void FollowScreenSize();

private:
    friend class WindowOpening;
    engine::Subscription Open(const std::string& className, std::function<void(UIBase*)> onWindow);
    void OnTemplateLoaded(const std::string& uiname, std::shared_ptr<const engine::ObjectTemplate> t);
    void CancelWaiting(const std::string& className);
    void EndLoad();

    std::string canvasPath_ = "/UICanvas", baseRootPath_ = "/BaseRoot", propRootPath_ = "/PopRoot",
                guideRootPath_ = "/GuideRoot", loadingMaskPath_ = "/LoadingMask";
    std::set<std::string> loading_;
    engine::Subscription screenWatch_;
    struct { int x = 0, y = 0; } screenSeen_;
    int loadsInFlight_ = 0;
    std::multimap<std::string, engine::Subscription> waiting_;
};
