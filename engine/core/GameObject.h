#pragma once
// A node of the scene tree: name, parent and ordered children, transform, active flag, physics layer,
// and the components it owns. Destruction is deferred to the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;

class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    // Creates an object under `parent` (the scene root when null). Use this, not the constructor.
    static GameObject* Create(const std::string& name, GameObject* parent = nullptr);
    // Asks for the object (and its subtree) to be removed at the end of the frame.
    static void Destroy(GameObject* obj);
    static void Destroy(Component* comp);

    explicit GameObject(std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // Direct child by name, or a path "a/b/c" of child names.
    GameObject* Find(const std::string& path) const;
    // Depth-first search of the whole subtree by name.
    GameObject* FindDeep(const std::string& name) const;
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* other) const;

    // Transform. Rotation is degrees about the screen axis.
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float deg) { localRotation_ = deg; }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotation() const;
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // A point of this object's own space in its parent's space (the first step of TransformPoint).
    Vec3 ToParentSpace(Vec3 local) const;
    // TransformPoint(local), rotation() and lossyScale() from one walk up the parents, each worked
    // out exactly as those three give it.
    struct Pose {
        Vec3 point;
        float rotation;
        Vec3 scale;
    };
    Pose TransformPose(Vec3 local) const;

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    bool IsDestroying() const { return destroying_; }
    Scene* scene() const { return scene_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    Component* AddComponentShared(std::shared_ptr<Component> c) {
        Component* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        Walk([&](const GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        Walk([&](const GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            for (auto* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Visits this object and its subtree depth first, parents before children.
    void Walk(const std::function<void(const GameObject&)>& fn) const;
    // Sends a named message to every component of this object; true when one handled it.
    bool SendMessage(const std::string& method, const std::string& argument = {});

    LifeToken Life() const { return std::static_pointer_cast<const void>(shared_from_this()); }
    std::shared_ptr<GameObject> SharedFromThis() { return shared_from_this(); }

private:
    friend class Scene;
    friend class ObjectTemplate;
    friend struct TemplateBuilder;
    friend class Prototype;
    void AttachComponent(std::shared_ptr<Component> c);
    void SetSceneRecursive(Scene* s);
    void PropagateActive(bool wasActive);

    std::string name_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::shared_ptr<GameObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    bool active_ = true;
    bool destroying_ = false;
    bool constructing_ = false;  // true while a template builds it: Awake waits for the whole tree
    int layer_ = 0;
};

}  // namespace engine
