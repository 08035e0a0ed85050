#pragma once
// One cell of the level map: the level's number, name and overview picture, and whether it can be
// replayed, is the record's current level, or is still locked.
//
// Controls found by object name: numberText, nameText, thumbImage, lockIcon, currentMark; the
// cell's own Button and Image.
#include <functional>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class UI_LevelMapItem : public engine::Component {
  public:
    BW_COMPONENT(UI_LevelMapItem)
    enum class State { Replay, Current, Locked };

    void Awake() override;
    void Show(int level, State state, const std::string& name, std::function<void()> onPick);

    int level = 0;
    State state = State::Locked;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Text> numberText;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> thumbImage;
    engine::Ref<engine::GameObject> lockIcon;
    engine::Ref<engine::GameObject> currentMark;

    // The overview picture of a level, as the level overview tool names it.
    static std::string ThumbSprite(int level);
};
