#pragma once
// Orthographic world camera: one unit per block, `orthographicSize` units from the centre to the top
// edge. Converts between screen pixels (origin lower-left) and world units.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Component {
public:
    static Camera* main();

    float orthographicSize = 7.0f;  // 14 blocks visible vertically
    Color backgroundColor{0.45f, 0.7f, 0.95f, 1};

    std::string TypeName() const override { return "Camera"; }
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void OnDestroy() override;

    Vec2 Center() const;
    float HalfHeight() const { return orthographicSize; }
    float HalfWidth() const;
    Rect ViewRect() const;  // world rectangle the camera sees
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec2 world) const;
    float PixelsPerUnit() const;

private:
    static Camera* main_;
};

}  // namespace engine
