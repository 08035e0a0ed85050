/*
 * Drives components through their life. Attaching runs Awake and OnEnable at once and files weak
 * handles in the start and tick lists; RunPendingStarts then sets started_, without which the tick
 * runners skip a component. Destruction has two steps: QueueDestroy only marks and queues, and
 * FlushDestroyed later runs the handlers and unlinks the objects. Handlers may attach or destroy
 * more while a list is being processed, so the loops work on a copied or moved-out list and the
 * repeated passes are capped.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"
#include "engine/util/Log.h"

#include <algorithm>

namespace engine {

Scene* Scene::current_ = nullptr;

Scene::Scene() {
    // Scenes stack: a new one becomes current and remembers the one before it, which the
    // destructor puts back.
    previous_ = current_;
    current_ = this;
    root_ = std::make_shared<GameObject>("SceneRoot");
    root_->scene_ = this;
}

Scene::~Scene() {
    // Runs before current_ changes, so OnDisable and OnDestroy handlers still find this scene
    // through Current() if it was the current one.
    Clear();
    if (current_ == this) current_ = previous_;
}

void Scene::OnComponentAttached(Component* c) {
    if (c->awoken_ || c->destroying_) return;
    // Set before the call, so attaching again from inside Awake does not run it twice.
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed its own component; then it gets no OnEnable and no list entry.
    if (c->destroying_) return;
    if (c->isActiveAndEnabled() && !c->enableCalled_) {
        c->enableCalled_ = true;
        c->OnEnable();
    }
    // Nothing to start and nothing to tick (most of a world's blocks): no entry. Its started_ stays
    // unset, which only the tick lists read.
    if (c->ticks_ == Component::kNone && !c->HasStart()) return;
    std::weak_ptr<Component> w = c->weak_from_this();
    // ticks_ is a set of bits, so one component may enter several lists.
    if (c->ticks_ & Component::kUpdate) update_.push_back(w);
    if (c->ticks_ & Component::kFixedUpdate) fixed_.push_back(w);
    if (c->ticks_ & Component::kLateUpdate) late_.push_back(w);
    // Components that tick but have no Start are queued too, because RunTick skips them until
    // started_ is set.
    pendingStart_.push_back(std::move(w));
}

void Scene::RunPendingStarts() {
    // Start runs once, before the first update in which the component is active and enabled.
    constexpr int kPasses = 4;
    int pass = 0;
    size_t waitingCount = 0;
    for (; pass < kPasses && !pendingStart_.empty(); ++pass) {
        // Taking the list leaves pendingStart_ to collect what the Start calls below attach; the
        // next pass handles those.
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        std::vector<std::weak_ptr<Component>> waiting;
        for (auto& w : list) {
            auto c = w.lock();
            if (!c || c->destroying_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(w);
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        waitingCount = waiting.size();
        pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
        // Equal sizes mean that this pass attached nothing new, and inactive components alone are
        // no reason to go round again. With 3 waiting and 1 new, 3 differs from 4 and another pass
        // runs.
        if (waiting.size() == pendingStart_.size()) break;
    }
    // Starts that made further objects, four times over: the rest start next frame, a frame late.
    if (pass == kPasses && pendingStart_.size() > waitingCount)
        Log::Warn("scene: start passes reached their cap of {}; {} components start next frame", kPasses,
                  pendingStart_.size() - waitingCount);
}

void Scene::RunTick(std::vector<std::weak_ptr<Component>>& list, void (Component::*fn)()) {
    std::erase_if(list, [](const std::weak_ptr<Component>& w) { return w.expired(); });
    // The copy keeps the loop valid when a tick attaches components and so grows the list. Locking
    // each handle keeps the component alive during its own call.
    auto snapshot = list;
    for (auto& w : snapshot) {
        auto c = w.lock();
        if (!c || c->destroying_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        ((*c).*fn)();
    }
}

void Scene::RunFixedUpdate() { RunTick(fixed_, &Component::FixedUpdate); }
void Scene::RunUpdate() { RunTick(update_, &Component::Update); }
void Scene::RunLateUpdate() { RunTick(late_, &Component::LateUpdate); }

void Scene::QueueDestroy(GameObject* obj) {
    // The whole subtree is marked now, so ticks and GetComponent skip it for the rest of the
    // frame, but only its top object is queued.
    obj->Walk([](const GameObject& o) {
        const_cast<GameObject&>(o).destroying_ = true;
        for (auto& c : o.components_) c->destroying_ = true;
    });
    pendingDestroy_.push_back(obj->weak_from_this());
}

void Scene::QueueDestroy(Component* c) {
    c->destroying_ = true;
    pendingDestroyComponents_.push_back(c->weak_from_this());
}

void Scene::DestroyComponentNow(Component* c) {
    // OnDisable pairs with an earlier OnEnable and OnDestroy with an earlier Awake; a component
    // that never got the first does not get the second.
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_) c->OnDestroy();
    c->disposables_.Dispose();
}

void Scene::DestroyNow(GameObject* obj) {
    // Children first, so a parent's OnDestroy still sees a consistent object.
    std::vector<GameObject*> order;
    obj->Walk([&](const GameObject& o) { order.push_back(const_cast<GameObject*>(&o)); });
    // Walk lists parents before children, so going backwards reverses that: a chain A, B, C is
    // handled as C, B, A.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        for (auto& c : (*it)->components_) DestroyComponentNow(c.get());
    if (GameObject* p = obj->parent_) {
        // The parent's list may hold the last strong reference; without this one, obj could be
        // freed by the erase and parent_ written after that.
        auto keep = obj->shared_from_this();
        std::erase_if(p->children_, [obj](const std::shared_ptr<GameObject>& k) { return k.get() == obj; });
        obj->parent_ = nullptr;
        keep.reset();  // frees the subtree; every handle to it now reads as none
    }
}

void Scene::FlushDestroyed() {
    constexpr int kPasses = 16;
    for (int guard = 0; guard < kPasses && (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty());
         ++guard) {
        // Single components go before objects and leave their owner's list, so an owner destroyed
        // in the same pass does not run their OnDestroy again.
        auto comps = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& w : comps) {
            auto c = w.lock();
            if (!c || !c->owner_) continue;
            DestroyComponentNow(c.get());
            auto& list = c->owner_->components_;
            std::erase_if(list, [&](const std::shared_ptr<Component>& k) { return k == c; });
        }
        auto objs = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& w : objs)
            if (auto o = w.lock()) DestroyNow(o.get());
    }
    // OnDestroy handlers that destroy further objects, sixteen times over: the rest go next frame.
    if (!pendingDestroy_.empty() || !pendingDestroyComponents_.empty())
        Log::Warn("scene: destroy passes reached their cap of {}; {} objects and {} components go next frame",
                  kPasses, pendingDestroy_.size(), pendingDestroyComponents_.size());
}

GameObject* Scene::Find(const std::string& name) const { return root_->FindDeep(name); }

void Scene::Clear() {
    // The copy stays valid while the flush edits children_, and it keeps these objects allocated
    // until Clear returns.
    auto kids = root_->children_;
    for (auto& k : kids) QueueDestroy(k.get());
    FlushDestroyed();
    root_->children_.clear();
    pendingStart_.clear();
    update_.clear();
    fixed_.clear();
    late_.clear();
}

size_t Scene::ObjectCount() const {
    size_t n = 0;
    root_->Walk([&](const GameObject&) { ++n; });
    // The root is not counted, so an empty scene gives 0.
    return n - 1;
}

}  // namespace engine
