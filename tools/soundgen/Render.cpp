/*
 * Runs a recipe's synthesis function, turns the floating-point result into 16-bit mono samples and
 * packs them as a WAV or Ogg Vorbis file in memory. Render drives this for one sound, going
 * through ToWav and then one of the two encoders, with the stream serial derived from the name.
 * BankText then describes the finished files as JSON, pairing recipes and results by position, so
 * both lists must keep the same order. Nothing here writes to disk.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>
#include <vorbis/vorbisenc.h>

namespace soundgen {

namespace {
// Quality of the music streams (0..1 in libvorbis' scale): a soft synth at 22 kHz needs little.
constexpr float kMusicQuality = 0.4f;
// Compared with a strict "greater than", and only for loops that are not music: the 24-second
// ambience beds become Ogg, while the fuse loop of about one second stays WAV.
constexpr double kLongLoopSeconds = 4.0;

// The product wraps modulo 2^32, which unsigned arithmetic allows. Masking off the top bit keeps
// the result non-negative once it is an int.
int SerialOf(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a: a stable number per track
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return int(h & 0x7fffffff);
}

// The page only points into memory owned by the ogg stream, so its bytes are copied out before the
// next call on that stream can reuse it.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}
}  // namespace

// Clamping comes before scaling, so a sample of 1.3 saturates at 32767 instead of overflowing 16
// bits. The scale is symmetric: -1.0 gives -32767, and 0.5 gives 16383.5, rounded to 16384.
engine::WavData ToWav(const synth::Buffer& b) {
    engine::WavData w;
    w.sampleRate = synth::kRate;
    w.channels = 1;
    w.samples.resize(b.size());
    for (size_t i = 0; i < b.size(); ++i) w.samples[i] = int16_t(std::lround(std::clamp(b[i], -1.0, 1.0) * 32767.0));
    return w;
}

std::vector<uint8_t> EncodeOgg(const engine::WavData& wav, int serial, float quality) {
    std::vector<uint8_t> out;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, wav.channels, wav.sampleRate, quality) != 0) {
        vorbis_info_clear(&vi);
        return out;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "blockwalker soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    // The headers stand on pages of their own, as decoders expect.
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    // Moves each block that is ready through analysis, rate control and paging. It runs after
    // every write, since one write may complete no block or several.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) Append(out, page);
            }
        }
    };
    const int channels = std::max(1, wav.channels);
    // Samples are interleaved, so a frame is one sample per channel. The division drops an
    // incomplete last frame.
    const size_t frames = wav.samples.size() / size_t(channels);
    constexpr size_t kChunk = 1024;
    for (size_t at = 0; at < frames; at += kChunk) {
        size_t n = std::min(kChunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, int(n));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = float(wav.samples[(at + i) * size_t(channels) + size_t(c)]) / 32768.0f;
        vorbis_analysis_wrote(&vd, int(n));
        drain();
    }
    // Writing zero samples tells libvorbis that the input is over. The drain after it collects the
    // remaining blocks, and the flush emits a last page that is only partly filled.
    vorbis_analysis_wrote(&vd, 0);  // the end of the stream
    drain();
    while (ogg_stream_flush(&os, &page)) Append(out, page);

    // Torn down in reverse order of set-up: the block and the stream state refer to vi, so vi is
    // cleared last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

RenderedSound Render(const SoundRecipe& recipe) {
    RenderedSound r;
    r.pcm = ToWav(recipe.make(recipe.name));
    // Music and the long ambience loops are compressed; short effects stay plain PCM.
    if (recipe.music || (recipe.loop && r.pcm.Seconds() > kLongLoopSeconds)) {
        r.file = "sound/" + recipe.name + ".ogg";
        r.bytes = EncodeOgg(r.pcm, SerialOf(recipe.name), kMusicQuality);
    } else {
        r.file = "sound/" + recipe.name + ".wav";
        r.bytes = engine::EncodeWav(r.pcm);
    }
    return r;
}

std::string BankText(const std::vector<SoundRecipe>& recipes, const std::vector<RenderedSound>& sounds) {
    nlohmann::ordered_json bank;
    bank["sounds"] = nlohmann::ordered_json::array();
    bank["music"] = nlohmann::ordered_json::array();
    // Stops at the shorter list, so a recipe without a rendered sound gets no entry.
    for (size_t i = 0; i < recipes.size() && i < sounds.size(); ++i) {
        const SoundRecipe& r = recipes[i];
        // Two decimals keep the text tidy: 0.3499999 is written as 0.35.
        double volume = std::round(r.volume * 100) / 100;
        if (r.music) {
            bank["music"].push_back({{"name", r.name}, {"file", sounds[i].file}, {"volume", volume}});
        } else {
            bank["sounds"].push_back({{"name", r.name}, {"file", sounds[i].file}, {"group", r.group},
                                      {"volume", volume}, {"maxInstances", r.maxInstances},
                                      {"range", r.range}, {"loop", r.loop}});
        }
    }
    return bank.dump(2) + "\n";
}

}  // namespace soundgen
