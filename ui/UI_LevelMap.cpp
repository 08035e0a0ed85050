/*
 * Builds a scrolling grid of level cells and keeps it in step with the player's level. Init
 * creates one cell per map, index i in items standing for level i + 1; each opening runs Refresh,
 * which gives the cells their state, fits the scroll height to the rows and scrolls to the current
 * level. A picked cell closes the window and starts its level through StartReplay.
 */
#include "ui/UI_LevelMap.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "data/LanguageService.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "ui/UIScrollArea.h"
#include "ui/UI_LevelMapItem.h"
#include "world/MapService.h"

BW_REGISTER_COMPONENT(UI_LevelMap);

void UI_LevelMap::Deserialize(const nlohmann::json& j) {
    UIGameWindow::Deserialize(j);
    engine::ReadField(j, "itemTemplate", itemTemplate_);
    // Refresh derives columns and rows from these two sizes, so they have to agree with the grid
    // that places the cells.
    engine::uijson::Vec2Field(j, "cellSize", cellSize_);
    engine::uijson::Vec2Field(j, "spacing", spacing_);
}

void UI_LevelMap::Init() {
    UIGameWindow::Init();
    BindButton("backButton", [this] { CloseSelf(); });
    levelScroll = Bind<UIScrollArea>("levelScroll");
    content = levelScroll ? levelScroll->gameObject()->Find("Content") : nullptr;
    BuildCells();
}

void UI_LevelMap::BuildCells() {
    items.clear();
    auto t = engine::CurrentAssets().LoadTemplateNow(itemTemplate_);
    if (!t || !content) {
        engine::Log::Error("UI_LevelMap: the cell template '{}' or the list's Content is missing", itemTemplate_);
        return;
    }
    int count = mapService ? mapService->MapCount() : 0;
    for (int level = 1; level <= count; ++level) {
        engine::GameObject* cell = t->Instantiate(content);
        auto* item = cell ? cell->GetComponent<UI_LevelMapItem>() : nullptr;
        if (!item) {
            engine::Log::Error("UI_LevelMap: the cell template '{}' has no UI_LevelMapItem", itemTemplate_);
            return;
        }
        cell->SetName("Level_" + std::to_string(level));
        items.push_back(item);
    }
}

std::string UI_LevelMap::LevelName(int level) const {
    // Level 1 reads text 700 and level 50 reads text 749.
    return languageService ? languageService->GetLanguage(kLevelNameTextId + level - 1) : std::string();
}

void UI_LevelMap::OnOpen() {
    UIGameWindow::OnOpen();
    Refresh();
}

void UI_LevelMap::Refresh() {
    int current = PlayerLevel();
    int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
        int level = i + 1;
        // Past the last level every layout is a replay and none is current.
        auto state = level < current || current > count ? UI_LevelMapItem::State::Replay
                     : level == current                  ? UI_LevelMapItem::State::Current
                                                         : UI_LevelMapItem::State::Locked;
        // A locked cell is handed the callback too; UI_LevelMapItem::Show does not attach it.
        items[static_cast<size_t>(i)]->Show(level, state, LevelName(level), [this, level] { Pick(level); });
    }
    // The grid takes as many columns as the list is wide; the scroll covers its rows.
    if (levelScroll && count > 0) {
        auto* viewport = engine::RectTransform::Of(*levelScroll->gameObject());
        float width = viewport ? viewport->size().x : cellSize_.x;
        // n columns have n - 1 gaps, so one spacing is added to the width before dividing. With
        // the default sizes a width of 1300 gives 1324 / 324, rounded down to 4; a very narrow
        // list still gets one column.
        int columns = std::max(1, static_cast<int>(std::floor((width + spacing_.x) / (cellSize_.x + spacing_.x))));
        // Rounds up, so a part-filled row counts: 50 cells in 4 columns give 53 / 4 = 13.
        int rows = (count + columns - 1) / columns;
        // The last row has no gap below it: 13 * 260 - 24 = 3356.
        levelScroll->SetContentHeight(static_cast<float>(rows) * (cellSize_.y + spacing_.y) - spacing_.y);
        // The record's level in sight, with the row above it when there is one.
        int row = (std::clamp(current, 1, count) - 1) / columns;
        // In 4 columns level 10 lies in row 2 counted from 0, so the list scrolls to row 1, at
        // 260; rows 0 and 1 both scroll to 0.
        levelScroll->ScrollTo(static_cast<float>(std::max(row - 1, 0)) * (cellSize_.y + spacing_.y));
    }
}

void UI_LevelMap::Pick(int level) {
    CloseSelf();
    StartReplay(level);
}
