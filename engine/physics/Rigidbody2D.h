#pragma once
// A 2D rigid body. The colliders on its object and on its children (down to the next body) are its
// shape. After each fixed step the object takes its position (and, when rotation is free, its
// rotation) from the body; moving the object's transform teleports the body before the next step.
//
// Template fields (all optional):
//   "bodyType": "Dynamic"       "Dynamic", "Kinematic" or "Static"
//   "mass": 1                   used unless useAutoMass is set
//   "useAutoMass": false        mass from the colliders' densities and areas
//   "gravityScale": 1
//   "linearDrag": 0             linear damping
//   "angularDrag": 0.05
//   "freezeRotation": true      this game's creatures and pickups never tip over
//   "simulated": true           false takes the body and its colliders out of the simulation
//   "collisionDetection": "Discrete"   "Continuous" keeps small fast bodies from passing through
//                                      other moving bodies (terrain is always continuous)
//   "sleepingAllowed": true
//   "velocity": [0, 0]          initial velocity
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D final : public Component {
  public:
    BW_COMPONENT(Rigidbody2D)
    BW_CLONEABLE(Rigidbody2D)
    Rigidbody2D() = default;
    // Copies the settings (and the velocity a template gives); the copy has no Box2D body, is
    // registered with no world and has nothing pending.
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D t);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }

    float mass() const;
    void SetMass(float m);
    bool useAutoMass() const { return useAutoMass_; }
    void SetUseAutoMass(bool on);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    float linearDrag() const { return linearDrag_; }
    void SetLinearDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float d);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool on);
    bool simulated() const { return simulated_; }
    void SetSimulated(bool on);
    CollisionDetectionMode2D collisionDetection() const { return collisionDetection_; }
    void SetCollisionDetection(CollisionDetectionMode2D m);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void SetSleepingAllowed(bool on);

    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void SetAngularVelocity(float degPerSecond);
    // World position and rotation (degrees) of the body.
    Vec2 position() const;
    float rotation() const;

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vec2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    // Moves the body to `p` during the next fixed step, sweeping through what lies between (for
    // kinematic bodies; a dynamic body is carried by a velocity for that one step). A target
    // farther than Box2D lets a body travel in one step (2 units) is jumped to.
    void MovePosition(Vec2 p);

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    void Deserialize(const nlohmann::json& fields) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class PhysicsWorld;
    void ApplySettings(); // pushes every setting to the Box2D body

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    bool useAutoMass_ = false;
    float gravityScale_ = 1;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = true;
    bool simulated_ = true;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    bool sleepingAllowed_ = true;
    Vec2 velocity_{}; // kept while there is no Box2D body
    float angularVelocity_ = 0;
    Vec2 pendingForce_{}, pendingImpulse_{};
    // The forces given the Box2D body since its world's last step (PhysicsWorld::forceEpoch_).
    Vec2 heldForce_{};
    uint64_t forceEpoch_ = 0;

    // Book-keeping of the world this body is registered with.
    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    size_t index_ = SIZE_MAX;
    Vec3 syncedPosition_{}; // object position after the last sync, to notice teleports
    float syncedRotation_ = 0;
    bool hasMoveTarget_ = false;
    Vec2 moveTarget_{};
    Vec2 velocityBeforeMove_{};
    bool massDirty_ = false;
};

} // namespace engine
