/*
 * Turns game happenings into named sounds and keeps the music and ambience in step with a mood.
 * Install loads the bank and the block table into one shared state; until then the table is empty
 * and blocks fall back to stone. Block sounds look up the item's family and append it to a prefix,
 * while the others pass a fixed name to the audio engine. SetMood alone starts and stops the
 * ambience voice held in that state.
 */
#include "core/GameSounds.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/core/Stream.h"
#include "engine/ui/Button.h"
#include "engine/util/Log.h"

namespace GameSounds {

namespace {
struct State {
    std::map<int32_t, std::string> materials;
    std::string fallback = "stone";
    Mood mood = Mood::Quiet;
    int ambience = 0;
    engine::Subscription clicks;
};
State& S() {
    static State s;
    return s;
}

engine::Audio& A() { return engine::Audio::Get(); }

// An unreadable file and bad JSON both come back as null, so callers need only one check on the
// result.
nlohmann::json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("sounds: cannot read {}", file.string());
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value instead of a throw.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) {
        engine::Log::Error("sounds: {} is not valid JSON", file.string());
        return nullptr;
    }
    return j;
}

// A missing "materials" object returns before "default" is read, so the fallback stays "stone"
// even if the file names another.
void LoadMaterials(const nlohmann::json& j) {
    State& s = S();
    if (!j.is_object() || !j.contains("materials") || !j["materials"].is_object()) {
        engine::Log::Error("sounds: the block material table has no \"materials\" object; every block sounds of stone");
        return;
    }
    if (j.contains("default") && j["default"].is_string()) s.fallback = j["default"].get<std::string>();
    for (const auto& [material, ids] : j["materials"].items()) {
        if (!ids.is_array()) continue;
        for (const auto& id : ids) {
            if (!id.is_number_integer()) {
                engine::Log::Error("sounds: block material '{}' lists a non-number {}", material, id.dump());
                continue;
            }
            // emplace keeps the entry already there. The JSON object is walked in sorted key
            // order, not file order, so an id under both "wood" and "stone" stays with "stone".
            auto [it, fresh] = s.materials.emplace(id.get<int32_t>(), material);
            if (!fresh) engine::Log::Error("sounds: item {} is listed under '{}' and '{}'; the first wins", it->first, it->second, material);
        }
    }
}

// The bank needs a sound for each prefix and family pair: a footstep on a "wood" item plays
// "step_wood".
void AtMaterial(const char* prefix, int32_t itemId, engine::Vec2 at) {
    A().PlayAt(std::string(prefix) + MaterialOf(itemId), at);
}
}  // namespace

void Install(const std::string& assetRoot) {
    // A new sound layer: nothing of the last one's mood or voices carries over.
    S().clicks.Dispose();
    // Also empties the material table; entries left from an earlier Install would win over the
    // newly read ones.
    S() = State{};
    std::filesystem::path root(assetRoot);
    A().LoadBank(ReadJson(root / "data" / "SoundBank.json"), assetRoot);
    LoadMaterials(ReadJson(root / "data" / "BlockSounds.json"));
    // Every button of every window clicks; the button publishes it, nothing listens on the bus.
    S().clicks = engine::Button::AnyClick().Subscribe([](engine::Button* const&) { ButtonClick(); });
}

// The reference points into the shared state, so it must not be kept across an Install.
const std::string& MaterialOf(int32_t itemId) {
    auto it = S().materials.find(itemId);
    return it == S().materials.end() ? S().fallback : it->second;
}

void Footstep(int32_t itemUnderFoot, engine::Vec2 at) { AtMaterial("step_", itemUnderFoot, at); }
void Jump(engine::Vec2 at) { A().PlayAt("jump", at); }
void Land(engine::Vec2 at) { A().PlayAt("land", at); }
void BlockBreak(int32_t itemId, engine::Vec2 at) { AtMaterial("break_", itemId, at); }
void BlockPlace(int32_t itemId, engine::Vec2 at) { AtMaterial("place_", itemId, at); }
void Pickup(engine::Vec2 at) { A().PlayAt("pickup", at); }
void Eat(engine::Vec2 at) { A().PlayAt("eat", at); }
void Craft() { A().PlayUi("craft"); }
void Hit(engine::Vec2 at) { A().PlayAt("hit", at); }
void Hurt(engine::Vec2 at) { A().PlayAt("hurt", at); }
void MonsterGrowl(engine::Vec2 at) { A().PlayAt("monster_growl", at); }
void MonsterDeath(engine::Vec2 at) { A().PlayAt("monster_death", at); }
// The caller has to keep the returned voice, since it is the handle for stopping the hiss through
// StopVoice or a HeldVoice.
int TntFuse(engine::Vec2 at) { return A().PlayAt("tnt_fuse", at); }
void TntBlast(engine::Vec2 at) { A().PlayAt("tnt_blast", at); }
void StopVoice(int voice) { A().Stop(voice); }

void HeldVoice::Stop() {
    if (voice_ > 0) A().Stop(voice_);
    // Zeroed so that a second Stop, or the destructor after one, does not stop a voice number no
    // longer held.
    voice_ = 0;
}

bool HeldVoice::playing() const { return A().IsPlaying(voice_); }
void ButtonClick() { A().PlayUi("button_click"); }
void Reward() { A().PlayUi("reward"); }
void LevelWon() { A().PlayUi("level_won"); }
void LevelLost() { A().PlayUi("level_lost"); }
void WheelTick() { A().PlayUi(kWheelTick); }
void WheelWin() { A().PlayUi(kWheelWin); }

const char* MoodName(Mood mood) {
    switch (mood) {
        case Mood::Menu: return "menu";
        case Mood::Day: return "day";
        case Mood::Night: return "night";
        case Mood::Quiet: return "quiet";
    }
    return "?";
}

Mood CurrentMood() { return S().mood; }

void SetMood(Mood mood) {
    State& s = S();
    // Repeating the current mood is cheap, but Day and Night go on when their ambience is no
    // longer playing, which starts it again.
    if (mood == s.mood && (mood == Mood::Menu || mood == Mood::Quiet || A().IsPlaying(s.ambience))) return;
    s.mood = mood;
    A().Stop(s.ambience);
    // Menu and Quiet start no ambience, so the old voice number must not linger.
    s.ambience = 0;
    switch (mood) {
        case Mood::Menu: A().PlayMusic("music_menu"); break;
        case Mood::Day:
            A().PlayMusic("music_play_day", 3.0f);
            s.ambience = A().PlayWorld("ambience_day");
            break;
        case Mood::Night:
            A().PlayMusic("music_play_night", 3.0f);
            s.ambience = A().PlayWorld("ambience_night");
            break;
        case Mood::Quiet: A().PlayMusic("", 0.8f); break;
    }
}

void SetAdShowing(bool showing) { A().SetMuted(showing); }

}  // namespace GameSounds
