#pragma once
// Frame animation driven by state names and an integer parameter. Each state shows a list of sprite
// frames at a frame rate, looping or once; the sprites go to the SpriteRenderer on the same object
// (an object without one still runs its states, for figures that animate by moving their parts).
//
//   {"type": "Animator", "default": "idle", "speed": 1, "parameter": "State",
//    "states": {"idle": {"frames": ["a_idle_0", "a_idle_1"], "fps": 6, "loop": true},
//               "attack01": {"framePrefix": "a_attack_1_", "frameCount": 3, "fps": 12, "loop": false,
//                            "next": "idle"},
//               "die": {"frames": ["a_die_0", "a_die_1"], "fps": 8, "loop": false}},
//    "intStates": {"0": "idle", "1": "move"}}
//
// A state without frames may give "duration" (seconds) so that a one-shot state still ends.
// Setting the parameter to a value that differs from its current one plays the state mapped to it.
// When a one-shot state ends, onStateEnd is called and then its "next" state, if any, plays;
// otherwise it holds its last frame.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"

namespace engine {

struct AnimatorState {
    std::vector<std::string> frames;
    float fps = 8;
    bool loop = true;
    float duration = 0; // used when there are no frames
    std::string next;   // played after a one-shot state ends
};

class Animator : public Component {
  public:
    BW_COMPONENT(Animator)
    BW_CLONEABLE(Animator)
    Animator() { SetTicks(kUpdate); }
    // Copies the settings and shares the states (until either side changes them); the copy plays
    // nothing yet, holds no parameter values and has no onStateEnd (its owner sets one when it takes
    // the animator over).
    Animator(const Animator& other);

    void Deserialize(const nlohmann::json& j) override;
    void Start() override;
    void Update() override;

    // Plays a state. Playing the state that is already running continues it; a state that ran to its
    // end, or restart = true, starts over. False (with a log line) for an unknown state.
    bool Play(const std::string& state, bool restart = false);
    void SetInteger(const std::string& name, int value);
    int GetInteger(const std::string& name) const;
    const std::string& currentState() const { return current_; }
    // True while the current state runs; false before any state and once a one-shot state has ended.
    bool IsPlaying() const { return playing_; }
    bool IsPlaying(const std::string& state) const { return playing_ && current_ == state; }
    bool HasState(const std::string& state) const { return table_->states.count(state) > 0; }
    int currentFrame() const { return frame_; }
    // Seconds into the current state (times speed).
    float stateTime() const { return time_; }

    const std::map<std::string, AnimatorState>& states() const { return table_->states; }
    const std::map<int, std::string>& intStates() const { return table_->intStates; }
    void AddState(const std::string& name, AnimatorState state) { OwnTable().states[name] = std::move(state); }
    void MapInteger(int value, const std::string& state) { OwnTable().intStates[value] = state; }
    // Advances the current state by `seconds` of animation time (Update does this with the frame time).
    void Advance(float seconds);

    float speed = 1;
    std::string defaultState;
    std::string parameter = "State";
    std::function<void(const std::string& state)> onStateEnd;

  private:
    void ShowFrame(int frame);
    float Length(const AnimatorState& s) const;

    // The states and the parameter's mapping, as the template gives them. Copies of a prototype
    // share them (a creature's animator has dozens of frame names); a change is made on a table of
    // the animator's own.
    struct Table {
        std::map<std::string, AnimatorState> states;
        std::map<int, std::string> intStates;
    };
    Table& OwnTable();
    const AnimatorState* Current() const;

    std::shared_ptr<Table> table_ = std::make_shared<Table>();
    std::map<std::string, int> ints_;
    std::string current_;
    float time_ = 0;
    int frame_ = -1;
    bool playing_ = false;
    std::map<std::string, bool> warned_;
};

} // namespace engine
