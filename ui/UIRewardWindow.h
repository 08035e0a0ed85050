#pragma once
// Base of the windows that hand out items for a rewarded video (level treasure, starting kit, gifts):
// finds the item tables, draws an item's block picture into a view and asks for a video whose answer
// only reaches a window that still exists.
#include <cstdint>
#include <string>

#include "core/CallBack.h"
#include "ui/UIGameWindow.h"

class ConfigService;
class ItemService;
class UI_TurntableItem;

class UIRewardWindow : public UIGameWindow {
  public:
    void Init() override;

    ItemService* itemService = nullptr;
    ConfigService* configService = nullptr;

  protected:
    // The block picture of an item (its row's BlockSpriteIndex); empty, with a log line, when the item
    // or its picture is unknown.
    std::string ItemSprite(int32_t itemID) const;
    // Shows `view` with the item's picture and "x" + count from 2 on.
    void ShowItemView(UI_TurntableItem* view, int32_t itemID, int32_t count) const;
    // A rewarded video; `onWatched` runs only when it paid and this window still exists.
    void RequestVideo(std::function<void()> onWatched) const;
};
