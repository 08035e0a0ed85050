#pragma once
// The game controller's reach beyond walking: it settles once a frame, at the frame's start, who the
// pad speaks to, and then
//   - in play, presses the HUD's own actions (jump, attack, eat, sleep, TNT, bag, treasure, pause,
//     the hotbar) through the very functions its buttons call, and only while that button is shown;
//   - in a window, keeps a focus on one of the shown buttons of the frontmost window, moves it with the
//     left stick or the d-pad, presses it with confirm and that window's close or back button with back;
//   - while the tutorial overlay is up, puts a finger on the centre of its main cut-out while confirm is
//     held (a tap, or the held joystick), and taps its second cut-out with the attack button.
// It draws a frame round the focus, the cursor's cell or the cut-out confirm would touch. Buttons come
// from PadBindings::Current(). While the settings window waits for a button to bind, it does nothing.
#include <string>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Input;
class Renderer;
class Selectable;
} // namespace engine
class UIManager;
class UIBase;

class PadControl : public engine::EngineModule {
  public:
    static constexpr float kNavigateTilt = 0.5f;   // stick tilt that moves the focus
    static constexpr float kRepeatDelay = 0.4f;    // seconds a held direction waits before repeating
    static constexpr float kRepeatInterval = 0.15f;
    static constexpr int kGuideFinger = 20;        // finger ids of the tutorial's pad taps (and + 1)

    // Installs the module on the engine (once) and its drawing pass.
    static PadControl& Install(engine::Engine& engine);
    ~PadControl() override;

    void PreUpdate() override;
    void Draw(engine::Renderer& r) const;

    // A focusable button on the screen.
    struct Target {
        engine::Selectable* control = nullptr;
        UIBase* window = nullptr;
        engine::Rect rect; // screen pixels
    };
    // The shown, pressable buttons that a finger at their centre would hit, in drawing order.
    static std::vector<Target> Targets();
    // The target to move to from `from` in direction `dir` (x, y each -1, 0, 1): the nearest one
    // lying that way, straight lines counting more than slanted ones; -1 when none lies that way.
    static int Neighbour(const std::vector<Target>& targets, engine::Vec2 from, engine::Vec2 dir);

    engine::Selectable* focused() const { return focus_.Get(); }
    // Class name of the window holding the focus, "" when none.
    const std::string& focusWindow() const { return focusWindow_; }

  private:
    void Play(const engine::Input& in, UIManager& ui);
    void Menu(const engine::Input& in, UIManager& ui, const std::vector<Target>& mine);
    void Guide(const engine::Input& in, UIBase& overlay);
    // Scrolls the list holding `from` to show its next button that way; false when there is none.
    bool ScrollToward(const Target& from, engine::Vec2 step);
    void LiftGuideFinger();
    engine::Vec2 NavigationDirection(const engine::Input& in);

    engine::Ref<engine::Selectable> focus_;
    std::string focusWindow_;
    engine::Rect focusRect_;
    bool guideFingerDown_ = false;
    engine::Vec2 guideFingerAt_;
    bool guideDownAgain_ = false;
    bool minorFingerDown_ = false;
    engine::Vec2 minorFingerAt_;
    bool guideHoleShown_ = false;
    engine::Rect guideHole_;
    engine::Vec2 lastDirection_;
    float repeatAt_ = 0;
};
