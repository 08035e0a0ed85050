#pragma once
// One craft row of the backpack: the craft button showing the result (white and with the number of
// crafts the first stack of the ingredient allows, grey when it cannot be made), and the two unlock
// buttons of a locked recipe: by rewarded video and by gold.
//
// The craft button is the row's own Button. Children found by name: "adsUnlockButton",
// "goldUnlockButton", "goldUnlockText", "resultIcon", "resultCountText".
#include "data/ItemCompositeConfig.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Image;
class Text;
} // namespace engine
class UIManager;
class ItemService;
class UserDataService;
struct UserData;

class UI_CompositeItem : public engine::Component {
  public:
    BW_COMPONENT(UI_CompositeItem)
    engine::Button* clickButton = nullptr;
    engine::Button* adsUnlockButton = nullptr;
    engine::Button* goldUnlockButton = nullptr;
    engine::Text* goldUnlockText = nullptr;
    engine::Image* resultIcon = nullptr;
    engine::Text* resultCountText = nullptr;
    UIManager* uIManager = nullptr;
    ItemService* itemService = nullptr;
    UserDataService* userDataService = nullptr;
    UserData* userData = nullptr;
    ItemCompositeConfig compositeConfig;

    static constexpr engine::Color kUnavailable{0.45f, 0.45f, 0.45f, 1};

    void Init(const ItemCompositeConfig& config);
    void OnUpdate(const ItemCompositeConfig& config);
    void UpdateADSButtonState();

    bool IsUnlocked() const;
    // Unlocked, or a recipe that needs no unlocking.
    bool IsAvailable() const;

    void OnClickComposite();
    void ADSUnlockBlock();
    void UnlockBlock();
    void GoldUnlockBlock();

  private:
    void ApplyUnlock();
};
