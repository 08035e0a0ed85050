#pragma once
// Lays children out in a grid of equal cells, row by row from the top-left corner (or column by
// column with startAxis "vertical").
//
// Template fields (besides padding and childAlignment):
//   "cellSize": [w, h]                                   (100, 100)
//   "spacing": [x, y]                                    (0, 0)
//   "startAxis": "horizontal"|"vertical"                 ("horizontal")
//   "constraint": "flexible"|"fixedColumnCount"|"fixedRowCount"   ("flexible": as many columns as fit)
//   "constraintCount": int                               (2)
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
public:
    BW_COMPONENT(GridLayoutGroup)
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    void Deserialize(const nlohmann::json& j) override;
    void Apply(const UiFrame& self) override;

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    bool startAxisVertical = false;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
};

}  // namespace engine
