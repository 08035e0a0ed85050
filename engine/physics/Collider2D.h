#pragma once
// Base of the 2D colliders. A collider's physics layer is its object's layer().
//
// Where its fixture lives: under an object with a Rigidbody2D (on itself or a parent) the collider
// is part of that body. Otherwise it is static terrain and shares one static body with the other
// static colliders of its 16-column chunk, so the step does not grow with the number of blocks.
// A static collider follows its transform: a move, rotation, scale or layer change during its first
// steps after being enabled is picked up at the next fixed step (a pooled block taken and then put
// in its cell); later changes are found by a background sweep within a few steps. Call
// SyncTransform() after moving one to have it placed at once (a query in the same frame sees it).
// One marked static (SetStatic(true): a block in its cell) leaves the background sweep, which in a
// wide world would otherwise visit tens of thousands of standing blocks: it is still watched for its
// first steps after each placement, and whoever moves it later calls SyncTransform(). Disabling it
// clears the mark.
// Changing isTrigger, the shape or the material rebuilds the fixture: touching contacts end (exit)
// and start again in their new kind at the next step.
//
// Template fields (all optional):
//   "isTrigger": false       walked through; reports trigger reactions instead of collisions
//   "offset": [0, 0]         shape centre in the object's space
//   "friction": 0.4
//   "bounciness": 0          restitution
//   "density": 1             used for the body's mass when its useAutoMass is set
//   "enabled": true
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Fixture;
class b2Shape;

namespace engine {

class GameObject;
class PhysicsWorld;
class Rigidbody2D;

struct Bounds2D {
    Vec2 center;
    Vec2 size;
    Vec2 extents() const { return size * 0.5f; }
    Vec2 min() const { return center - extents(); }
    Vec2 max() const { return center + extents(); }
    bool Contains(Vec2 p) const {
        Vec2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
};

namespace physics_detail {
struct ShapeBuffer;
}

class Collider2D : public Component {
  public:
    Collider2D();
    // Copies the settings only; the copy is registered with no world and has no fixture.
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 o);
    float friction() const { return friction_; }
    void SetFriction(float f);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);
    float density() const { return density_; }
    void SetDensity(float d);

    // The body this collider is part of; null for static terrain.
    Rigidbody2D* attachedRigidbody() const;
    // World-space axis-aligned box around the shape, from the transform (valid while disabled too).
    Bounds2D bounds() const;
    // True when the world point lies inside the shape (edges included).
    bool OverlapPoint(Vec2 point) const;
    // Places the fixture at the transform's current state now instead of at the next step (during
    // a world build, PhysicsWorld::BeginBulk, with the build's other shapes before the next query).
    void SyncTransform();
    // Marks the collider as standing still (see above); no effect under a rigid body.
    void SetStatic(bool on);
    bool isStatic() const { return static_; }
    // True while the collider is placed (enabled, its body enabled): it has its Box2D fixture, or
    // during a world build is a terrain shape whose fixture comes with the build's other terrain.
    bool isSimulated() const;

    void Deserialize(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- shape, implemented by each collider kind ----
    // World-space centre of the shape.
    Vec2 WorldCenter() const;
    // Builds the Box2D shape with its centre at `center` (in the target frame), turned by `angleDeg`,
    // stretched by the absolute `scale`.
    virtual const b2Shape* BuildShape(physics_detail::ShapeBuffer& buffer, Vec2 center, float angleDeg,
                                      Vec2 scale) const = 0;
    // Is the world point inside? (the shape placed by the object's transform)
    virtual bool ContainsPoint(Vec2 worldPoint) const = 0;
    virtual Bounds2D ComputeBounds() const = 0;
    // True for a box whose sides run along the world axes (used to smooth terrain seams).
    virtual bool IsAxisAlignedBox() const { return false; }
    // The same two for the shape placed at a pose already worked out (its world centre, its object's
    // world rotation and lossy scale): true, with `out` as ComputeBounds() gives it, when the shape
    // is a box along the world axes there.
    virtual bool AxisAlignedBoundsAt(Vec2 /*center*/, float /*angleDeg*/, Vec3 /*lossyScale*/,
                                     Bounds2D& /*out*/) const {
        return false;
    }
    // ContainsPoint() for the shape placed at such a pose; a shape that cannot use it reads its
    // object's transform.
    virtual bool ContainsPointAt(Vec2 worldPoint, Vec2 /*center*/, float /*angleDeg*/, Vec3 /*lossyScale*/) const {
        return ContainsPoint(worldPoint);
    }

  protected:
    // Rebuilds the fixture with the new shape at the next placement.
    void ShapeChanged();

  private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vec2 offset_{};
    float friction_ = 0.4f;
    float bounciness_ = 0;
    float density_ = 1;
    // Book-keeping of the world this collider is registered with.
    struct Placement { // the transform the fixture was built from
        Vec3 localPosition, localScale, parentPosition, parentScale;
        float localRotation = 0, parentRotation = 0;
        const GameObject* parent = nullptr;
    };
    PhysicsWorld* world_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    Rigidbody2D* body_ = nullptr; // body holding the fixture; null when on a chunk
    int chunk_ = 0;
    uint32_t serial_ = 0;
    size_t index_ = SIZE_MAX; // slots in the world's lists
    size_t pendingSlot_ = SIZE_MAX;
    size_t watchSlot_ = SIZE_MAX;
    size_t sweepSlot_ = SIZE_MAX;
    bool static_ = false; // out of the background sweep
    bool pending_ = false; // (re)build the fixture at the next flush
    bool edgeRegistered_ = false;
    bool watched_ = false;
    bool dormant_ = false;         // buried terrain: its fixture is on its chunk's disabled body
    size_t heldSlot_ = SIZE_MAX;   // in the world's held shapes: its fixture is made when they are released
    long long watchUntil_ = 0;
    int layer_ = -1;
    Rect edgeRect_{};
    Placement placed_{};
};

} // namespace engine
