#pragma once
// The game's sound layer: a bank of named sounds read from a table, positioned world sounds (pan and
// fall-off by distance from the listener, usually the hero), a cap on copies of one sound playing at
// once, world sounds that stop with the game clock, a master mute, and one music track.
// Code that acts calls it directly; nothing here listens to anything.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Math.h"

namespace engine {

class Engine;

// Defaults of a sound of the bank.
struct SoundDef {
    std::string name;
    std::string file;                  // under the assets folder
    SoundGroup group = SoundGroup::World;
    float volume = 1.0f;               // the sound's own level
    int maxInstances = 3;              // copies playing at once; more are refused
    float range = 24.0f;               // world units at which a positioned sound has faded out
    bool loop = false;
};

struct SoundStats {
    int played = 0;
    int refusedCap = 0;     // the same sound already played maxInstances times
    int refusedPaused = 0;  // a world sound while the game clock stood
    int refusedFar = 0;     // beyond the sound's range
};

class Audio {
public:
    // Full volume within kNearDistance of the listener; fades (squared) to nothing at the range.
    static constexpr float kNearDistance = 2.0f;
    // Distance to one side at which a sound is fully in that ear.
    static constexpr float kPanDistance = 12.0f;

    // The current layer; before Install (and after Shutdown) a layer on a null back end.
    static Audio& Get();
    static Audio& Install(std::unique_ptr<AudioBackend> backend);
    // Stops everything and closes the device (the program is quitting).
    static void Shutdown();

    explicit Audio(std::unique_ptr<AudioBackend> backend);
    ~Audio();

    // Reads the bank table ({"sounds": [...], "music": [...]}) and loads every file from `root`.
    // Unreadable rows and files are logged and skipped; false when the table itself is unusable.
    bool LoadBank(const nlohmann::json& bank, const std::string& root);
    void Define(const SoundDef& def);  // a sound without a file, for tests on the null back end
    const SoundDef* Find(const std::string& name) const;

    // Interface sounds: centred, never paused by the game clock.
    int PlayUi(const std::string& name);
    // A world sound at a place in the world.
    int PlayAt(const std::string& name, Vec2 position);
    // A world sound heard everywhere alike (ambience); it still stops with the game clock.
    int PlayWorld(const std::string& name);
    void Stop(int voice);
    bool IsPlaying(int voice) const;

    void SetListener(Vec2 position);
    Vec2 listener() const { return listener_; }
    // Volume and pan of a sound at `position` for the current listener (volume 0: out of range).
    void Place(const SoundDef& def, Vec2 position, float* volume, float* pan) const;

    // The game clock stopped (time scale 0) or runs again.
    void SetWorldPaused(bool paused);
    bool worldPaused() const { return worldPaused_; }
    // Everything silent while true (an advertisement is showing); the clock of the sounds runs on.
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // The player's levels, 0..1: master over everything, music over the tracks' own levels, effects
    // over every sound of the bank (applied to sounds started from then on; loops keep their level).
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetEffectsVolume(float volume);
    float masterVolume() const { return master_; }
    float musicVolume() const { return musicLevel_; }
    float effectsVolume() const { return effects_; }

    // Fades to the named track (its own level from the bank); an empty name fades to silence.
    void PlayMusic(const std::string& name, float fadeSeconds = 1.5f);
    const std::string& music() const { return music_; }

    // Once a frame: follows the game clock and steps the back end.
    void Update(float unscaledDt, float timeScale);
    // Adds the per-frame update to an engine's loop.
    static void InstallModule(Engine& engine);

    AudioBackend& backend() { return *backend_; }
    const std::map<std::string, SoundStats>& stats() const { return stats_; }
    nlohmann::json Snapshot() const;

private:
    int Start(const SoundDef& def, VoiceRequest request);
    std::unique_ptr<AudioBackend> backend_;
    std::map<std::string, SoundDef> sounds_;
    std::map<std::string, std::vector<int>> voices_;  // live voices per sound, for the cap
    std::map<std::string, SoundStats> stats_;
    std::map<std::string, float> musicTracks_;  // name and level
    std::vector<std::string> missing_;  // rows or files that could not be loaded
    Vec2 listener_{};
    bool worldPaused_ = false;
    bool muted_ = false;
    float master_ = 1, musicLevel_ = 1, effects_ = 1;
    std::string music_;
    void ApplyMusicLevel();
};

}  // namespace engine
