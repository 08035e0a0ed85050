#pragma once
// The HUD's word on why health drops. A hunger mark sits beside the health bar and throbs each time
// hunger takes a hit point (the first time in a game the tips line says so). Below a third of the
// health a short warning shows, with a finger at the eat control: the eat button when the hand holds
// food, else the first hotbar slot with food; with no food at all the warning says to hunt for some.
// When the hand holds food but the eat button is hidden (the desktop layout), the warning names the
// eat key instead and no finger shows.
//
// Controls found by object name inside the HUD (each may be missing; its cue is then left out):
// hungerMark (Image), lowHealthWarning (Text), eatPointer (Image).
#include <string>
#include <vector>

#include "core/eDamageCause.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class LanguageService;

class HUDHealthCues {
  public:
    static constexpr float kLowHealthFraction = 1.0f / 3.0f;
    static constexpr float kPulseSeconds = 0.6f;
    static constexpr float kPulseScale = 1.45f;
    static constexpr int32_t kHungerTipsTextId = 500;
    static constexpr int32_t kLowHealthEatTextId = 501;    // food in the hand: eat it
    static constexpr int32_t kLowHealthSelectTextId = 502; // food in the hotbar: pick it, then eat
    static constexpr int32_t kLowHealthHuntTextId = 503;   // no food: hunt
    static constexpr int32_t kLowHealthKeyTextId = 509;    // food in the hand, no eat button: the key

    // What the finger points at.
    enum class Pointer { None, EatButton, EatKey, FoodSlot };

    void Bind(engine::Image* hungerMark, engine::Text* warning, engine::Image* pointer, LanguageService* language);
    // A new game: the cues start quiet, at the given health fraction.
    void Reset(float fraction);
    void SetHealth(float fraction);
    // A hit the player took. Answers true when it is the first hunger hit of this game (the HUD then
    // shows the hunger tips line).
    bool OnHurt(eDamageCause cause);
    // What the HUD offers for eating this frame.
    struct EatControls {
        engine::Button* button = nullptr;     // the eat button (shown while the hand holds food)
        bool foodInHand = false;
        std::string key;                       // the eat key's name
        engine::GameObject* foodSlot = nullptr; // the first hotbar slot that holds food, or none
    };
    // Each frame: the pulse, and where the finger points.
    void Update(float dt, const EatControls& eat);

    bool Warning() const { return low_; }
    Pointer PointingAt() const { return pointer_; }
    bool Pulsing() const { return pulse_ > 0; }

  private:
    void ShowWarning(int32_t textId, const std::string& key = {});
    void PlacePointer(engine::GameObject* target, float dt);

    engine::Image* mark_ = nullptr;
    engine::Text* warning_ = nullptr;
    engine::Image* finger_ = nullptr;
    LanguageService* language_ = nullptr;
    bool low_ = false;
    bool hungerSeen_ = false;
    float pulse_ = 0;
    float bob_ = 0;
    int32_t shownTextId_ = 0;
    std::string shownKey_;
    Pointer pointer_ = Pointer::None;
};
