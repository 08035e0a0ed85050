#pragma once
// Lays children out in one row (HorizontalLayoutGroup) or one column (VerticalLayoutGroup), each
// child keeping its own size unless told otherwise.
//
// Template fields (besides padding and childAlignment):
//   "spacing": number                 gap between children (0)
//   "childControlWidth", "childControlHeight": bool
//        the layout sets the child's size on that axis: across the row it fills the available space,
//        along the row it shares the space equally with the others (false)
//   "reverseArrangement": bool        last child first (false)
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class LinearLayoutGroup : public LayoutGroup {
public:
    void Deserialize(const nlohmann::json& j) override;
    void Apply(const UiFrame& self) override;

    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

protected:
    explicit LinearLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
public:
    BW_COMPONENT(HorizontalLayoutGroup)
    HorizontalLayoutGroup() : LinearLayoutGroup(false) {}
};

class VerticalLayoutGroup : public LinearLayoutGroup {
public:
    BW_COMPONENT(VerticalLayoutGroup)
    VerticalLayoutGroup() : LinearLayoutGroup(true) {}
};

}  // namespace engine
