#pragma once
// What a collision reaction learns about a contact. Normals point from the other collider towards
// the object receiving the reaction: a body resting on the ground sees (0, 1).
#include <array>
#include <span>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vec2 point;           // world position of the contact
    Vec2 normal;          // unit, from the other collider towards this one
    float separation = 0; // negative while the shapes overlap
};

struct Collision2D {
    Collider2D* collider = nullptr;      // the other object's collider
    Collider2D* ownCollider = nullptr;   // the collider of the object receiving the reaction
    Rigidbody2D* rigidbody = nullptr;    // body carrying `collider`; null for static terrain
    Rigidbody2D* ownRigidbody = nullptr; // body carrying `ownCollider`
    GameObject* gameObject = nullptr;    // owner of `collider`
    Vec2 relativeVelocity;               // velocity of the other body minus our own
    std::array<ContactPoint2D, 2> points{};
    int contactCount = 0; // 0 on exit and while the solver ignores the contact

    std::span<const ContactPoint2D> contacts() const {
        return {points.data(), static_cast<size_t>(contactCount)};
    }
};

} // namespace engine
