/*
 * Places children in equal cells, filling one line after another along the start axis. Apply()
 * settles columns and rows from the constraint, reduces them to the cells in use, asks
 * StartOffset() where that block begins and hands each child to Place().
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(GridLayoutGroup);

void GridLayoutGroup::Deserialize(const nlohmann::json& j) {
    LayoutGroup::Deserialize(j);
    uijson::Vec2Field(j, "cellSize", cellSize);
    uijson::Vec2Field(j, "spacing", spacing);
    std::string s;
    if (uijson::Field(j, "startAxis", s)) startAxisVertical = s == "vertical";
    if (uijson::Field(j, "constraint", s)) {
        if (s == "flexible") constraint = Constraint::Flexible;
        else if (s == "fixedColumnCount") constraint = Constraint::FixedColumnCount;
        else if (s == "fixedRowCount") constraint = Constraint::FixedRowCount;
        else Log::Error("GridLayoutGroup: unknown constraint '{}'", s);
    }
    uijson::Field(j, "constraintCount", constraintCount);
    // Apply() divides by this count, so zero must not get through.
    constraintCount = std::max(1, constraintCount);
}

void GridLayoutGroup::Apply(const UiFrame& self) {
    auto kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    float width = self.local.w, height = self.local.h;
    int cols = 1, rows = 1;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cols = constraintCount;
            // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
            rows = (n + cols - 1) / cols;
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount;
            cols = (n + rows - 1) / rows;
            break;
        case Constraint::Flexible: {
            // A line has one gap fewer than cells, so one spacing is added before dividing: width
            // 320 without padding, cells of 100 and spacing 10 give 330.001 / 110, so 3 columns.
            // The 0.001 keeps rounding error from losing a cell that just fits.
            float w = width - paddingLeft - paddingRight + spacing.x + 0.001f;
            cols = cellSize.x + spacing.x > 0 ? std::max(1, static_cast<int>(std::floor(w / (cellSize.x + spacing.x)))) : 1;
            float h = height - paddingTop - paddingBottom + spacing.y + 0.001f;
            rows = cellSize.y + spacing.y > 0 ? std::max(1, static_cast<int>(std::floor(h / (cellSize.y + spacing.y)))) : 1;
            // The axis filled first keeps its fitted count; the other follows from the number of
            // children and may run past the rectangle.
            if (startAxisVertical) cols = (n + rows - 1) / rows;
            else rows = (n + cols - 1) / cols;
            break;
        }
    }
    int perLine = startAxisVertical ? rows : cols;
    perLine = std::max(1, perLine);
    int countX, countY;
    if (!startAxisVertical) {
        // Alignment measures only cells in use: 2 children with 5 columns count as 2 wide and 1
        // high.
        countX = std::clamp(cols, 1, n);
        countY = std::clamp(rows, 1, (n + perLine - 1) / perLine);
    } else {
        countY = std::clamp(rows, 1, n);
        countX = std::clamp(cols, 1, (n + perLine - 1) / perLine);
    }
    float needX = countX * cellSize.x + (countX - 1) * spacing.x;
    float needY = countY * cellSize.y + (countY - 1) * spacing.y;
    float startX = StartOffset(0, width - paddingLeft - paddingRight, needX);
    float startY = StartOffset(1, height - paddingTop - paddingBottom, needY);
    for (int i = 0; i < n; ++i) {
        // With 3 per line, index 5 lands at x 2, y 1 when rows fill first and at x 1, y 2 when
        // columns do.
        int x = startAxisVertical ? i / perLine : i % perLine;
        int y = startAxisVertical ? i % perLine : i / perLine;
        Place(*kids[static_cast<size_t>(i)], self.local, startX + (cellSize.x + spacing.x) * x,
              startY + (cellSize.y + spacing.y) * y, cellSize);
    }
}

}  // namespace engine
