/*
 * Keeps a rigid body's settings in plain fields and mirrors them onto a Box2D body while one
 * exists. Setters store the value first and then pass it to the body, so a component without a
 * body can still be configured, loaded or copied. Getters for motion and pose prefer the live body
 * and fall back on the stored value or the object's transform. Enabling registers the component
 * with the current world; disabling or destroying it takes it out again. Code that finds body_ set
 * uses world_ unchecked, so the two must be kept consistent.
 */
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsDetail.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/util/Json.h"

namespace engine {

BW_REGISTER_COMPONENT(Rigidbody2D);

using physics_detail::FromB2;
using physics_detail::ToB2;

namespace {
// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold for non-ASCII bytes.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
} // namespace

// Takes settings and the stored velocity only. body_ and world_ are left out of the list, so the
// copy does not share the original's Box2D body and has to be registered itself.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), bodyType_(other.bodyType_), mass_(other.mass_), useAutoMass_(other.useAutoMass_),
      gravityScale_(other.gravityScale_), linearDrag_(other.linearDrag_), angularDrag_(other.angularDrag_),
      freezeRotation_(other.freezeRotation_), simulated_(other.simulated_),
      collisionDetection_(other.collisionDetection_), sleepingAllowed_(other.sleepingAllowed_),
      velocity_(other.velocity_) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->RemoveBody(this);
}

// Writes fields only; nothing here reaches an existing body. Names match in any letter case, and
// an unknown name is logged and leaves the earlier value standing.
void Rigidbody2D::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    std::string text;
    if (ReadField(j, "bodyType", text)) {
        std::string t = Lower(text);
        if (t == "dynamic")
            bodyType_ = RigidbodyType2D::Dynamic;
        else if (t == "kinematic")
            bodyType_ = RigidbodyType2D::Kinematic;
        else if (t == "static")
            bodyType_ = RigidbodyType2D::Static;
        else
            Log::Error("Rigidbody2D: unknown bodyType {}", text);
    }
    if (ReadField(j, "collisionDetection", text)) {
        std::string t = Lower(text);
        if (t == "discrete")
            collisionDetection_ = CollisionDetectionMode2D::Discrete;
        else if (t == "continuous")
            collisionDetection_ = CollisionDetectionMode2D::Continuous;
        else
            Log::Error("Rigidbody2D: unknown collisionDetection {}", text);
    }
    ReadField(j, "mass", mass_);
    ReadField(j, "useAutoMass", useAutoMass_);
    ReadField(j, "gravityScale", gravityScale_);
    ReadField(j, "linearDrag", linearDrag_);
    ReadField(j, "angularDrag", angularDrag_);
    ReadField(j, "freezeRotation", freezeRotation_);
    ReadField(j, "simulated", simulated_);
    ReadField(j, "sleepingAllowed", sleepingAllowed_);
    if (const auto* it = FindField(j, "velocity"); it) {
        std::vector<float> v;
        // Elements past the second are ignored: [3, 4, 5] gives (3, 4). A shorter list is logged
        // and velocity_ stays as it was.
        if (ReadValue(*it, v) && v.size() >= 2)
            velocity_ = {v[0], v[1]};
        else
            Log::Error("Rigidbody2D velocity must be a list of two numbers");
    }
}

static b2BodyType BodyTypeOf(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

// Pushes the stored settings in one go, but neither mass nor velocity. Changing the type or fixed
// rotation makes Box2D recompute mass from the shapes, so a custom mass has to be applied after
// this.
void Rigidbody2D::ApplySettings() {
    if (!body_) return;
    body_->SetType(BodyTypeOf(bodyType_));
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDrag_);
    body_->SetAngularDamping(angularDrag_);
    body_->SetFixedRotation(freezeRotation_);
    body_->SetBullet(collisionDetection_ == CollisionDetectionMode2D::Continuous);
    body_->SetSleepingAllowed(sleepingAllowed_);
    body_->SetEnabled(simulated_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D t) {
    if (bodyType_ == t) return;
    bodyType_ = t;
    if (!body_) return;
    // Box2D recomputes the mass and destroys the body's contacts here, so ApplyMass and
    // DrainIfIdle have to come afterwards.
    body_->SetType(BodyTypeOf(t));
    heldForce_ = {}; // Box2D drops them
    world_->ApplyMass(this);
    world_->DrainIfIdle();
}

// Box2D reports zero mass for static and kinematic bodies, so those return the stored mass_
// instead.
float Rigidbody2D::mass() const {
    if (body_ && body_->GetType() == b2_dynamicBody) return body_->GetMass();
    return mass_;
}

void Rigidbody2D::SetMass(float m) {
    mass_ = m;
    if (body_) world_->ApplyMass(this);
}

void Rigidbody2D::SetUseAutoMass(bool on) {
    useAutoMass_ = on;
    if (body_) world_->ApplyMass(this);
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // A sleeping body is not integrated: without this, one resting in mid-air at scale 0 would
        // stay there after the scale became 1.
        body_->SetAwake(true);
    }
}

void Rigidbody2D::SetLinearDrag(float d) {
    linearDrag_ = d;
    if (body_) body_->SetLinearDamping(d);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = d;
    if (body_) body_->SetAngularDamping(d);
}

void Rigidbody2D::SetFreezeRotation(bool on) {
    freezeRotation_ = on;
    if (!body_) return;
    body_->SetFixedRotation(on);
    // SetFixedRotation resets the mass data from the shapes, which would lose a mass set by hand.
    world_->ApplyMass(this);
}

void Rigidbody2D::SetSimulated(bool on) {
    if (simulated_ == on) return;
    simulated_ = on;
    if (!body_) return;
    // Disabling a Box2D body destroys its contacts, hence the drain after it.
    body_->SetEnabled(on);
    world_->DrainIfIdle();
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D m) {
    collisionDetection_ = m;
    if (body_) body_->SetBullet(m == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSleepingAllowed(bool on) {
    sleepingAllowed_ = on;
    if (body_) body_->SetSleepingAllowed(on);
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(physics_detail::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    // Degrees per second outside, radians inside: 180 here is about 3.14 in Box2D.
    return body_ ? body_->GetAngularVelocity() * physics_detail::kRadToDeg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degPerSecond) {
    angularVelocity_ = degPerSecond;
    if (body_) body_->SetAngularVelocity(degPerSecond * physics_detail::kDegToRad);
}

Vec2 Rigidbody2D::position() const {
    // The body's position can differ from the object's until the world next syncs the two.
    if (body_) return FromB2(body_->GetPosition());
    return gameObject() ? gameObject()->position().xy() : Vec2{};
}

float Rigidbody2D::rotation() const {
    if (body_) return body_->GetAngle() * physics_detail::kRadToDeg;
    return gameObject() ? gameObject()->rotation() : 0.0f;
}

// Without a body, forces and impulses add up in separate pending sums.
void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    if (!body_) {
        (mode == ForceMode2D::Force ? pendingForce_ : pendingImpulse_) += force;
        return;
    }
    if (mode == ForceMode2D::Force) {
        body_->ApplyForceToCenter(physics_detail::ToB2(force), true);
        // Each Box2D step clears applied forces, so a sum from an older epoch is dropped before
        // adding. Forces of (10, 0) and (5, 0) in one epoch hold (15, 0); after a step, (2, 0)
        // holds (2, 0), not (17, 0). Impulses change velocity at once and need no such sum.
        if (forceEpoch_ != world_->forceEpoch_) {
            forceEpoch_ = world_->forceEpoch_;
            heldForce_ = {};
        }
        heldForce_ += force;
    } else
        body_->ApplyLinearImpulseToCenter(physics_detail::ToB2(force), true);
}

// Only records the target; the body does not move in this call, and a later call replaces a target
// not yet used.
void Rigidbody2D::MovePosition(Vec2 p) {
    hasMoveTarget_ = true;
    moveTarget_ = p;
}

bool Rigidbody2D::IsAwake() const {
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->SetAwake(true);
}

void Rigidbody2D::Sleep() {
    heldForce_ = {}; // Box2D drops them
    // Putting a body to sleep also zeroes its velocities in Box2D.
    if (body_) body_->SetAwake(false);
}

void Rigidbody2D::OnEnable() {
    // With no current world the component stays unregistered, and setters go on storing values.
    if (!world_)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddBody(this);
}

void Rigidbody2D::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

// Disabling, destruction and the destructor can follow one another, so each checks world_ before
// removing the body.
void Rigidbody2D::OnDestroy() {
    if (world_) world_->RemoveBody(this);
}

} // namespace engine
