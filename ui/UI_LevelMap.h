#pragma once
// The map of the fifty level layouts, opened from the main menu's Levels button. The record's current
// level is marked and starts as Play does; the levels below it can be replayed (all of them once the
// record has passed the last one); the rest are locked. A replay never changes the stored level, pays
// no level reward, offers no treasure and runs no tutorial.
//
// Controls found by object name: backButton, levelScroll (with its Content), hintText.
// Template fields: "itemTemplate" (the cell, "UI_LevelMapItem"), "cellSize", "spacing".
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "ui/UIGameWindow.h"

class UIScrollArea;
class UI_LevelMapItem;

class UI_LevelMap : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_LevelMap)
    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;

    std::vector<UI_LevelMapItem*> items;
    UIScrollArea* levelScroll = nullptr;
    engine::GameObject* content = nullptr;

    // The level's name in the player's language: texts 700 onwards, one per layout.
    std::string LevelName(int level) const;
    void Pick(int level);

    static constexpr int kLevelNameTextId = 700;

  private:
    void BuildCells();
    void Refresh();

    std::string itemTemplate_ = "UI_LevelMapItem";
    engine::Vec2 cellSize_{300, 236};
    engine::Vec2 spacing_{24, 24};
};
