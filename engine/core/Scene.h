#pragma once
// The scene tree with its life-cycle bookkeeping: Awake/OnEnable on attach, Start before the first
// update, per-frame ticks of the components that asked for them, and removal at the end of the frame.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    static Scene* Current() { return current_; }
    GameObject* root() const { return root_.get(); }
    // Finds an object anywhere in the scene by name (first in depth-first order).
    GameObject* Find(const std::string& name) const;

    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    // Removes what was destroyed during the frame.
    void FlushDestroyed();
    // Destroys everything in the scene at once (tests and shutdown).
    void Clear();
    size_t ObjectCount() const;

private:
    friend class GameObject;
    void OnComponentAttached(Component* c);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void RunTick(std::vector<std::weak_ptr<Component>>& list, void (Component::*fn)());

    static Scene* current_;
    Scene* previous_ = nullptr;
    std::shared_ptr<GameObject> root_;
    std::vector<std::weak_ptr<Component>> pendingStart_, update_, fixed_, late_;
    std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
    std::vector<std::weak_ptr<Component>> pendingDestroyComponents_;
};

}  // namespace engine
