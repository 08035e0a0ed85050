// soundgen: makes every sound and music loop of the game from code and writes them: effects and
// ambience as WAV, music as Ogg Vorbis.
//
//   soundgen [--root DIR] [--stats]
//
// DIR of --root is the repository root (default: the source tree this tool was built from, else "."):
// sounds go to DIR/assets/sound/<name>.wav (music .ogg) and the bank table to DIR/assets/data/SoundBank.json.
// --stats prints, per file, what a listener would check by ear: length, peak and loudness, DC offset,
// brightness (zero crossings), clipped samples, and the jump at the edges or the loop seam.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Render.h"
#include "Sounds.h"
#include "engine/audio/Wav.h"

namespace fs = std::filesystem;

namespace {

double Db(double v) { return v > 0 ? 20 * std::log10(v) : -120; }

void PrintStats(const std::string& name, const engine::WavData& w, bool loop) {
    const auto& s = w.samples;
    double peak = 0, sum = 0, sq = 0;
    int clipped = 0, crossings = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i] / 32768.0;
        peak = std::max(peak, std::abs(v));
        sum += v;
        sq += v * v;
        clipped += std::abs(s[i]) >= 32767 ? 1 : 0;
        if (i && ((s[i - 1] < 0) != (s[i] < 0))) ++crossings;
    }
    double n = double(std::max<size_t>(1, s.size())), secs = w.Seconds();
    double edge = loop ? std::abs(s.back() - s.front()) / 32768.0
                       : std::max(std::abs(s.front()), std::abs(s.back())) / 32768.0;
    // Loudness of the first and last tenth: a loop should not swell at its seam.
    auto rmsOf = [&](size_t from, size_t to) {
        double a = 0;
        for (size_t i = from; i < to; ++i) a += (s[i] / 32768.0) * (s[i] / 32768.0);
        return std::sqrt(a / double(std::max<size_t>(1, to - from)));
    };
    size_t tenth = s.size() / 10;
    std::printf("%-18s %6.2fs peak %6.1f dB rms %6.1f dB dc %+.4f zc/s %6.0f clip %d %s %.4f head/tail rms %5.1f/%5.1f dB\n",
                name.c_str(), secs, Db(peak), Db(std::sqrt(sq / n)), sum / n, crossings / std::max(secs, 1e-9), clipped,
                loop ? "seam" : "edge", edge, Db(rmsOf(0, tenth)), Db(rmsOf(s.size() - tenth, s.size())));
}

}  // namespace

int main(int argc, char** argv) {
#ifdef BW_SOURCE_DIR
    std::string root = BW_SOURCE_DIR;
#else
    std::string root = ".";
#endif
    bool stats = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (a == "--stats") {
            stats = true;
        } else {
            std::fprintf(stderr, "usage: soundgen [--root DIR] [--stats]\n");
            return 2;
        }
    }
    fs::path soundDir = fs::path(root) / "assets" / "sound";
    fs::path bankFile = fs::path(root) / "assets" / "data" / "SoundBank.json";
    std::error_code ec;
    fs::remove_all(soundDir, ec);
    fs::create_directories(soundDir, ec);
    fs::create_directories(bankFile.parent_path(), ec);

    std::vector<SoundRecipe> recipes = AllRecipes();
    std::vector<soundgen::RenderedSound> sounds;
    uintmax_t total = 0;
    for (const auto& r : recipes) {
        soundgen::RenderedSound sound = soundgen::Render(r);
        fs::path file = fs::path(root) / "assets" / sound.file;
        std::ofstream f(file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(sound.bytes.data()), std::streamsize(sound.bytes.size()));
        if (sound.bytes.empty() || !f) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
            return 1;
        }
        total += sound.bytes.size();
        if (stats) PrintStats(r.name, sound.pcm, r.loop);
        sounds.push_back(std::move(sound));
    }
    std::ofstream out(bankFile, std::ios::trunc);
    out << soundgen::BankText(recipes, sounds);
    if (!out) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", bankFile.string().c_str());
        return 1;
    }
    int files = int(sounds.size());
    std::printf("soundgen: %d files, %ju bytes in %s\n", files, total, soundDir.string().c_str());
    return 0;
}
