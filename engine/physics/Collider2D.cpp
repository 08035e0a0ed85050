/*
 * Holds the settings shared by the 2D colliders and passes every change on to the physics world
 * the collider is registered with. Setters store a value and mark the collider pending; the world
 * rebuilds the fixture when it next flushes. Enabling registers it or marks it pending again,
 * while disabling, destroying and destruction each ask the world to remove it. With no world, the
 * settings are just stored.
 */
#include "engine/physics/Collider2D.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/util/Json.h"

namespace engine {

namespace {
// A missing field leaves `out` as it was. [1] logs an error and also keeps the old value; [1, 2,
// 3] gives (1, 2), since extra numbers are ignored.
void ReadVec2(const nlohmann::json& j, const char* name, Vec2& out) {
    const auto* it = FindField(j, name);
    if (!it) return;
    std::vector<float> v;
    if (!ReadValue(*it, v) || v.size() < 2) {
        Log::Error("collider field {} must be a list of two numbers", name);
        return;
    }
    out = {v[0], v[1]};
}
} // namespace

Collider2D::Collider2D() = default;

// The static mark is not copied either, so a copy starts unmarked.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), isTrigger_(other.isTrigger_), offset_(other.offset_), friction_(other.friction_),
      bounciness_(other.bounciness_), density_(other.density_) {}

Collider2D::~Collider2D() {
    if (world_) world_->RemoveCollider(this);
}

void Collider2D::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    ReadField(j, "isTrigger", isTrigger_);
    ReadVec2(j, "offset", offset_);
    ReadField(j, "friction", friction_);
    ReadField(j, "bounciness", bounciness_);
    ReadField(j, "density", density_);
}

void Collider2D::ShapeChanged() {
    if (world_) world_->MarkPending(this);
}

void Collider2D::SetIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    ShapeChanged();
}

void Collider2D::SetOffset(Vec2 o) {
    if (offset_ == o) return;
    offset_ = o;
    ShapeChanged();
}

void Collider2D::SetFriction(float f) {
    if (friction_ == f) return;
    friction_ = f;
    ShapeChanged();
}

void Collider2D::SetBounciness(float b) {
    if (bounciness_ == b) return;
    bounciness_ = b;
    ShapeChanged();
}

void Collider2D::SetDensity(float d) {
    if (density_ == d) return;
    density_ = d;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // A placed collider answers from body_, which is null on a terrain chunk.
    if (fixture_) return body_;
    // Not placed yet: the body it will join.
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody2D>() : nullptr;
}

Vec2 Collider2D::WorldCenter() const {
    const GameObject* o = gameObject();
    return o ? o->TransformPoint(Vec3(offset_)).xy() : offset_;
}

Bounds2D Collider2D::bounds() const {
    return ComputeBounds();
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    return ContainsPoint(point);
}

void Collider2D::SyncTransform() {
    if (!world_) return;
    // Marking must come before the flush, which handles pending colliders. In a bulk build the
    // flush waits until kBulkBatch of them are pending.
    world_->MarkPending(this);
    // During a world build the shapes are placed a few hundred at a time (while their objects are
    // still fresh in the cache), and all of them before anything queries the world.
    if (!world_->InBulk() || world_->pendingCount() >= PhysicsWorld::kBulkBatch) world_->Flush();
}

void Collider2D::SetStatic(bool on) {
    if (on == static_) return;
    static_ = on;
    if (world_) world_->SweepChanged(this);
}

bool Collider2D::isSimulated() const {
    // SIZE_MAX means no held slot.
    return fixture_ != nullptr || heldSlot_ != SIZE_MAX;
}

void Collider2D::OnEnable() {
    if (world_) {
        world_->MarkPending(this);
    } else if (PhysicsWorld* w = PhysicsWorld::Current()) {
        w->AddCollider(this);
    }
}

void Collider2D::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider2D::OnDestroy() {
    if (world_) world_->RemoveCollider(this);
}

} // namespace engine
