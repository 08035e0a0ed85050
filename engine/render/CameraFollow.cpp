/*
 * Moves the camera's object toward the average position of its live targets, once per LateUpdate.
 * The goal is the average plus the offset, clamped so the view stays inside the boundaries, and an
 * exponential step closes part of the gap. MoveTo shares the offset and the clamping but skips the
 * smoothing.
 */
#include "engine/render/CameraFollow.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/util/Json.h"

namespace engine {

BW_REGISTER_COMPONENT(CameraFollow);
BW_REGISTER_COMPONENT(CameraNumericBoundaries);

void CameraNumericBoundaries::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    ReadField(j, "useTopBoundary", useTopBoundary);
    ReadField(j, "useBottomBoundary", useBottomBoundary);
    ReadField(j, "useLeftBoundary", useLeftBoundary);
    ReadField(j, "useRightBoundary", useRightBoundary);
    ReadField(j, "topBoundary", topBoundary);
    ReadField(j, "bottomBoundary", bottomBoundary);
    ReadField(j, "leftBoundary", leftBoundary);
    ReadField(j, "rightBoundary", rightBoundary);
}

void CameraFollow::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    ReadField(j, "smoothTime", smoothTime);
    if (const auto* it = FindField(j, "offset"); it && it->is_array() && it->size() >= 2)
        offset = {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

void CameraFollow::AddTarget(GameObject* target) {
    if (!target) return;
    for (auto& t : targets_)
        if (t.Get() == target) return;
    targets_.emplace_back(target);
}

void CameraFollow::RemoveTarget(GameObject* target) {
    // Also drops references whose object is gone, so the list doesn't collect dead entries.
    std::erase_if(targets_, [&](const Ref<GameObject>& t) { return !t || t.Get() == target; });
}

size_t CameraFollow::targetCount() const {
    size_t n = 0;
    for (auto& t : targets_) n += t ? 1 : 0;
    return n;
}

CameraNumericBoundaries* CameraFollow::numericBoundaries() const {
    return gameObject()->GetComponent<CameraNumericBoundaries>();
}

// The bottom and left checks come last and so win when the view is larger than the bounds. With
// bounds 0 to 10 and a half height of 7, a centre at 5 goes to 3 for the top, then to 7 for the
// bottom. Without a Camera the half extents are 0 and only the centre is kept inside.
Vec2 CameraFollow::Clamp(Vec2 c) const {
    auto* b = numericBoundaries();
    if (!b) return c;
    Camera* cam = gameObject()->GetComponent<Camera>();
    float hh = cam ? cam->HalfHeight() : 0, hw = cam ? cam->HalfWidth() : 0;
    if (b->useTopBoundary && c.y + hh > b->topBoundary) c.y = b->topBoundary - hh;
    if (b->useBottomBoundary && c.y - hh < b->bottomBoundary) c.y = b->bottomBoundary + hh;
    if (b->useRightBoundary && c.x + hw > b->rightBoundary) c.x = b->rightBoundary - hw;
    if (b->useLeftBoundary && c.x - hw < b->leftBoundary) c.x = b->leftBoundary + hw;
    return c;
}

void CameraFollow::Place(Vec2 centre) {
    // The depth is kept; only x and y follow.
    Vec3 p = gameObject()->position();
    gameObject()->SetPosition({centre.x, centre.y, p.z});
}

void CameraFollow::MoveTo(Vec2 position) { Place(Clamp(position + offset)); }

void CameraFollow::LateUpdate() {
    Vec2 sum;
    int n = 0;
    for (auto& t : targets_)
        if (auto* o = t.Get()) {
            sum += o->position().xy();
            ++n;
        }
    // With no live target the camera stays where it is.
    if (n == 0) return;
    Vec2 goal = Clamp(sum / static_cast<float>(n) + offset);
    Vec2 cur = gameObject()->position().xy();
    // Unscaled time keeps the camera moving at its usual pace when game time is slowed or stopped.
    float dt = CurrentTime().unscaledDeltaTime;
    // The exponential makes the result independent of the frame rate: two half steps close the
    // same gap as one whole step. After smoothTime seconds 1 - e^-3, about 95%, is closed.
    float k = smoothTime <= 0 ? 1.0f : 1.0f - std::exp(-dt * 3.0f / smoothTime);
    // The clamp is repeated because the current position may itself lie outside the bounds, which
    // would leave the blended point outside too.
    Place(Clamp(Vec2::Lerp(cur, goal, k)));
}

}  // namespace engine
