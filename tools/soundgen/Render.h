#pragma once
// Turns a recipe into the bytes of its file: 16-bit WAV for effects, Ogg Vorbis for music and the
// long ambience loops (with a stream serial fixed from the name, so the same code writes the same bytes).
#include <cstdint>
#include <string>
#include <vector>

#include "Sounds.h"
#include "engine/audio/Wav.h"

namespace soundgen {

engine::WavData ToWav(const synth::Buffer& b);
// Empty when the encoder refuses.
std::vector<uint8_t> EncodeOgg(const engine::WavData& wav, int serial, float quality);

struct RenderedSound {
    std::string file;            // under assets/, "sound/<name>.wav" or ".ogg"
    engine::WavData pcm;         // what was encoded
    std::vector<uint8_t> bytes;  // the file
};
RenderedSound Render(const SoundRecipe& recipe);
// The text of assets/data/SoundBank.json for the recipes and their files, in the same order.
std::string BankText(const std::vector<SoundRecipe>& recipes, const std::vector<RenderedSound>& sounds);

}  // namespace soundgen
