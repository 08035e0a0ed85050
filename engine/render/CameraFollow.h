#pragma once
// Follows targets with the camera, smoothly, and keeps the view inside numeric boundaries when the
// camera object also carries a CameraNumericBoundaries component.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;

class CameraNumericBoundaries : public Component {
public:
    bool useTopBoundary = false, useBottomBoundary = false, useLeftBoundary = false, useRightBoundary = false;
    float topBoundary = 0, bottomBoundary = 0, leftBoundary = 0, rightBoundary = 0;
    std::string TypeName() const override { return "CameraNumericBoundaries"; }
    void Deserialize(const nlohmann::json& j) override;
};

class CameraFollow : public Component {
public:
    CameraFollow() { SetTicks(kLateUpdate); }
    std::string TypeName() const override { return "CameraFollow"; }
    void Deserialize(const nlohmann::json& j) override;

    float smoothTime = 0.15f;  // seconds to close most of the gap; 0 follows at once
    Vec2 offset{0, 1.5f};

    void AddTarget(GameObject* target);
    void RemoveTarget(GameObject* target);
    void ClearTargets() { targets_.clear(); }
    size_t targetCount() const;
    // Jumps to a position without smoothing.
    void MoveTo(Vec2 position);
    CameraNumericBoundaries* numericBoundaries() const;

    void LateUpdate() override;
    // Clamps a camera centre into the boundaries, given the view's half extents.
    Vec2 Clamp(Vec2 centre) const;

private:
    void Place(Vec2 centre);
    std::vector<Ref<GameObject>> targets_;
};

}  // namespace engine
