#pragma once
// The device back end on SDL_mixer: 24 channels for world sounds and 8 for the interface, one music
// stream. Without a sound device it opens SDL's dummy driver and plays silently.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlMixerAudio : public AudioBackend {
public:
    // None (with the reason) when not even the dummy driver opens.
    static std::unique_ptr<SdlMixerAudio> Open(std::string* why);
    ~SdlMixerAudio() override;

    const char* Name() const override { return "sdl_mixer"; }
    const std::string& driver() const { return driver_; }
    bool LoadSound(const std::string& name, const std::string& path) override;
    bool LoadMusic(const std::string& name, const std::string& path) override;
    int Play(const VoiceRequest& request) override;
    bool IsPlaying(int voice) const override;
    void Stop(int voice) override;
    void SetVoice(int voice, float volume, float pan) override;
    void PauseGroup(SoundGroup group, bool paused) override;
    void PlayMusic(const std::string& name, float fadeSeconds) override;
    void SetMusicVolume(float volume) override;
    void SetMasterVolume(float volume) override;
    void Update(float unscaledDt) override;

    static constexpr int kWorldChannels = 24;
    static constexpr int kInterfaceChannels = 8;

private:
    SdlMixerAudio() = default;
    int ChannelOf(int voice) const;
    void ApplyChannel(int channel);
    void StartPendingMusic();
    void ApplyMusicVolume();

    std::string driver_;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::string, Mix_Music*> music_;
    std::vector<unsigned> generation_;  // per channel; a voice id is generation * 256 + channel
    std::vector<float> volume_, pan_;
    float master_ = 1;
    float musicVolume_ = 1;         // the level of the track asked for
    float playingMusicVolume_ = 1;  // the level of the one playing (it may still be fading out)
    std::string currentMusic_, pendingMusic_;
    float pendingFade_ = 0;
    bool musicPending_ = false;
};

}  // namespace engine
