#include "engine/audio/NullAudio.h"

#include "engine/audio/Wav.h"

namespace engine {

const char* SoundGroupName(SoundGroup g) { return g == SoundGroup::World ? "world" : "interface"; }

bool NullAudio::LoadSound(const std::string& name, const std::string& path) {
    WavData wav;
    std::string why;
    if (!ReadWav(path, &wav, &why)) return false;
    lengths_[name] = wav.Seconds();
    return true;
}

bool NullAudio::LoadMusic(const std::string& name, const std::string& path) { return LoadSound(name, path); }

int NullAudio::Play(const VoiceRequest& request) {
    auto it = lengths_.find(request.sound);
    if (it == lengths_.end()) return 0;
    int id = nextVoice_++;
    voices_[id] = Voice{request.sound, request.group, it->second, request.loop};
    plays_.push_back(RecordedPlay{id, request, clock_});
    return id;
}

bool NullAudio::IsPlaying(int voice) const { return voices_.count(voice) > 0; }

void NullAudio::Stop(int voice) { voices_.erase(voice); }

void NullAudio::SetVoice(int voice, float volume, float pan) {
    for (auto it = plays_.rbegin(); it != plays_.rend(); ++it)
        if (it->voice == voice) {
            it->request.volume = volume;
            it->request.pan = pan;
            return;
        }
}

void NullAudio::PauseGroup(SoundGroup group, bool paused) {
    (group == SoundGroup::World ? worldPaused_ : interfacePaused_) = paused;
}

void NullAudio::PlayMusic(const std::string& name, float) {
    musicRequests_.push_back(name);
    music_ = lengths_.count(name) ? name : std::string();
}

void NullAudio::Update(float unscaledDt) {
    clock_ += unscaledDt;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.loop && !groupPaused(v.group)) v.left -= unscaledDt;
        if (!v.loop && v.left <= 0) it = voices_.erase(it);
        else ++it;
    }
}

}  // namespace engine
