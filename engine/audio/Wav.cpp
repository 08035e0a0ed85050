/*
 * Turns 16-bit samples into WAV bytes and back. EncodeWav builds the whole file in memory through
 * the little-endian Put helpers, and WriteWav saves the result. ReadWav loads a whole file, walks
 * its chunks and fills a WavData through the Get helpers. The format chunk has to come before the
 * data chunk, since ReadWav gives up at data it has no usable format for.
 */
#include "engine/audio/Wav.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
// The top byte is widened to unsigned first: a byte of 128 or more shifted left by 24 does not fit
// a signed int.
uint32_t Get32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
}  // namespace

std::vector<uint8_t> EncodeWav(const WavData& wav) {
    std::vector<uint8_t> b;
    const uint32_t dataBytes = uint32_t(wav.samples.size() * 2);
    b.reserve(44 + dataBytes);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes of the 44-byte header: two
    // samples give 36 + 4 = 40.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, uint16_t(wav.channels));
    Put32(b, uint32_t(wav.sampleRate));
    Put32(b, uint32_t(wav.sampleRate * wav.channels * 2));
    Put16(b, uint16_t(wav.channels * 2));
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (int16_t s : wav.samples) Put16(b, uint16_t(s));
    return b;
}

bool WriteWav(const std::string& path, const WavData& wav) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    auto bytes = EncodeWav(wav);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// On failure out may already hold the file's channels and rate, so its contents count only after
// true. A null why is accepted.
bool ReadWav(const std::string& path, WavData* out, std::string* why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (why) *why = "cannot open the file";
        return false;
    }
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        if (why) *why = "not a RIFF WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = Get32(&b[at + 4]);
        const uint8_t* body = &b[at + 8];
        if (at + 8 + size > b.size()) size = uint32_t(b.size() - at - 8);  // a cut-off file: take what is there
        if (std::memcmp(&b[at], "fmt ", 4) == 0 && size >= 16) {
            if (Get16(body) != 1 || Get16(body + 14) != 16) {
                if (why) *why = "only 16-bit PCM is read";
                return false;
            }
            out->channels = Get16(body + 2);
            out->sampleRate = int(Get32(body + 4));
            haveFormat = out->channels > 0 && out->sampleRate > 0;
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            if (!haveFormat) break;
            // An odd last byte is dropped: 5 bytes give two samples.
            out->samples.resize(size / 2);
            for (size_t i = 0; i < out->samples.size(); ++i) out->samples[i] = int16_t(Get16(body + 2 * i));
            return true;
        }
        // Chunks start on even offsets and the pad byte is not part of size: a 5-byte chunk moves
        // at by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (why) *why = haveFormat ? "no data chunk" : "no usable format chunk";
    return false;
}

}  // namespace engine
