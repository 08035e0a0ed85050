#pragma once
// A dimming cover over its rectangle (usually the whole screen) with holes cut out of it. The holes
// are other elements: their screen rectangles give the place and size, and each is a rectangle or a
// circle (the circle fills the smaller side). Touches inside a hole pass through to whatever lies below;
// touches on the cover elsewhere are caught. The hole elements' own graphics should not catch touches.
//
// Template fields (besides "color" and "raycastTarget"):
//   "holes": [ path | {"path": path, "shape": "auto"|"rect"|"circle"} ]
//        "auto" (the default) makes a hole round when its Image has a sprite and square when not.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class CutoutMask : public Graphic {
public:
    BW_COMPONENT(CutoutMask)
    enum class Shape { Auto, Rect, Circle };
    struct Hole {
        Rect rect;      // screen pixels
        bool circle;
        bool Contains(Vec2 p) const;
    };

    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void Draw(UiDrawContext& ctx, const UiFrame& frame) override;
    bool IsRaycastLocationValid(Vec2 screen, const UiFrame& frame) const override;

    void AddHole(GameObject* obj, Shape shape = Shape::Auto);
    void ClearHoles();
    // The holes where they are now (inactive hole objects cut nothing).
    std::vector<Hole> CurrentHoles() const;

private:
    struct HoleRef {
        std::string path;
        Shape shape = Shape::Auto;
        Ref<GameObject> obj;
    };
    std::vector<HoleRef> holes_;
};

}  // namespace engine
