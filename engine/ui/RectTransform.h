#pragma once
// Placement of an interface element inside its parent's rectangle.
//
// Template fields (all optional, canvas units):
//   "anchorMin": [x, y], "anchorMax": [x, y]   corners of the anchor box, fractions of the parent (0.5, 0.5)
//   "pivot": [x, y]                            the element's own reference point, fractions of itself (0.5, 0.5)
//   "anchoredPosition": [x, y]                 pivot offset from the anchor reference point (0, 0)
//   "sizeDelta": [w, h]                        size beyond the anchor box; the size when anchors meet (100, 100)
//   "stretch": true                            shorthand for anchors (0,0)-(1,1) with sizeDelta (0,0)
//
// The object's local position mirrors the pivot's place relative to the parent's pivot; moving the
// object through its local position moves the anchored position too. Rotation and scale come from the
// object's transform and turn or scale the element and its children about the pivot.
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class Graphic;
class InputField;
class LayoutGroup;
class RectMask;

// The interface components of one element, found once and kept while its components stay the same.
struct UiParts {
    LayoutGroup* layout = nullptr;
    RectMask* mask = nullptr;
    InputField* field = nullptr;
    std::vector<Graphic*> graphics;
};

class RectTransform : public Component {
public:
    BW_COMPONENT(RectTransform)
    void Deserialize(const nlohmann::json& j) override;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    Vec2 GetAnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(Vec2 p) { anchoredPosition = p; }
    // Pivot position relative to the parent's pivot (what the object's local position shows).
    Vec2 GetLocalPosition() const;
    void SetLocalPosition(Vec2 p);
    // Full-parent anchors with no margin.
    void Stretch();
    // Sets sizeDelta so that the element's size becomes `size` with the current anchors.
    void SetSize(Vec2 size);

    // Own rectangle (origin at the pivot), in canvas units.
    Rect rect() const { return Frame().local; }
    Vec2 size() const {
        Rect r = rect();
        return {r.w, r.h};
    }
    // Where the element is on the screen now, in pixels (bounding box when rotated).
    Rect GetScreenRect() const { return Frame().ScreenBounds(); }
    bool ContainsScreenPoint(Vec2 screen) const { return Frame().ContainsScreenPoint(screen); }
    Vec2 ScreenToLocal(Vec2 screen) const { return Frame().toScreen.Inverse().Apply(screen); }
    Vec2 LocalToScreen(Vec2 local) const { return Frame().toScreen.Apply(local); }
    // The canvas whose tree holds this element, or none.
    Canvas* canvas() const;

    // The size this element has inside a parent rectangle.
    Vec2 SizeIn(const Rect& parentLocal) const {
        return {parentLocal.w * (anchorMax.x - anchorMin.x) + sizeDelta.x, parentLocal.h * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    // Geometry now, computed through the parents.
    UiFrame Frame() const;
    // Geometry given the parent's (used by the tree walks, which go top-down).
    UiFrame ComputeFrame(const UiFrame& parent);
    // Geometry of the space that children of `obj` are placed in.
    static UiFrame FrameOf(const GameObject* obj);
    // The space of the screen itself: one unit a pixel, origin lower-left.
    static UiFrame ScreenFrame();

    // The element's interface components (the tree walks ask for them every frame).
    const UiParts& Parts();
    // The RectTransform of an object, or none (exact type test, cheaper than a cast).
    static RectTransform* Of(const GameObject& obj);

private:
    Vec2 AnchorReference(const Rect& parentLocal) const;
    Vec2 syncedLocal_{};
    bool synced_ = false;
    // What the parts were found from: each component with its type, so a replaced one is noticed.
    std::vector<std::pair<const Component*, const std::type_info*>> partsKey_;
    UiParts parts_;
};

}  // namespace engine
