#pragma once
// Base of the automatic layouts: each time the interface is laid out (before the pointer is
// processed and before drawing) an enabled layout places its active children. Switching the
// component off (SetEnabled(false)) leaves the children where they last were.
//
// Template fields shared by the layouts:
//   "padding": [left, right, top, bottom]   (0, 0, 0, 0)
//   "childAlignment": "upperLeft"|"upperCenter"|"upperRight"|"middleLeft"|"middleCenter"|
//                     "middleRight"|"lowerLeft"|"lowerCenter"|"lowerRight"   ("upperLeft")
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Component {
public:
    void Deserialize(const nlohmann::json& j) override;

    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    // 0, 0.5 or 1 along each axis: x from the left, y from the top.
    Vec2 alignment{0, 0};

    // Places the children in the given frame of this object.
    virtual void Apply(const UiFrame& self) = 0;
    // Places the children now, from the current geometry (for code that reads them right away).
    void LayoutNow();

protected:
    std::vector<RectTransform*> LayoutChildren() const;
    // Puts a child's rectangle at (left, top) from this object's top-left corner, with a size.
    static void Place(RectTransform& child, const Rect& selfLocal, float left, float top, Vec2 size);
    float StartOffset(int axis, float available, float required) const;
};

}  // namespace engine
