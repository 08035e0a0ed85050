#pragma once
// Base of every window. A window is opened by moving its panel on screen and in front of its layer,
// and closed by moving it off screen and behind; it is never deactivated by closing. The manager
// destroys windows that stay closed past their life time.
//
// Template fields:
//   "uIType": 0..3 or "MainUI"|"BaseUI"|"PopUI"|"GuideUI"   (BaseUI)
//   "lifeTime": int      life checks (one a second) a closed window survives (120)
//   "isOpening": bool    a window placed in the scene with true starts open (false)
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "core/ClassName.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "engine/util/Log.h"
#include "ui/UIType.h"

namespace engine {
class RectTransform;
}
class UIManager;

class UIBase : public engine::Component {
public:
    void Deserialize(const nlohmann::json& j) override;
    void OnDestroy() override;
    // The window's class name: its key in the window table and its template's load key.
    virtual std::string ClassName() const = 0;
    std::string TypeName() const override { return ClassName(); }

    UIType uIType = UIType::BaseUI;
    int lifeTime = 120;
    int currentLifeTime = 120;
    bool isOpening = false;
    UIManager* uIManager = nullptr;
    engine::RectTransform* panelRect = nullptr;
    engine::Vec2 enablePosition{};
    engine::Vec2 disablePosition{};
    engine::SubscriptionGroup comp;

    // Once per instance, before the first opening.
    virtual void Init();
    // At every opening; subclasses call this first, then refresh and subscribe into comp.
    virtual void OnOpen();
    // At every closing; subclasses call this first.
    virtual void OnClose();

    // Where a closed window waits: off the right edge of the screen as it is now.
    engine::Vec2 ParkingPosition() const;
    // After a change of the screen size: a closed window moves to the new parking spot.
    void FollowScreen();

    void OpenWindows(const std::string& className);
    void CloseWindows(const std::string& className);
    template <class T>
    void OpenWindows() {
        OpenWindows(T::kClassName);
    }
    template <class T>
    void CloseWindows() {
        CloseWindows(T::kClassName);
    }

protected:
    // A component on a named object inside the window; logs when the template lacks it.
    template <class T>
    T* Bind(const std::string& path) const {
        engine::GameObject* o = FindInWindow(path);
        T* c = o ? o->GetComponent<T>() : nullptr;
        if (!c) engine::Log::Error("{}: the template has no {} '{}'", ClassName(), typeid(T).name(), path);
        return c;
    }
    engine::GameObject* FindInWindow(const std::string& path) const;

private:
    void PlacePanel(engine::Vec2 p);
};
