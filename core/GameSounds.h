#pragma once
// The game's sounds by what happens: the code that acts calls these (a block breaks, the hero lands,
// the wheel ticks), and the mood (menu, day, night) follows the sky. Names are those of the sound
// bank that tools/soundgen writes; the material of a block comes from assets/data/BlockSounds.json.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace GameSounds {

// Sound names the wheel of fortune window uses: a tick each time the pointer passes a slot, and the
// fanfare when it stops on a prize.
inline constexpr const char* kWheelTick = "wheel_tick";
inline constexpr const char* kWheelWin = "wheel_win";

// Reads the sound bank and the block materials from the assets folder and hooks the button clicks.
// Called once at start-up, after the audio device is open.
void Install(const std::string& assetRoot);

// The material sound family of a block item ("stone", "wood", ...); "stone" for unlisted items.
const std::string& MaterialOf(int32_t itemId);

void Footstep(int32_t itemUnderFoot, engine::Vec2 at);
void Jump(engine::Vec2 at);
void Land(engine::Vec2 at);
void BlockBreak(int32_t itemId, engine::Vec2 at);
void BlockPlace(int32_t itemId, engine::Vec2 at);
void Pickup(engine::Vec2 at);
void Eat(engine::Vec2 at);
void Craft();
void Hit(engine::Vec2 at);
void Hurt(engine::Vec2 at);
void MonsterGrowl(engine::Vec2 at);
void MonsterDeath(engine::Vec2 at);
// The fuse hisses until the voice is stopped (by the burst or the block going away).
int TntFuse(engine::Vec2 at);

// A looping sound kept by what makes it (a burning fuse): stopped when it is started anew, stopped,
// or its holder goes away.
class HeldVoice {
public:
    HeldVoice() = default;
    HeldVoice(const HeldVoice&) = delete;
    HeldVoice& operator=(const HeldVoice&) = delete;
    ~HeldVoice() { Stop(); }
    void Hold(int voice) {
        Stop();
        voice_ = voice;
    }
    void Stop();
    bool playing() const;

private:
    int voice_ = 0;
};
void TntBlast(engine::Vec2 at);
void StopVoice(int voice);
void ButtonClick();
void Reward();
void LevelWon();
void LevelLost();
// The wheel of fortune: call WheelTick as the pointer crosses each slot border and WheelWin when it stops.
void WheelTick();
void WheelWin();

// What plays under the game: music and ambience.
enum class Mood { Menu, Day, Night, Quiet };
void SetMood(Mood mood);
Mood CurrentMood();
const char* MoodName(Mood mood);

// An advertisement (rewarded video or interstitial) is on screen: the game is silent meanwhile.
void SetAdShowing(bool showing);

}  // namespace GameSounds
