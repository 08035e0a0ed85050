/*
 * Stands in for a device by bookkeeping. Loading keeps only a file's length, Play opens a voice
 * with that many seconds left, and Update counts voices down and removes those that ran out. A
 * voice is playing as long as its entry exists, which is what the cap in Audio counts.
 */
#include "engine/audio/NullAudio.h"

#include "engine/audio/Wav.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine {

const char* SoundGroupName(SoundGroup g) { return g == SoundGroup::World ? "world" : "interface"; }

namespace {
uint64_t LittleEndian(const std::string& s, size_t at, int bytes) {
    uint64_t v = 0;
    // Starts at the highest byte: 44 AC 00 00 reads as 0xAC44, 44100. The uint8_t cast prevents
    // sign extension.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(s[at + size_t(i)]);
    return v;
}

// The length of an Ogg Vorbis file without decoding it: the granule position of its last page is
// the number of samples, the identification header on the first page gives the rate. Negative
// when the file is not one.
double OggVorbisSeconds(const std::string& bytes) {
    if (bytes.size() < 58 || bytes.compare(0, 4, "OggS") != 0) return -1;
    // The page header is 27 bytes plus a segment table whose length is in byte 26; one segment
    // puts the body at 28.
    size_t body = 27 + uint8_t(bytes[26]);
    if (bytes.size() < body + 16 || bytes.compare(body + 1, 6, "vorbis") != 0) return -1;
    uint64_t rate = LittleEndian(bytes, body + 12, 4);
    size_t last = bytes.rfind("OggS");
    if (rate == 0 || last == std::string::npos || last + 14 > bytes.size()) return -1;
    // 441000 samples at 44100 give 10 seconds.
    return double(LittleEndian(bytes, last + 6, 8)) / double(rate);
}
}  // namespace

bool NullAudio::LoadSound(const std::string& name, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The content decides the format, not the extension. An unreadable file leaves bytes empty and
    // falls through to ReadWav.
    if (bytes.compare(0, 4, "OggS") == 0) {
        double seconds = OggVorbisSeconds(bytes);
        if (seconds <= 0) return false;
        lengths_[name] = seconds;
        return true;
    }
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
    // Ids are not reused, so an old one cannot hit a newer voice.
    int id = nextVoice_++;
    voices_[id] = Voice{request.sound, request.group, it->second, request.loop};
    plays_.push_back(RecordedPlay{id, request, clock_});
    return id;
}

bool NullAudio::IsPlaying(int voice) const { return voices_.count(voice) > 0; }

void NullAudio::Stop(int voice) { voices_.erase(voice); }

void NullAudio::SetVoice(int voice, float volume, float pan) {
    // Rewrites the recorded request itself, searching from the newest.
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
    // Recorded even when the track is unknown.
    musicRequests_.push_back(name);
    music_ = lengths_.count(name) ? name : std::string();
}

void NullAudio::Update(float unscaledDt) {
    clock_ += unscaledDt;
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        // A paused voice keeps its remaining time, while clock_ runs on.
        if (!v.loop && !groupPaused(v.group)) v.left -= unscaledDt;
        if (!v.loop && v.left <= 0) it = voices_.erase(it);
        else ++it;
    }
}

}  // namespace engine
