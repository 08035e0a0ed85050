#pragma once
// The collision matrix of the 32 physics layers and the scene queries.
//
// Layers: a collider's layer is its object's layer(). Two colliders can touch when neither layer
// ignores the other; the matrix is symmetric and shared by every physics world (the game sets it
// up once at start-up). Everything collides with everything until told otherwise.
//
// Queries take a layer mask (bit n = layer n). They see every enabled collider whose layer is in
// the mask, triggers included unless `includeTriggers` is false (the game's blast circle and attack
// box look for creatures, blocks and pickups, some of which are triggers). Touching counts as
// overlapping. Colliders made, enabled or changed since the last fixed step are placed before a
// query runs; a static collider that was only moved by its transform is seen at its new place
// once the world has noticed the move (see Collider2D) or after Collider2D::SyncTransform().
//
// The ...All overlap queries answer in the order the broad phase finds the colliders; the single
// forms answer the first of them.
//
// A ray that starts inside a collider reports it first with fraction 0, the ray's origin as point
// and the reversed direction as normal. A ray with no direction (zero vector) reports what lies at
// its origin. With no physics world every query finds nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;
class Collider2D;
class GameObject;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;        // surface normal at the hit, facing the ray
    float distance = 0; // from the origin along the ray
    float fraction = 0; // distance / length of the ray
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
};

class Physics2D {
  public:
    // Held while a world of blocks is built (PhysicsWorld::BeginBulk): the shapes are placed as
    // usual, the bodies around them are woken once at the end instead of by each shape.
    class BulkPlacement {
      public:
        BulkPlacement();
        ~BulkPlacement();
        BulkPlacement(const BulkPlacement&) = delete;
        BulkPlacement& operator=(const BulkPlacement&) = delete;

      private:
        PhysicsWorld* world_;
    };
    static constexpr int kLayerCount = 32;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr int kIgnoreRaycastLayer = 2;
    // What a ray sees when the caller names no mask: every layer but "Ignore Raycast".
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);
    // Rays with no stated length reach this far.
    static constexpr float kMaxRayDistance = 100000.0f;

    // ---- collision matrix ----
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);
    // Every layer collides with every other again.
    static void ResetLayerCollisionMatrix();
    // Bumped on every change; worlds refresh their filters when it moves.
    static uint64_t matrixVersion();

    // Gravity of the current physics world (PhysicsWorld::kDefaultGravity when there is none).
    static Vec2 gravity();
    static void SetGravity(Vec2 g);

    // ---- queries ----
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kMaxRayDistance,
                                uint32_t layerMask = kDefaultRaycastLayers, bool includeTriggers = true);
    // Every collider the ray crosses, nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kMaxRayDistance,
                                                uint32_t layerMask = kDefaultRaycastLayers,
                                                bool includeTriggers = true);

    static Collider2D* OverlapPoint(Vec2 point, uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    static std::vector<Collider2D*> OverlapPointAll(Vec2 point, uint32_t layerMask = kAllLayers,
                                                    bool includeTriggers = true);
    static Collider2D* OverlapCircle(Vec2 center, float radius, uint32_t layerMask = kAllLayers,
                                     bool includeTriggers = true);
    static std::vector<Collider2D*>
    OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask = kAllLayers, bool includeTriggers = true);
    // `size` is the full width and height; `angle` in degrees.
    static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask = kAllLayers,
                                  bool includeTriggers = true);
    static std::vector<Collider2D*> OverlapBoxAll(Vec2 center, Vec2 size, float angle,
                                                  uint32_t layerMask = kAllLayers,
                                                  bool includeTriggers = true);
};

} // namespace engine
