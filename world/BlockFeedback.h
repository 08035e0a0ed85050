#pragma once
// The short looks of a block broken or placed by the player. A broken block shows a crack over its
// picture for a moment, then bursts into chips cut to its picture (so in its own colours) that fly up
// and fall; a placed block pops with a ring that grows and fades. Looks only: no collider, no random
// draws (the game's random sequence stays as it is), gone in under a second.
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class SpriteRenderer;
} // namespace engine

class BlockBreakFx : public engine::Component {
  public:
    BW_COMPONENT(BlockBreakFx)
    BlockBreakFx() { SetTicks(kUpdate); }
    static constexpr float kCrackSeconds = 0.12f;
    static constexpr float kLifeSeconds = 0.75f;
    static constexpr int kChips = 8;
    static constexpr float kChipSize = 0.22f;
    static constexpr float kGravity = 22;

    // The effect at `at` under `parent`, its chips cut to `sprite` (the block's picture; a grey crumb
    // when the block has none).
    static BlockBreakFx* Spawn(engine::GameObject* parent, engine::Vec3 at, const std::string& sprite);
    void Update() override;

    float age = 0;
    bool Cracking() const { return age < kCrackSeconds; }
    int ChipCount() const { return static_cast<int>(chips_.size()); }

  private:
    struct Chip {
        engine::SpriteRenderer* sprite = nullptr;
        engine::Vec2 velocity;
        float spin = 0;
    };
    engine::SpriteRenderer* picture_ = nullptr; // the block's picture, under the crack
    engine::SpriteRenderer* crack_ = nullptr;
    std::vector<Chip> chips_;
};

class BlockPlaceFx : public engine::Component {
  public:
    BW_COMPONENT(BlockPlaceFx)
    BlockPlaceFx() { SetTicks(kUpdate); }
    static constexpr float kLifeSeconds = 0.22f;
    static constexpr float kGrowTo = 1.4f;

    static BlockPlaceFx* Spawn(engine::GameObject* parent, engine::Vec3 at);
    void Update() override;

    float age = 0;

  private:
    engine::SpriteRenderer* ring_ = nullptr;
};
