/*
 * Holds what concrete layouts share: reading padding and alignment, collecting the children to
 * arrange, and turning a top-left offset into RectTransform fields. A derived Apply takes its list
 * from LayoutChildren, asks StartOffset where the content begins and hands each child to Place.
 */
#include "engine/ui/LayoutGroup.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"
#include "engine/util/Log.h"

namespace engine {

void LayoutGroup::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    std::vector<float> p;
    // An array of any length other than four leaves the padding as it was.
    if (uijson::Field(j, "padding", p) && p.size() == 4) {
        paddingLeft = p[0];
        paddingRight = p[1];
        paddingTop = p[2];
        paddingBottom = p[3];
    }
    std::string a;
    if (uijson::Field(j, "childAlignment", a)) {
        static const struct {
            const char* name;
            Vec2 v;
        } kNames[] = {{"upperLeft", {0, 0}},     {"upperCenter", {0.5f, 0}},     {"upperRight", {1, 0}},
                      {"middleLeft", {0, 0.5f}}, {"middleCenter", {0.5f, 0.5f}}, {"middleRight", {1, 0.5f}},
                      {"lowerLeft", {0, 1}},     {"lowerCenter", {0.5f, 1}},     {"lowerRight", {1, 1}}};
        bool found = false;
        for (auto& n : kNames)
            if (a == n.name) {
                alignment = n.v;
                found = true;
            }
        if (!found) Log::Error("layout: unknown childAlignment '{}'", a);
    }
}

// Inactive children, those being destroyed and those without a RectTransform take up no slot.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (auto& c : gameObject()->children())
        if (c->activeSelf() && !c->IsDestroying())
            if (auto* rt = RectTransform::Of(*c)) out.push_back(rt);
    return out;
}

void LayoutGroup::Place(RectTransform& child, const Rect& self, float left, float top, Vec2 size) {
    // Y grows upward here while top is measured downward, hence the negation. A 100 by 40 child
    // with a centred pivot at left 10, top 20 gets the anchored position (60, -40).
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // The anchor point is the top-left corner of this object's rectangle.
    child.anchoredPosition = {left + size.x * child.pivot.x, -(top + size.y * (1 - child.pivot.y))};
    (void)self;
}

float LayoutGroup::StartOffset(int axis, float available, float required) const {
    float surplus = available - required;
    // With 300 available, 100 required, alignment 0.5 and padding 10, the start is 10 + 200 * 0.5
    // = 110. A negative surplus moves the start back, so centred content overflows equally on both
    // sides.
    float a = axis == 0 ? alignment.x : alignment.y;
    return (axis == 0 ? paddingLeft : paddingTop) + surplus * a;
}

void LayoutGroup::LayoutNow() {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    Apply(rt->Frame());
}

}  // namespace engine
