#pragma once
// A rectangle collider, centred on the object (plus offset), turned and scaled with it.
// Template fields: those of Collider2D, and "size": [1, 1] (full width and height).
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
  public:
    BW_COMPONENT(BoxCollider2D)
    BW_CLONEABLE(BoxCollider2D)
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);

    void Deserialize(const nlohmann::json& fields) override;
    const b2Shape* BuildShape(physics_detail::ShapeBuffer& buffer, Vec2 center, float angleDeg,
                              Vec2 scale) const override;
    bool ContainsPoint(Vec2 worldPoint) const override;
    Bounds2D ComputeBounds() const override;
    bool IsAxisAlignedBox() const override;
    bool AxisAlignedBoundsAt(Vec2 center, float angleDeg, Vec3 lossyScale, Bounds2D& out) const override;
    bool ContainsPointAt(Vec2 worldPoint, Vec2 center, float angleDeg, Vec3 lossyScale) const override;

  private:
    Vec2 size_{1, 1};
};

} // namespace engine
