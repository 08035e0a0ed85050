/*
 * Makes objects by copying one prebuilt tree. The constructor settles the route once: it builds a
 * tree and keeps it only when every component in it can be cloned. Both Instantiate calls then use
 * Copy when that tree exists and the template when it does not, and either way the object passes
 * through ObjectTemplate::Attach. Without a source they return null.
 */
#include "engine/assets/Prototype.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/GameObject.h"

namespace engine {

Prototype::Prototype(std::shared_ptr<const ObjectTemplate> source) : source_(std::move(source)) {
    if (!source_) return;
    std::shared_ptr<GameObject> built = source_->Build();
    if (Copyable(*built)) prototype_ = std::move(built);
}

Prototype::~Prototype() = default;

// Tries a real Clone of each component and throws the result away; after the first null the rest
// are not cloned.
bool Prototype::Copyable(const GameObject& tree) {
    bool all = true;
    tree.Walk([&all](const GameObject& o) {
        for (const auto& c : o.components())
            all = all && c->Clone() != nullptr;
    });
    return all;
}

std::shared_ptr<GameObject> Prototype::CopyTree(const GameObject& from) {
    // The copy belongs to no scene until it is attached: nothing wakes while it is put together.
    auto copy = std::make_shared<GameObject>(from.name_);
    copy->localPosition_ = from.localPosition_;
    copy->localRotation_ = from.localRotation_;
    copy->localScale_ = from.localScale_;
    copy->active_ = from.active_;
    copy->layer_ = from.layer_;
    copy->components_.reserve(from.components_.size());
    // Copyable has already seen each of these components give a clone, and the copies are attached
    // in the same order.
    for (const auto& c : from.components_)
        copy->AttachComponent(c->Clone());
    copy->children_.reserve(from.children_.size());
    for (const auto& child : from.children_) {
        std::shared_ptr<GameObject> kid = CopyTree(*child);
        kid->parent_ = copy.get();
        copy->children_.push_back(std::move(kid));
    }
    return copy;
}

std::shared_ptr<GameObject> Prototype::Copy() const {
    if (!prototype_) return nullptr;
    return CopyTree(*prototype_);
}

GameObject* Prototype::Instantiate(GameObject* parent) const {
    if (!source_) return nullptr;
    if (!prototype_) return source_->Instantiate(parent);
    return ObjectTemplate::Attach(Copy(), parent, nullptr);
}

GameObject* Prototype::Instantiate(GameObject* parent, Vec3 worldPosition) const {
    if (!source_) return nullptr;
    if (!prototype_) return source_->Instantiate(parent, worldPosition);
    return ObjectTemplate::Attach(Copy(), parent, &worldPosition);
}

} // namespace engine
