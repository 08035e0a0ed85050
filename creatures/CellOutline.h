#pragma once
// The outline of the cell under the mouse: bright where a tap would break a block (white) or place
// the selected item (green), dimmed where it would but the cell is out of reach, and not drawn where a
// tap would do nothing. Touch screens have no pointer to follow, so it shows only for the mouse.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

// What a tap at a world point would do (the player's tap rule, asked without acting).
struct TapPreview {
    enum class Action { None, Break, Place };
    Action action = Action::None;
    bool inReach = false;
    engine::Vec2 cell; // the block's or the cell's centre
};

class CellOutline {
  public:
    static constexpr const char* kSprite = "cell_outline";
    static constexpr engine::Color kBreak{1, 1, 1, 0.95f};
    static constexpr engine::Color kPlace{0.55f, 1, 0.55f, 0.95f};
    static constexpr float kOutOfReachAlpha = 0.3f;

    // Shows the outline for `preview` under `parent` (made there the first time); hides it for None.
    void Show(engine::GameObject* parent, const TapPreview& preview);
    void Hide();
    // The outline object (none before the first Show).
    engine::GameObject* Object() const;
    // The colour for a preview (its alpha dimmed out of reach).
    static engine::Color ColorFor(const TapPreview& preview);

  private:
    engine::Ref<engine::SpriteRenderer> sprite_;
};
