/*
 * Works out a circle's world centre and radius for point tests and bounds, and fills a Box2D
 * circle from the centre and scale it is given.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/util/Json.h"

namespace engine {

BW_REGISTER_COMPONENT(CircleCollider2D);

namespace {
constexpr float kMinRadius = 0.001f;
}

void CircleCollider2D::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

// Absolute values keep mirrored objects positive: radius 0.5 under scale (-2, 1) gives 1.
float CircleCollider2D::WorldRadius() const {
    const GameObject* o = gameObject();
    Vec3 s = o ? o->lossyScale() : Vec3{1, 1, 1};
    return std::fabs(radius_) * std::max(std::fabs(s.x), std::fabs(s.y));
}

void CircleCollider2D::Deserialize(const nlohmann::json& j) {
    Collider2D::Deserialize(j);
    ReadField(j, "radius", radius_);
}

const b2Shape* CircleCollider2D::BuildShape(physics_detail::ShapeBuffer& buffer, Vec2 center, float,
                                            Vec2 scale) const {
    buffer.circle.m_p = physics_detail::ToB2(center);
    // Expects an absolute scale, as the base class promises; a negative one would not be corrected
    // here. The angle is ignored because turning a circle about its centre changes nothing.
    buffer.circle.m_radius = std::max(std::fabs(radius_) * std::max(scale.x, scale.y), kMinRadius);
    return &buffer.circle;
}

bool CircleCollider2D::ContainsPoint(Vec2 p) const {
    float r = WorldRadius() + 1e-5f;
    return (p - WorldCenter()).SqrLength() <= r * r;
}

Bounds2D CircleCollider2D::ComputeBounds() const {
    float r = WorldRadius();
    return {WorldCenter(), {r * 2, r * 2}};
}

} // namespace engine
