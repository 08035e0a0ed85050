/*
 * Arranges children in a line along one axis, chosen by vertical_, and aligns each one separately
 * on the other axis. Apply works in two passes: the first settles the sizes and their total, which
 * StartOffset needs to find where the line begins, and the second walks a running position and
 * places each child.
 */
#include "engine/ui/LinearLayoutGroup.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"

namespace engine {

BW_REGISTER_COMPONENT(HorizontalLayoutGroup);
BW_REGISTER_COMPONENT(VerticalLayoutGroup);

void LinearLayoutGroup::Deserialize(const nlohmann::json& j) {
    LayoutGroup::Deserialize(j);
    uijson::Field(j, "spacing", spacing);
    uijson::Field(j, "childControlWidth", childControlWidth);
    uijson::Field(j, "childControlHeight", childControlHeight);
    uijson::Field(j, "reverseArrangement", reverseArrangement);
}

void LinearLayoutGroup::Apply(const UiFrame& self) {
    auto kids = LayoutChildren();
    // Past this point n is at least 1, which the division by n and the unsigned n - 1 below rely
    // on.
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    size_t n = kids.size();
    float availW = self.local.w - paddingLeft - paddingRight;
    float availH = self.local.h - paddingTop - paddingBottom;
    float along = vertical_ ? availH : availW;
    bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    // Equal share once the gaps are taken out: 320 units, spacing 10 and three children give (320
    // - 20) / 3 = 100 each.
    float shared = (along - spacing * static_cast<float>(n - 1)) / static_cast<float>(n);

    std::vector<Vec2> sizes;
    sizes.reserve(n);
    float total = 0;
    for (RectTransform* rt : kids) {
        // Place makes the anchors meet and stores this size in sizeDelta, so later passes read the
        // same size back and the layout stays stable.
        Vec2 s = rt->SizeIn(self.local);
        if (vertical_) {
            if (controlAlong) s.y = shared;
            if (controlAcross) s.x = availW;
        } else {
            if (controlAlong) s.x = shared;
            if (controlAcross) s.y = availH;
        }
        sizes.push_back(s);
        total += vertical_ ? s.y : s.x;
    }
    total += spacing * static_cast<float>(n - 1);

    // When the layout controls sizes along the line, the total equals the available length, and
    // alignment has no effect on this axis.
    float pos = StartOffset(vertical_ ? 1 : 0, along, total);
    for (size_t i = 0; i < n; ++i) {
        Vec2 s = sizes[i];
        float left, top;
        if (vertical_) {
            top = pos;
            left = StartOffset(0, availW, s.x);
            pos += s.y + spacing;
        } else {
            left = pos;
            top = StartOffset(1, availH, s.y);
            pos += s.x + spacing;
        }
        Place(*kids[i], self.local, left, top, s);
    }
}

}  // namespace engine
