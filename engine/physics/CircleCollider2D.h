#pragma once
// A circle collider, centred on the object (plus offset). Its radius grows with the larger of the
// object's two scale factors.
// Template fields: those of Collider2D, and "radius": 0.5.
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
  public:
    BW_COMPONENT(CircleCollider2D)
    float radius() const { return radius_; }
    void SetRadius(float r);
    // The radius after scaling.
    float WorldRadius() const;

    void Deserialize(const nlohmann::json& fields) override;
    const b2Shape* BuildShape(physics_detail::ShapeBuffer& buffer, Vec2 center, float angleDeg,
                              Vec2 scale) const override;
    bool ContainsPoint(Vec2 worldPoint) const override;
    Bounds2D ComputeBounds() const override;

  private:
    float radius_ = 0.5f;
};

} // namespace engine
