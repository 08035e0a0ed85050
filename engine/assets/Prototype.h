#pragma once
// A kind of object that is made many times (the blocks of a world). Its template is built once into
// a prototype tree that is never attached, woken, configured or placed; each copy is then made from
// that tree, every component copied through its Clone(), so it starts exactly as an object freshly
// built from the template would (which the first configuration of a block relies on), without
// reading the template's JSON again. A kind with a component that cannot be copied is built from
// its template every time.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class ObjectTemplate;

class Prototype {
  public:
    explicit Prototype(std::shared_ptr<const ObjectTemplate> source);
    ~Prototype();
    Prototype(const Prototype&) = delete;
    Prototype& operator=(const Prototype&) = delete;

    // A new object of this kind under `parent` (the scene root when null), woken as an instanced
    // template is.
    GameObject* Instantiate(GameObject* parent) const;
    // The same, standing at `worldPosition` before it wakes.
    GameObject* Instantiate(GameObject* parent, Vec3 worldPosition) const;
    // A detached copy, not woken; null when the kind is not copied.
    std::shared_ptr<GameObject> Copy() const;

    // True when copies come from the prototype, false when each is built from the template.
    bool copies() const { return prototype_ != nullptr; }
    const std::shared_ptr<const ObjectTemplate>& source() const { return source_; }

  private:
    static std::shared_ptr<GameObject> CopyTree(const GameObject& from);
    static bool Copyable(const GameObject& tree);

    std::shared_ptr<const ObjectTemplate> source_;
    std::shared_ptr<GameObject> prototype_;
};

} // namespace engine
