/*
 * Keeps the table of windows by class name, opens and closes them, and destroys those closed for
 * too long. Open uses a window from the table at once; otherwise it subscribes to LoadedAsync and
 * starts a load, and OnTemplateLoaded builds the window, announces it there and releases the
 * waiting subscriptions and the loading mask. Init must come first, since it finds the layer roots
 * and creates LoadedAsync. OnStart then takes in the windows placed in the scene and starts the
 * repeating checks for life time, screen size and Esc.
 */
#include "ui/UIManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Snapshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/ui/UiModule.h"
#include "ui/UIEscape.h"

BW_REGISTER_COMPONENT(UIManager);

engine::Subscription WindowOpening::Subscribe(std::function<void(UIBase*)> onWindow) const {
    // Without a manager nothing is opened and `onWindow` is not called.
    if (!manager_) return {};
    return manager_->Open(className_, std::move(onWindow));
}

void UIManager::Deserialize(const nlohmann::json& j) {
    ManagerBase::Deserialize(j);
    engine::ReadField(j, "mainCanvas", canvasPath_);
    engine::ReadField(j, "baseRoot", baseRootPath_);
    engine::ReadField(j, "propRoot", propRootPath_);
    engine::ReadField(j, "guideRoot", guideRootPath_);
    engine::ReadField(j, "loadingMask", loadingMaskPath_);
}

void UIManager::Init() {
    auto* self = gameObject();
    mainCanvas = engine::FindUiComponent<engine::Canvas>(self, canvasPath_);
    baseRoot = engine::FindUiComponent<engine::RectTransform>(self, baseRootPath_);
    propRoot = engine::FindUiComponent<engine::RectTransform>(self, propRootPath_);
    guideRoot = engine::FindUiComponent<engine::RectTransform>(self, guideRootPath_);
    if (!mainCanvas) engine::Log::Error("UIManager: no canvas '{}'", canvasPath_);
    if (!baseRoot) engine::Log::Error("UIManager: no base root '{}'", baseRootPath_);
    if (!propRoot) engine::Log::Error("UIManager: no pop root '{}'", propRootPath_);
    if (!guideRoot) engine::Log::Error("UIManager: no guide root '{}'", guideRootPath_);

    loadingMask = engine::FindUiRef(self, loadingMaskPath_);
    if (loadingMask) {
        // The mask object stays active from here on; SetLoadingMaskActive switches only its
        // pointer catching and its text.
        loadingMask->SetActive(true);
        loadingMaskImage = loadingMask->GetComponent<engine::Image>();
        loadingMaskTextObject = loadingMask->Find("Text");
    } else {
        engine::Log::Error("UIManager: no loading mask '{}'", loadingMaskPath_);
    }
    SetLoadingMaskActive(false);
    LoadedAsync = std::make_unique<engine::Subject<UIBase*>>();
    loading_.clear();
    loadsInFlight_ = 0;

    // The section captures no manager: it looks one up in the current scene whenever a snapshot is
    // taken, so it does not depend on this instance staying alive.
    engine::Snapshot::AddSection("ui", [] {
        nlohmann::json j{{"open", nlohmann::json::array()}, {"loaded", nlohmann::json::array()}};
        engine::Scene* s = engine::Scene::Current();
        UIManager* m = s ? s->root()->GetComponentInChildren<UIManager>(true) : nullptr;
        if (!m) return j;
        for (auto& [name, w] : m->allUIBase)
            if (w) j["loaded"].push_back(name);
        for (auto& n : m->OpenWindowNames()) j["open"].push_back(n);
        j["currentPanel"] = m->GetCurrentPanel();
        j["loading"] = m->loadsInFlight_ > 0;
        return j;
    });
}

void UIManager::OnStart() {
    GetAllUIBase();
    // Each old subscription is disposed before its replacement, so a repeated start does not run a
    // check twice.
    uilifeDisposable.Dispose();
    uilifeDisposable = engine::Engine::Get().scheduler.Interval(1.0f, [this] { CheckWindowLife(); });
    screenWatch_.Dispose();
    screenWatch_ = engine::Engine::Get().scheduler.EveryFrame([this] { FollowScreenSize(); });
    escapeDisposable.Dispose();
    escapeDisposable = engine::Engine::Get().scheduler.EveryFrame([this] { CheckEscape(); });
}

void UIManager::FollowScreenSize() {
    if (engine::Screen::width == screenSeen_.x && engine::Screen::height == screenSeen_.y) return;
    screenSeen_ = {engine::Screen::width, engine::Screen::height};
    for (auto& [name, w] : allUIBase)
        if (UIBase* b = w.Get()) b->FollowScreen();
}

void UIManager::CheckEscape() {
    if (!engine::Engine::Get().input.GetKeyDown(engine::Key::Escape)) return;
    // The loading mask holds every press, and an Esc typed on a sign is the sign's.
    if (AnyLoading()) return;
    if (auto* ui = engine::UiModule::Get(); ui && ui->events().IsEditingText()) return;
    UIEscape::Handle(*this);
}

void UIManager::OnDestroy() {
    uilifeDisposable.Dispose();
    screenWatch_.Dispose();
    escapeDisposable.Dispose();
    // These handlers capture this manager, so they must end with it.
    for (auto& [name, s] : waiting_) s.Dispose();
    waiting_.clear();
}

void UIManager::GetAllUIBase() {
    allUIBase.clear();
    for (UIBase* w : engine::Engine::Get().scene.root()->GetComponentsInChildren<UIBase>(false)) {
        w->uIManager = this;
        w->Init();
        // Init has already placed an open window, and UIBase::OnOpen returns early for it; the
        // call is there for the refresh and subscriptions of the subclass.
        if (w->isOpening) w->OnOpen();
        std::string name = w->ClassName();
        engine::Log::Info("初始化UI: " + name);
        // The first window of a class keeps the entry. The value is tested too, because an entry
        // can outlast its window.
        if (allUIBase.count(name) && allUIBase[name]) {
            engine::Log::Error("场景中有两个同类窗口: {}", name);
            continue;
        }
        allUIBase[name] = w;
    }
}

// A window that is gone or being destroyed counts as missing even while its entry remains, so Open
// loads a new one instead of reviving it.
UIBase* UIManager::GetWindows(const std::string& className) const {
    auto it = allUIBase.find(className);
    if (it == allUIBase.end()) return nullptr;
    UIBase* w = it->second.Get();
    return w && !w->IsDestroying() ? w : nullptr;
}

void UIManager::OpenWindows(const std::string& className) { (void)Open(className, nullptr); }

engine::Subscription UIManager::Open(const std::string& className, std::function<void(UIBase*)> onWindow) {
    if (UIBase* w = GetWindows(className)) {
        // The callback runs before OnOpen here and after a load alike, so what the caller sets on
        // the window is in place when it refreshes.
        if (onWindow) onWindow(w);
        w->OnOpen();
        return {};
    }
    // Wait for the next window of this class to arrive, then open it.
    auto holder = std::make_shared<engine::Subscription>();
    *holder = LoadedAsync->Subscribe([this, className, onWindow, holder](UIBase* const& w) {
        if (!w || w->ClassName() != className) return;
        // The handler reaches its own subscription through the shared holder, because that value
        // exists only once Subscribe has returned.
        engine::Subscription self = *holder;
        self.Dispose();  // one opening per subscription
        // In the table before its first opening, so a window can close itself from OnOpen.
        if (!GetWindows(className)) allUIBase[className] = w;
        if (onWindow) onWindow(w);
        w->OnOpen();
    });
    // Recorded before the load starts, so CancelWaiting can find it however early the load ends.
    waiting_.emplace(className, *holder);
    LoadWindowsAsync(className);
    // Disposing this gives up the opening but not the load: the window still arrives and enters
    // the table closed.
    return *holder;
}

UIBase* UIManager::CloseWindows(const std::string& className) {
    UIBase* w = GetWindows(className);
    if (!w) {
        engine::Log::Error(className + " 此字段UI没有在字典中存在");
        return nullptr;
    }
    w->OnClose();
    return w;
}

// Opening moves a window to the end of its layer and closing moves it to the front, so the last
// child is the base window opened latest. With none open it is a closed one. The answer is the
// object's name, not the class name.
std::string UIManager::GetCurrentPanel() const {
    if (!baseRoot) return {};
    auto& kids = baseRoot->gameObject()->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (!(*it)->IsDestroying()) return (*it)->name();
    return {};
}

engine::RectTransform* UIManager::RootFor(UIType type) const {
    switch (type) {
        case UIType::PopUI: return propRoot;
        case UIType::GuideUI: return guideRoot;
        // MainUI and BaseUI windows share the base layer.
        default: return baseRoot;
    }
}

void UIManager::LoadWindowsAsync(const std::string& uiname) {
    // A second opening while the first load runs waits for that load instead of making a twin.
    if (loading_.count(uiname)) return;
    // The set of names prevents a second load of the same class, while the counter covers all
    // classes and decides when the mask goes.
    loading_.insert(uiname);
    ++loadsInFlight_;
    SetLoadingMaskActive(true);
    engine::LifeToken life = Life();
    engine::Engine::Get().assets.LoadTemplateAsync(uiname, [this, life, uiname](std::shared_ptr<const engine::ObjectTemplate> t) {
        // The manager may be destroyed before the template arrives; the token is checked before
        // `this` is touched.
        if (life.expired()) return;
        OnTemplateLoaded(uiname, std::move(t));
    });
}

// With two loads running the first end takes the count from 2 to 1 and the mask stays; the second
// takes it to 0 and lifts it.
void UIManager::EndLoad() {
    if (loadsInFlight_ > 0) --loadsInFlight_;
    if (loadsInFlight_ == 0) SetLoadingMaskActive(false);
}

// Also runs after a successful load, to drop the entries of subscriptions that have already fired.
void UIManager::CancelWaiting(const std::string& className) {
    auto [b, e] = waiting_.equal_range(className);
    for (auto it = b; it != e; ++it) it->second.Dispose();
    waiting_.erase(b, e);
}

void UIManager::OnTemplateLoaded(const std::string& uiname, std::shared_ptr<const engine::ObjectTemplate> t) {
    // Cleared on every outcome, so a class whose load failed can be tried again.
    loading_.erase(uiname);
    if (!t) {
        std::string reason = "no such template";
        for (auto& f : engine::Engine::Get().assets.Failures())
            if (f.key == uiname) reason = f.reason;
        // The opening never completes; the mask must not keep catching touches.
        engine::Log::Error("窗口模板加载失败: {} ({})", uiname, reason);
        CancelWaiting(uiname);
        EndLoad();
        return;
    }
    // The layer is known only once the window component exists, so the object starts under the
    // base root and moves to its own layer below.
    engine::GameObject* parent = baseRoot ? baseRoot->gameObject() : gameObject();
    engine::GameObject* obj = t->Instantiate(parent);
    UIBase* w = obj ? obj->GetComponent<UIBase>() : nullptr;
    if (!w) {
        engine::Log::Error("窗口模板 {} 没有窗口组件", uiname);
        if (obj) engine::GameObject::Destroy(obj);
        CancelWaiting(uiname);
        EndLoad();
        return;
    }
    std::string name = w->ClassName();
    // A mismatch is only logged: the window lives on under its own name, and openings waiting for
    // `uiname` do not match it and are cancelled at the end.
    if (name != uiname) engine::Log::Error("窗口模板 {} 装的是窗口 {}", uiname, name);
    if (UIBase* existing = GetWindows(name); existing && existing != w) {
        engine::Log::Error("窗口 {} 已经存在，丢弃重复的实例", name);
        engine::GameObject::Destroy(obj);
        CancelWaiting(uiname);
        EndLoad();
        return;
    }
    if (engine::RectTransform* root = RootFor(w->uIType)) obj->SetParent(root->gameObject(), false);
    w->uIManager = this;
    // Init must precede the announcement, because the handlers of OnNext open the window straight
    // away.
    w->Init();
    LoadedAsync->OnNext(w);
    // Nobody waited any more (the opening was given up): keep it in the table, closed, so it is
    // counted down and destroyed like any other closed window.
    if (!GetWindows(name)) allUIBase[name] = w;
    CancelWaiting(uiname);
    EndLoad();
}

void UIManager::SetLoadingMaskActive(bool active) {
    if (loadingMaskImage) loadingMaskImage->raycastTarget = active;
    if (loadingMaskTextObject) loadingMaskTextObject->SetActive(active);
}

void UIManager::CheckWindowLife() {
    // Works on a copy of the references, since entries are erased from the table inside the loop.
    forUIArray.clear();
    for (auto& [name, w] : allUIBase) forUIArray.push_back(w);
    for (auto& r : forUIArray) {
        UIBase* w = r.Get();
        if (!w || w->IsDestroying()) continue;
        if (w->isOpening || w->uIType == UIType::MainUI) continue;
        // Counts only while closed, and OnClose refills it. With a life time of 120 the window
        // survives 119 checks and is destroyed at the 120th, about two minutes after closing.
        if (--w->currentLifeTime > 0) continue;
        std::string name = w->ClassName();
        // The entry goes only if it still refers to this window, so another one under the same
        // name keeps its place.
        if (auto it = allUIBase.find(name); it != allUIBase.end() && it->second.Get() == w) allUIBase.erase(it);
        engine::GameObject::Destroy(w->gameObject());
    }
    // Clears entries whose windows were destroyed elsewhere.
    std::erase_if(allUIBase, [](const auto& kv) { return !kv.second; });
}

std::vector<std::string> UIManager::OpenWindowNames() const {
    std::vector<std::string> out;
    for (auto& [name, r] : allUIBase)
        if (UIBase* w = r.Get(); w && w->isOpening) out.push_back(name);
    return out;
}
