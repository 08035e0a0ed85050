/*
 * Runs named sprite states over time and picks which state plays from an integer parameter.
 * Deserialize fills a table of states and integer mappings that copies may share, and OwnTable
 * separates it before a change. Play chooses a state and shows its first frame; from then on
 * Update feeds scaled frame time to Advance, which works out the frame from the elapsed time and
 * hands it to ShowFrame. A one-shot state that runs out reports through onStateEnd and may then
 * start its successor.
 */
#include "engine/render/Animator.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/EngineAccess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(Animator);

Animator::Animator(const Animator& other)
    : Component(other), speed(other.speed), defaultState(other.defaultState), parameter(other.parameter),
      table_(other.table_) {}

// Copy on write: while other animators hold the same table, this one first clones it, so a change
// here can't show up in them. Writes to the table must go through this method; reads use table_
// directly.
Animator::Table& Animator::OwnTable() {
    if (table_.use_count() > 1) table_ = std::make_shared<Table>(*table_);
    return *table_;
}

const AnimatorState* Animator::Current() const {
    auto it = table_->states.find(current_);
    return it == table_->states.end() ? nullptr : &it->second;
}

void Animator::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    Table& table = OwnTable();
    ReadField(j, "default", defaultState);
    ReadField(j, "speed", speed);
    ReadField(j, "parameter", parameter);
    if (const auto* it = FindField(j, "states"); it) {
        if (!it->is_object()) {
            Log::Error("Animator: \"states\" must be an object of state name to state");
        } else {
            for (auto& [name, sj] : it->items()) {
                AnimatorState s;
                if (!sj.is_object()) {
                    Log::Error("Animator: state '{}' must be an object", name);
                    continue;
                }
                // Listed frames come first and generated ones are appended: prefix "a_" with count
                // 3 adds a_0, a_1 and a_2.
                ReadField(sj, "frames", s.frames);
                std::string prefix;
                int count = 0;
                if (ReadField(sj, "framePrefix", prefix) && ReadField(sj, "frameCount", count))
                    for (int i = 0; i < count; ++i)
                        s.frames.push_back(prefix + std::to_string(i));
                ReadField(sj, "fps", s.fps);
                ReadField(sj, "loop", s.loop);
                ReadField(sj, "duration", s.duration);
                ReadField(sj, "next", s.next);
                // Replaces a state of the same name as a whole; fields of the earlier one are not
                // merged in.
                table.states[name] = std::move(s);
            }
        }
    }
    if (const auto* it = FindField(j, "intStates"); it && it->is_object()) {
        for (auto& [key, v] : it->items()) {
            int value = 0;
            try {
                size_t used = 0;
                value = std::stoi(key, &used);
                // stoi stops at the first character that isn't a digit, so "12ab" would pass as
                // 12. Comparing the used length (2) with the key's length (4) rejects it, and the
                // throw lands in the catch below together with stoi's own errors.
                if (used != key.size()) throw std::invalid_argument(key);
            } catch (...) {
                Log::Error("Animator: intStates key '{}' is not a whole number", key);
                continue;
            }
            if (v.is_string())
                table.intStates[value] = v.get<std::string>();
            else
                Log::Error("Animator: intStates '{}' must name a state", key);
        }
    }
    // These checks wait until both sections are read, because states may refer to one another in
    // any order. They only log; the entries stay, and Play refuses the unknown name later.
    for (auto& [v, name] : table.intStates)
        if (!table.states.count(name)) Log::Error("Animator: intStates {} names unknown state '{}'", v, name);
    for (auto& [name, s] : table.states)
        if (!s.next.empty() && !table.states.count(s.next))
            Log::Error("Animator: state '{}' goes on to unknown state '{}'", name, s.next);
}

void Animator::Start() {
    // A state already chosen by an earlier Play or SetInteger wins over the default.
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

// Seconds for one pass: 3 frames at 12 fps last 0.25. With frames present "duration" is ignored,
// and an fps of 0 or less gives 0.
float Animator::Length(const AnimatorState& s) const {
    if (s.frames.empty()) return s.duration;
    return s.fps > 0 ? static_cast<float>(s.frames.size()) / s.fps : 0;
}

bool Animator::Play(const std::string& state, bool restart) {
    auto it = table_->states.find(state);
    if (it == table_->states.end()) {
        // operator[] inserts false on first sight, so a missing state is logged once per name, not
        // on each call.
        if (!warned_[state]) {
            warned_[state] = true;
            Log::Error("Animator on '{}': no state '{}'",
                       gameObject() ? gameObject()->name() : std::string("?"), state);
        }
        return false;
    }
    if (state == current_ && playing_ && !restart) return true;
    current_ = state;
    time_ = 0;
    // No real frame is -1, so ShowFrame(0) below can't take its early return and the new state's
    // first sprite is set at once.
    frame_ = -1;
    playing_ = true;
    ShowFrame(0);
    return true;
}

void Animator::SetInteger(const std::string& name, int value) {
    auto it = ints_.find(name);
    // The first value given to a parameter counts as a change even when it is 0, although
    // GetInteger already reports 0 for an unset name.
    bool changed = it == ints_.end() || it->second != value;
    ints_[name] = value;
    if (!changed || name != parameter) return;
    const auto& intStates = table_->intStates;
    if (auto m = intStates.find(value); m != intStates.end()) Play(m->second);
}

int Animator::GetInteger(const std::string& name) const {
    auto it = ints_.find(name);
    return it == ints_.end() ? 0 : it->second;
}

void Animator::ShowFrame(int frame) {
    // Skips the component lookup and the sprite change while the frame stays the same, which is
    // the common case between two updates.
    if (frame == frame_) return;
    frame_ = frame;
    const AnimatorState* state = Current();
    if (!state || state->frames.empty() || !gameObject()) return;
    const AnimatorState& s = *state;
    if (auto* sr = gameObject()->GetComponent<SpriteRenderer>())
        sr->SetSprite(
            s.frames[static_cast<size_t>(std::clamp(frame, 0, static_cast<int>(s.frames.size()) - 1))]);
}

void Animator::Update() {
    Advance(CurrentTime().deltaTime * speed);
}

void Animator::Advance(float seconds) {
    const AnimatorState* state = playing_ ? Current() : nullptr;
    if (!state) return;
    const AnimatorState& s = *state;
    // Negative time counts as zero, so a state can't run backwards.
    time_ += std::max(0.0f, seconds);
    int n = static_cast<int>(s.frames.size());
    float length = Length(s);
    if (s.loop) {
        // The frame is taken before the time wraps. With 2 frames at 6 fps and time 0.4,
        // floor(2.4) % 2 shows frame 0, and the time then becomes about 0.067, keeping the
        // remainder so the loop doesn't drift.
        if (n > 0 && s.fps > 0) ShowFrame(static_cast<int>(std::floor(time_ * s.fps)) % n);
        if (length > 0 && time_ >= length) time_ = std::fmod(time_, length);
        return;
    }
    // A one-shot state with neither a usable frame rate nor a duration has no end, so it keeps
    // playing until another state is chosen.
    bool ended = (n > 0 && s.fps > 0) || (n == 0 && s.duration > 0) ? time_ >= length : false;
    if (n > 0 && s.fps > 0) ShowFrame(std::min(n - 1, static_cast<int>(std::floor(time_ * s.fps))));
    if (!ended) return;
    playing_ = false;
    // Both names are copied before the callback runs, since it may play another state or change
    // the table that s refers to.
    std::string ending = current_;
    std::string next = s.next;
    if (onStateEnd) onStateEnd(ending);
    // The callback may have played something else already.
    if (!next.empty() && current_ == ending && !playing_) Play(next);
}

} // namespace engine
