#pragma once
// 16-bit PCM WAV files: written by the sound tool, read back for durations and checks.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct WavData {
    int sampleRate = 22050;
    int channels = 1;
    std::vector<int16_t> samples;  // interleaved when channels > 1
    double Seconds() const {
        return sampleRate > 0 && channels > 0 ? double(samples.size()) / channels / sampleRate : 0.0;
    }
};

// Encodes a canonical 44-byte-header WAV; the same samples always give the same bytes.
std::vector<uint8_t> EncodeWav(const WavData& wav);
bool WriteWav(const std::string& path, const WavData& wav);
// False with a reason when the file is not a 16-bit PCM WAV.
bool ReadWav(const std::string& path, WavData* out, std::string* why);

}  // namespace engine
