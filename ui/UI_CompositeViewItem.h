#pragma once
// One read-only recipe line of the backpack: the result with its count, "=", and the ingredient
// with its count ("=    x3", the ingredient's icon standing in the blanks).
//
// Children found by name: "resultIcon", "resultCountText", "formulaText", "costIcon".
#include "data/ItemCompositeConfig.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class ItemService;

class UI_CompositeViewItem : public engine::Component {
  public:
    BW_COMPONENT(UI_CompositeViewItem)
    engine::Image* resultIcon = nullptr;
    engine::Text* resultCountText = nullptr;
    engine::Text* formulaText = nullptr;
    engine::Image* costIcon = nullptr;
    ItemService* itemService = nullptr;
    ItemCompositeConfig compositeConfig;

    void Init(const ItemCompositeConfig& config);
    void OnUpdate(const ItemCompositeConfig& config);
};
