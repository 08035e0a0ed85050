/*
 * Turns a rectangle's size, offset and transform into a Box2D polygon, point tests and world
 * bounds. Point tests and bounds go through one intermediate, WorldBox: Place() makes it from the
 * object's current transform, At() from a pose the caller already has, and Holds() and BoundsOf()
 * read it. BuildShape() stays off that path and uses just the centre, angle and scale handed to
 * it.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/util/Json.h"

namespace engine {

BW_REGISTER_COMPONENT(BoxCollider2D);

using physics_detail::Rotate;

namespace {
constexpr float kMinHalfExtent = 0.001f; // Box2D cannot handle flat boxes

// half is never negative, since At() takes absolute values, so mirrored scales need no special
// case. angle is in degrees.
struct WorldBox {
    Vec2 center, half;
    float angle;
};

WorldBox At(const BoxCollider2D& box, Vec2 center, float angle, Vec3 s) {
    return {center, {std::fabs(box.size().x * s.x) * 0.5f, std::fabs(box.size().y * s.y) * 0.5f}, angle};
}

WorldBox Place(const BoxCollider2D& box) {
    const GameObject* o = box.gameObject();
    if (!o) return At(box, box.offset(), 0.0f, {1, 1, 1});
    GameObject::Pose pose = o->TransformPose(Vec3(box.offset()));
    return At(box, pose.point.xy(), pose.rotation, pose.scale);
}

// Sums the reach of both turned half axes. Half (1, 0.5) at 90 degrees gives ax (0, 1) and ay
// (-0.5, 0), so the full size is (1, 2).
Bounds2D BoundsOf(const WorldBox& b) {
    if (b.angle == 0) return {b.center, b.half * 2.0f};
    Vec2 ax = Rotate({b.half.x, 0}, b.angle), ay = Rotate({0, b.half.y}, b.angle);
    Vec2 ext{std::fabs(ax.x) + std::fabs(ay.x), std::fabs(ax.y) + std::fabs(ay.y)};
    return {b.center, ext * 2.0f};
}

bool Holds(const WorldBox& b, Vec2 p) {
    // Turning the point back by the box's angle leaves two plain comparisons.
    Vec2 d = Rotate(p - b.center, -b.angle);
    constexpr float eps = 1e-5f;
    return std::fabs(d.x) <= b.half.x + eps && std::fabs(d.y) <= b.half.y + eps;
}

bool AxisAligned(float angle) {
    if (angle == 0) return true; // the usual block, without the division
    // 179.9995 leaves 89.9995, just short of a quarter turn, so both ends of the remainder count
    // as aligned.
    float a = std::fmod(std::fabs(angle), 90.0f);
    return a < 1e-3f || a > 90.0f - 1e-3f;
}
} // namespace

void BoxCollider2D::SetSize(Vec2 s) {
    if (size_ == s) return;
    size_ = s;
    ShapeChanged();
}

void BoxCollider2D::Deserialize(const nlohmann::json& j) {
    Collider2D::Deserialize(j);
    if (const auto* it = FindField(j, "size"); it) {
        std::vector<float> v;
        if (ReadValue(*it, v) && v.size() >= 2)
            size_ = {v[0], v[1]};
        else
            Log::Error("BoxCollider2D size must be a list of two numbers");
    }
}

const b2Shape* BoxCollider2D::BuildShape(physics_detail::ShapeBuffer& buffer, Vec2 center, float angleDeg,
                                         Vec2 scale) const {
    // The minimum applies to the Box2D shape alone; WorldBox keeps a zero size as zero.
    float hx = std::max(std::fabs(size_.x * scale.x) * 0.5f, kMinHalfExtent);
    float hy = std::max(std::fabs(size_.y * scale.y) * 0.5f, kMinHalfExtent);
    buffer.polygon.SetAsBox(hx, hy, physics_detail::ToB2(center), angleDeg * physics_detail::kDegToRad);
    return &buffer.polygon;
}

bool BoxCollider2D::ContainsPoint(Vec2 p) const {
    return Holds(Place(*this), p);
}

bool BoxCollider2D::ContainsPointAt(Vec2 p, Vec2 center, float angleDeg, Vec3 lossyScale) const {
    return Holds(At(*this, center, angleDeg, lossyScale), p);
}

Bounds2D BoxCollider2D::ComputeBounds() const {
    return BoundsOf(Place(*this));
}

bool BoxCollider2D::IsAxisAlignedBox() const {
    const GameObject* o = gameObject();
    return AxisAligned(o ? o->rotation() : 0.0f);
}

bool BoxCollider2D::AxisAlignedBoundsAt(Vec2 center, float angleDeg, Vec3 lossyScale, Bounds2D& out) const {
    if (!AxisAligned(angleDeg)) return false;
    out = BoundsOf(At(*this, center, angleDeg, lossyScale));
    return true;
}

} // namespace engine
