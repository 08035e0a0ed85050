#pragma once
// Base of every behaviour attached to a scene object. Owned by its object; destroyed with it at the
// end of the frame. Template fields are applied through Deserialize before Awake.
#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Stream.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

class Component : public std::enable_shared_from_this<Component> {
public:
    enum Tick : unsigned { kNone = 0, kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4 };

    Component() = default;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // A copy of this component's settings, made fresh (unowned, not woken, no timers), for copying a
    // prepared prototype object. None for a type that does not opt in with BW_CLONEABLE (the default);
    // such objects are built from their templates instead.
    virtual std::shared_ptr<Component> Clone() const { return nullptr; }

    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // True while the owning object is active in the hierarchy and this component is enabled.
    bool isActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    // Timers and stream subscriptions started by this component; disposed when it is destroyed.
    SubscriptionGroup& disposables() { return disposables_; }
    LifeToken Life() const { return std::static_pointer_cast<const void>(shared_from_this()); }
    std::shared_ptr<Component> SharedFromThis() { return shared_from_this(); }

    // The type name under which templates refer to this component.
    virtual std::string TypeName() const { return "Component"; }
    virtual void Deserialize(const nlohmann::json& fields);
    unsigned ticks() const { return ticks_; }
    // False for a type that has no Start of its own (BW_COMPONENT tells it from the type, checked when
    // compiling, and only for the exact type): one with no per-frame calls either needs no entry in
    // the scene's lists at all.
    virtual bool HasStart() const { return true; }

protected:
    // Copies only the settings: the copy belongs to no object and has not been woken.
    Component(const Component& other)
        : std::enable_shared_from_this<Component>(), enabled_(other.enabled_), ticks_(other.ticks_) {}
    // Subclasses opt in to per-frame calls in their constructor.
    void SetTicks(unsigned t) { ticks_ = t; }

public:
    // Life cycle, called by the scene.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Contact reactions, sent by the physics world after each fixed step to every component of both
    // objects (and of the objects carrying their rigid bodies). Collision normals point from the
    // other collider towards this object. Never called from inside the physics engine.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // Named messages sent by the platform side (for example advertising answers). True when handled.
    virtual bool ReceiveMessage(const std::string& method, const std::string& argument);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool enableCalled_ = false;
    unsigned ticks_ = kNone;
    SubscriptionGroup disposables_;
};

}  // namespace engine

// Inside a component class whose copy constructor gives a freshly made component with the same
// settings: lets prototypes copy it. A subclass that does not say so itself is not copied.
#define BW_CLONEABLE(Type)                                                                             \
    std::shared_ptr<::engine::Component> Clone() const override {                                     \
        if (typeid(*this) != typeid(Type)) return nullptr;                                             \
        return std::make_shared<Type>(*this);                                                          \
    }
