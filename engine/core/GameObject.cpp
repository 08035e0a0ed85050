/*
 * Implements the scene tree: ownership, lookup, transforms and the activity that decides when
 * components get OnEnable and OnDisable. A parent owns its children through shared pointers in
 * children_, and parent_ is the raw link back. Local position, rotation and scale are stored,
 * while world values are worked out on demand by walking up the parents. Changes of activity go
 * through PropagateActive, and entering a scene goes through SetSceneRecursive, which reports each
 * component to the scene. Destruction inside a scene is only queued, so objects outlive the call.
 */
#include "engine/core/GameObject.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace engine {

// ---- Component -------------------------------------------------------------------------------------

Component::~Component() = default;

// The state is compared before and after the change because the flag alone does not decide it:
// enabling a component on an inactive object calls nothing. Before Awake only the flag is stored.
// enableCalled_ makes sure OnDisable follows only an earlier OnEnable.
void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    bool was = isActiveAndEnabled();
    enabled_ = on;
    bool now = isActiveAndEnabled();
    if (!awoken_) return;
    if (!was && now) {
        enableCalled_ = true;
        OnEnable();
    } else if (was && !now && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

// Writes the flag directly, without OnEnable or OnDisable. A missing or non-boolean field leaves
// the current value.
void Component::Deserialize(const nlohmann::json& fields) {
    if (const auto* it = FindField(fields, "enabled"); it && it->is_boolean()) enabled_ = it->get<bool>();
}

bool Component::ReceiveMessage(const std::string&, const std::string&) { return false; }

// ---- GameObject ------------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

// The parent owns the new object; the returned pointer is only a view of it. Without a parent it
// goes under the current scene's root, and without a scene the result is null. Under a detached
// parent it stays detached too, as it takes over the parent's scene_.
GameObject* GameObject::Create(const std::string& name, GameObject* parent) {
    if (!parent) {
        Scene* s = Scene::Current();
        if (!s) {
            Log::Error("GameObject::Create without a scene: {}", name);
            return nullptr;
        }
        parent = s->root();
    }
    auto obj = std::make_shared<GameObject>(name);
    GameObject* raw = obj.get();
    obj->parent_ = parent;
    parent->children_.push_back(std::move(obj));
    raw->SetSceneRecursive(parent->scene_);
    return raw;
}

// Null and repeated calls are ignored. In a scene the object is queued and stays valid for now,
// but a detached child is erased from its parent at once, which may free it before this returns.
void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->destroying_) return;
    if (obj->scene_ && obj->scene_->root() == obj) return;  // the scene root lives as long as the scene
    if (obj->scene_) {
        obj->scene_->QueueDestroy(obj);
    } else if (obj->parent_) {
        // Detached (still being built): drop it straight away.
        auto& sib = obj->parent_->children_;
        std::erase_if(sib, [obj](const std::shared_ptr<GameObject>& c) { return c.get() == obj; });
    }
}

void GameObject::Destroy(Component* comp) {
    if (!comp || comp->destroying_ || !comp->owner_) return;
    if (comp->owner_->scene_) comp->owner_->scene_->QueueDestroy(comp);
}

int GameObject::SiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int cur = SiblingIndex();
    // This copy keeps the object alive while it is out of the list.
    auto self = sib[cur];
    sib.erase(sib.begin() + cur);
    // The index counts positions after the removal: moving A to 2 in A B C D gives B C A D. Too
    // large an index means last, which SetAsLastSibling relies on.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Each part of the path names a direct child of the object found so far. The first live match is
// taken without going back: if two children are called a and only the second holds b, a/b finds
// nothing.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : cur->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

// Depth first, so a match deep under the first child wins over a direct child further on. This
// object itself is not considered, and subtrees being destroyed are skipped whole.
GameObject* GameObject::FindDeep(const std::string& name) const {
    for (auto& c : children_) {
        if (c->destroying_) continue;
        if (c->name_ == name) return c.get();
        if (auto* f = c->FindDeep(name)) return f;
    }
    return nullptr;
}

bool GameObject::IsChildOf(const GameObject* other) const {
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (!newParent) newParent = scene_ ? scene_->root() : (Scene::Current() ? Scene::Current()->root() : nullptr);
    // Moving an object under itself or its own descendant would close a loop, and every walk up
    // the parents would then run forever.
    if (!newParent || newParent == parent_ || newParent == this || newParent->IsChildOf(this)) return;
    // World values have to be read before parent_ changes, as they are computed through the old
    // parents.
    Vec3 world = worldPositionStays ? position() : Vec3{};
    float worldRot = worldPositionStays ? rotation() : 0.0f;
    bool wasActive = activeInHierarchy();
    std::shared_ptr<GameObject> self;
    if (parent_) {
        auto& sib = parent_->children_;
        for (auto it = sib.begin(); it != sib.end(); ++it)
            if (it->get() == this) {
                // Holding the pointer before the erase keeps the object from being freed when its
                // old parent was the only owner.
                self = *it;
                sib.erase(it);
                break;
            }
    }
    if (!self) self = shared_from_this();
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
    if (worldPositionStays) {
        SetPosition(world);
        // World angles are sums of local ones: 90 degrees under a parent at 30 becomes a local 60.
        // The local scale is not adjusted, so the world scale may change.
        localRotation_ = worldRot - newParent->rotation();
    }
    // A new scene has to be told of the components; within the same scene only a change of
    // activity matters.
    if (scene_ != newParent->scene_) SetSceneRecursive(newParent->scene_);
    else if (scene_) PropagateActive(wasActive);
}

// The order is scale, rotate, move, and InverseTransformPoint undoes it backwards. With scale 2,
// rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
Vec3 GameObject::ToParentSpace(Vec3 local) const {
    Vec3 p = Vec3::Scale(local, localScale_);
    if (localRotation_ != 0) {
        float r = localRotation_ * 3.14159265358979f / 180.0f;
        float c = std::cos(r), s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    p += localPosition_;
    return p;
}

Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = local;
    for (const GameObject* o = this; o; o = o->parent_)
        p = o->ToParentSpace(p);
    return p;
}

// Gives the results of TransformPoint, rotation and lossyScale from a single walk up the parents.
// The chain sits in a fixed array; an object with more than 16 levels, itself included, falls back
// to the three separate calls.
GameObject::Pose GameObject::TransformPose(Vec3 local) const {
    constexpr int kDeepest = 16;
    const GameObject* chain[kDeepest];
    int n = 0;
    for (const GameObject* o = this; o; o = o->parent_) {
        if (n == kDeepest) return {TransformPoint(local), rotation(), lossyScale()};
        chain[n++] = o;
    }
    // The point from this object up, the rotation and the scale from the root down, as the
    // recursive forms add and multiply them.
    Pose pose{local, 0.0f, chain[n - 1]->localScale_};
    for (int i = 0; i < n; ++i)
        pose.point = chain[i]->ToParentSpace(pose.point);
    // Float sums depend on their order, so adding from the root down keeps the result equal to
    // rotation().
    for (int i = n - 1; i >= 0; --i)
        pose.rotation = chain[i]->localRotation_ + pose.rotation;
    for (int i = n - 2; i >= 0; --i)
        pose.scale = Vec3::Scale(pose.scale, chain[i]->localScale_);
    return pose;
}

Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    // The outermost parent is undone first, so the recursion comes before this object's own steps.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = p - localPosition_;
    if (localRotation_ != 0) {
        float r = -localRotation_ * 3.14159265358979f / 180.0f;
        float c = std::cos(r), s = std::sin(r);
        p = {p.x * c - p.y * s, p.x * s + p.y * c, p.z};
    }
    // A unit scale divides by nothing (1 / 1 is 1 exactly, and so is the product): the three
    // divisions are skipped for the usual object.
    if (localScale_ == Vec3{1, 1, 1}) return p;
    // An axis scaled to almost nothing cannot be inverted; it gives 0 instead of a huge or
    // infinite coordinate.
    auto inv = [](float v) { return std::fabs(v) > 1e-8f ? 1.0f / v : 0.0f; };
    return {p.x * inv(localScale_.x), p.y * inv(localScale_.y), p.z * inv(localScale_.z)};
}

Vec3 GameObject::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void GameObject::SetPosition(Vec3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float GameObject::rotation() const { return localRotation_ + (parent_ ? parent_->rotation() : 0.0f); }

Vec3 GameObject::lossyScale() const {
    return parent_ ? Vec3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

// Under an inactive parent the effective state is false before and after, so only the flag changes
// and no hook runs.
void GameObject::SetActive(bool on) {
    if (active_ == on) return;
    bool was = activeInHierarchy();
    active_ = on;
    if (scene_) PropagateActive(was);
}

// Calls OnEnable/OnDisable on the subtree when its effective activity changed.
void GameObject::PropagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (now == wasActive) return;
    // The components are gathered before any hook runs, because a hook may add components or
    // children and upset a walk in progress.
    std::vector<Component*> list;
    Walk([&](const GameObject& o) {
        for (auto& c : o.components_) list.push_back(c.get());
    });
    for (Component* c : list) {
        if (!c->awoken_ || c->destroying_) continue;
        // Asked afresh for each component, since an earlier hook may have switched things again.
        // enableCalled_ is set before the call so that a nested change does not repeat the hook.
        bool should = c->isActiveAndEnabled();
        if (should && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
        } else if (!should && c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
}

void GameObject::Walk(const std::function<void(const GameObject&)>& fn) const {
    fn(*this);
    // Indexing with the size read each time lets fn add children during the walk.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(fn);
}

bool GameObject::SendMessage(const std::string& method, const std::string& argument) {
    bool handled = false;
    // The copy keeps the loop valid if a handler adds components. Every live component gets the
    // message, even after one has handled it.
    auto comps = components_;
    for (auto& c : comps)
        if (!c->destroying_ && c->ReceiveMessage(method, argument)) handled = true;
    return handled;
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
    c->owner_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    // An object still under construction does not report its components here; nor does
    // SetSceneRecursive while constructing_ is set.
    if (scene_ && !constructing_) scene_->OnComponentAttached(raw);
}

void GameObject::SetSceneRecursive(Scene* s) {
    scene_ = s;
    // Components by index: one waking may add components (attached as they come) but none is
    // removed before the end of the frame. The children as they were, without copying shared
    // pointers: one waking may move a sibling elsewhere, and nothing is freed before the frame ends.
    if (s && !constructing_)
        for (size_t i = 0; i < components_.size(); ++i) s->OnComponentAttached(components_[i].get());
    if (children_.empty()) return;
    // Up to four children fit on the stack, which spares most small objects an allocation.
    GameObject* few[4];
    std::vector<GameObject*> many;
    GameObject** kids = few;
    size_t n = children_.size();
    if (n > 4) {
        many.resize(n);
        kids = many.data();
    }
    for (size_t i = 0; i < n; ++i) kids[i] = children_[i].get();
    for (size_t i = 0; i < n; ++i) kids[i]->SetSceneRecursive(s);
}

}  // namespace engine
