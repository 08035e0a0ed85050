/*
 * Plays sounds on SDL_mixer channels split into a world and an interface group, and streams one
 * music track. A voice id joins a channel with a generation that changes at each start there, so
 * an id kept after its channel was reused matches nothing, and Stop or SetVoice leaves the newer
 * sound alone. A music request waits in the pending fields until the old track has faded out, so
 * Update has to keep running for a change of track to finish. Open creates the object once a
 * device, real or dummy, is ready.
 */
#include "engine/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/util/Log.h"

namespace engine {

namespace {
constexpr int kWorldTag = 1;
constexpr int kInterfaceTag = 2;
constexpr int kChannels = SdlMixerAudio::kWorldChannels + SdlMixerAudio::kInterfaceChannels;

// On failure the subsystem is closed again, so Open can call this a second time with another
// driver.
bool OpenDevice(std::string* why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *why = SDL_GetError();
        return false;
    }
    // The music loops are Ogg Vorbis.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warn("audio: no Ogg Vorbis support: {}", Mix_GetError());
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// True on a Linux machine with neither sound devices nor a sound server (a container, a build
// server): SDL's probe of ALSA would only fill the terminal with the library's complaints.
bool NothingToPlayOn() {
#if defined(__linux__)
    // Any of these variables may point to a driver or server that leaves no trace in the paths
    // below, so the probe is left to SDL.
    for (const char* v : {"SDL_AUDIODRIVER", "PULSE_SERVER", "PIPEWIRE_REMOTE", "JACK_DEFAULT_SERVER"})
        if (std::getenv(v)) return false;
    // The error_code overloads of exists report failure as false instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return false;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) {
        std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    return true;
#else
    return false;
#endif
}
}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open(std::string* why) {
    if (NothingToPlayOn()) {
        Log::Info("audio: no sound device or sound server here; playing silently");
        // Has to be set before OpenDevice, since SDL picks its driver when the audio subsystem
        // starts; the 1 overwrites an existing value.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    std::string first;
    if (!OpenDevice(&first)) {
        // No sound card (a server, a container): SDL's dummy driver consumes the mix and keeps time.
        Log::Info("audio: no sound device ({}); playing silently", first);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string second;
        if (!OpenDevice(&second)) {
            // Both reasons are reported, because the dummy driver's error alone would hide why the
            // real device failed.
            if (why) *why = first + "; dummy driver: " + second;
            return nullptr;
        }
    }
    std::unique_ptr<SdlMixerAudio> a(new SdlMixerAudio());
    const char* d = SDL_GetCurrentAudioDriver();
    a->driver_ = d ? d : "?";
    Mix_AllocateChannels(kChannels);
    // Both ends are inclusive: world sounds get channels 0 to 23, interface sounds 24 to 31.
    // PauseGroup relies on the same split.
    Mix_GroupChannels(0, kWorldChannels - 1, kWorldTag);
    Mix_GroupChannels(kWorldChannels, kChannels - 1, kInterfaceTag);
    // Generation 0 means nothing was started here yet; Play hands out 1 and up.
    a->generation_.assign(kChannels, 0);
    a->volume_.assign(kChannels, 1.0f);
    a->pan_.assign(kChannels, 0.0f);
    Log::Info("audio: SDL_mixer open on the '{}' driver", a->driver_);
    return a;
}

SdlMixerAudio::~SdlMixerAudio() {
    // Playback stops first, then the chunks and tracks are freed, and the device closes last, so
    // the mixer never reads freed data.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    for (auto& [name, m] : music_) Mix_FreeMusic(m);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerAudio::LoadSound(const std::string& name, const std::string& path) {
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) return false;
    // The old chunk goes only after the new one has loaded, so a failed reload keeps the sound
    // usable.
    if (auto it = chunks_.find(name); it != chunks_.end()) Mix_FreeChunk(it->second);
    chunks_[name] = c;
    return true;
}

bool SdlMixerAudio::LoadMusic(const std::string& name, const std::string& path) {
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) return false;
    if (auto it = music_.find(name); it != music_.end()) Mix_FreeMusic(it->second);
    music_[name] = m;
    return true;
}

int SdlMixerAudio::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    // Voice 773 is 3 * 256 + 5: channel 5, generation 3. The remainder can reach 255, so it is
    // checked against kChannels before it indexes generation_.
    int ch = voice % 256;
    if (ch >= kChannels || generation_[ch] != unsigned(voice / 256)) return -1;
    return ch;
}

void SdlMixerAudio::ApplyChannel(int ch) {
    Mix_Volume(ch, int(std::lround(std::clamp(volume_[ch] * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // Equal-power pan; SDL_mixer takes 0..255 per side.
    float angle = (std::clamp(pan_[ch], -1.0f, 1.0f) + 1.0f) * 0.25f * float(M_PI);
    // Pan 0 is an angle of 45 degrees and gives 180 on both sides; -1 gives 255 and 0, 1 gives 0
    // and 255. The sum of the squares stays about the same, so loudness holds across the sweep.
    Mix_SetPanning(ch, Uint8(std::lround(255 * std::cos(angle))), Uint8(std::lround(255 * std::sin(angle))));
}

int SdlMixerAudio::Play(const VoiceRequest& r) {
    auto it = chunks_.find(r.sound);
    if (it == chunks_.end()) return 0;
    int tag = r.group == SoundGroup::World ? kWorldTag : kInterfaceTag;
    int ch = Mix_GroupAvailable(tag);
    if (ch < 0) {
        // Every channel busy: the oldest sound of the group gives way.
        ch = Mix_GroupOldest(tag);
        // No channel is free and none is playing in the group, so there is nothing to displace.
        if (ch < 0) return 0;
        Mix_HaltChannel(ch);
    }
    volume_[ch] = r.volume;
    pan_[ch] = r.pan;
    // Level and pan are set before the start, so the sound does not begin with those of the
    // channel's previous one.
    ApplyChannel(ch);
    if (Mix_PlayChannel(ch, it->second, r.loop ? -1 : 0) < 0) return 0;
    // Runs from 1 to 0x7ffffe and then back to 1, which keeps generation * 256 + channel positive
    // and within an int. Generation 2 on channel 5 becomes 3 and returns 773.
    generation_[ch] = generation_[ch] % 0x7ffffe + 1;
    return int(generation_[ch]) * 256 + ch;
}

bool SdlMixerAudio::IsPlaying(int voice) const {
    int ch = ChannelOf(voice);
    // Mix_Playing also holds for a paused channel, so paused world sounds still count towards the
    // cap.
    return ch >= 0 && Mix_Playing(ch);
}

void SdlMixerAudio::Stop(int voice) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_HaltChannel(ch);
}

void SdlMixerAudio::SetVoice(int voice, float volume, float pan) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    volume_[ch] = volume;
    pan_[ch] = pan;
    ApplyChannel(ch);
}

void SdlMixerAudio::PauseGroup(SoundGroup group, bool paused) {
    int from = group == SoundGroup::World ? 0 : kWorldChannels;
    int to = group == SoundGroup::World ? kWorldChannels : kChannels;
    for (int ch = from; ch < to; ++ch) paused ? Mix_Pause(ch) : Mix_Resume(ch);
}

void SdlMixerAudio::PlayMusic(const std::string& name, float fadeSeconds) {
    // While a change is pending the name alone does not settle it: going from A to B and back to A
    // during the fade must replace B, and A then starts again after the fade.
    if (name == currentMusic_ && !musicPending_) return;
    pendingMusic_ = name;
    pendingFade_ = fadeSeconds;
    musicPending_ = true;
    // Starting a track while another fades out would block inside SDL_mixer; Update starts it later.
    if (Mix_PlayingMusic() && Mix_FadingMusic() != MIX_FADING_OUT) Mix_FadeOutMusic(int(fadeSeconds * 1000));
    // With nothing playing the track starts right here; otherwise this returns at once and Update
    // tries again.
    StartPendingMusic();
}

void SdlMixerAudio::StartPendingMusic() {
    if (!musicPending_ || Mix_PlayingMusic()) return;
    // Cleared before the lookup, so an empty or unknown name ends in silence and is not retried
    // every frame.
    musicPending_ = false;
    currentMusic_ = pendingMusic_;
    auto it = music_.find(currentMusic_);
    if (it == music_.end()) return;
    // The waiting level takes effect only now that the old track is gone.
    playingMusicVolume_ = musicVolume_;
    ApplyMusicVolume();
    if (Mix_FadeInMusic(it->second, -1, int(pendingFade_ * 1000)) != 0)
        Log::Warn("audio: music '{}' did not start: {}", currentMusic_, Mix_GetError());
}

void SdlMixerAudio::SetMusicVolume(float volume) {
    musicVolume_ = volume;
    if (musicPending_) return;  // the waiting track starts at this level; the fading one keeps its own
    playingMusicVolume_ = volume;
    ApplyMusicVolume();
}

void SdlMixerAudio::ApplyMusicVolume() {
    Mix_VolumeMusic(int(std::lround(std::clamp(playingMusicVolume_ * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void SdlMixerAudio::SetMasterVolume(float volume) {
    master_ = volume;
    // The stored channel levels stay free of the master, so going to 0 and back restores each one.
    // Pan does not depend on it and is left alone.
    for (int ch = 0; ch < kChannels; ++ch) Mix_Volume(ch, int(std::lround(std::clamp(volume_[ch] * master_, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    ApplyMusicVolume();
}

void SdlMixerAudio::Update(float) { StartPendingMusic(); }

}  // namespace engine
