#pragma once
// The headless back end: plays nothing and keeps a record of what was asked for, with each voice
// "playing" for the length of its sound file so the cap and the pause behave as on a device.
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct RecordedPlay {
    int voice = 0;
    VoiceRequest request;
    double at = 0;  // real seconds since the back end opened
};

class NullAudio : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    bool LoadSound(const std::string& name, const std::string& path) override;
    bool LoadMusic(const std::string& name, const std::string& path) override;
    int Play(const VoiceRequest& request) override;
    bool IsPlaying(int voice) const override;
    void Stop(int voice) override;
    void SetVoice(int voice, float volume, float pan) override;
    void PauseGroup(SoundGroup group, bool paused) override;
    void PlayMusic(const std::string& name, float fadeSeconds) override;
    void SetMusicVolume(float volume) override { musicVolume_ = volume; }
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void Update(float unscaledDt) override;

    // A sound known by name only (tests): plays for `seconds`.
    void DefineSound(const std::string& name, double seconds) { lengths_[name] = seconds; }

    const std::vector<RecordedPlay>& plays() const { return plays_; }
    const std::vector<std::string>& musicRequests() const { return musicRequests_; }
    const std::string& music() const { return music_; }
    float masterVolume() const { return masterVolume_; }
    float musicVolume() const { return musicVolume_; }
    bool groupPaused(SoundGroup g) const { return g == SoundGroup::World ? worldPaused_ : interfacePaused_; }
    int playingCount() const { return int(voices_.size()); }

private:
    struct Voice {
        std::string sound;
        SoundGroup group;
        double left;  // seconds still to play; loops never run out
        bool loop;
    };
    std::map<std::string, double> lengths_;
    std::map<int, Voice> voices_;
    std::vector<RecordedPlay> plays_;
    std::vector<std::string> musicRequests_;
    std::string music_;
    double clock_ = 0;
    int nextVoice_ = 1;
    float masterVolume_ = 1, musicVolume_ = 1;
    bool worldPaused_ = false, interfacePaused_ = false;
};

}  // namespace engine
