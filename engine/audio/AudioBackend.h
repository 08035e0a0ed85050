#pragma once
// What the audio layer asks of a device: play, steer and stop voices of loaded sounds, pause a group,
// stream one music track. The SDL_mixer back end plays them; the null back end records them.
#include <string>

#include "engine/core/Math.h"

namespace engine {

// World sounds stop with the game clock; interface sounds and music never do.
enum class SoundGroup { World, Interface };
const char* SoundGroupName(SoundGroup g);

struct VoiceRequest {
    std::string sound;
    SoundGroup group = SoundGroup::Interface;
    float volume = 1;  // 0..1, after distance and the sound's own level
    float pan = 0;     // -1 left .. 1 right
    bool loop = false;
    // Where a positioned world sound is and how far from the listener (for the record; the device
    // only hears volume and pan).
    bool positioned = false;
    Vec2 at{};
    float distance = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    // Reads a sound or a music track from a file; false (logged by the caller) when it cannot.
    virtual bool LoadSound(const std::string& name, const std::string& path) = 0;
    virtual bool LoadMusic(const std::string& name, const std::string& path) = 0;
    // A voice id above 0, or 0 when the sound is unknown or no channel is free.
    virtual int Play(const VoiceRequest& request) = 0;
    virtual bool IsPlaying(int voice) const = 0;
    virtual void Stop(int voice) = 0;
    virtual void SetVoice(int voice, float volume, float pan) = 0;
    virtual void PauseGroup(SoundGroup group, bool paused) = 0;
    // Fades the current track out and the named one in (looping); an empty name only fades out.
    virtual void PlayMusic(const std::string& name, float fadeSeconds) = 0;
    virtual void SetMusicVolume(float volume) = 0;
    // 0 silences everything (the game is muted while an advertisement shows).
    virtual void SetMasterVolume(float volume) = 0;
    // Once a frame, with real seconds.
    virtual void Update(float /*unscaledDt*/) {}
};

}  // namespace engine
