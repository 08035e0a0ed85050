/*
 * Synthesizes the game's sounds from oscillators, filtered noise and envelopes, and lists them as
 * recipes. AllRecipes ties each name to its playback settings and to a function that takes that
 * name and returns the samples. Those functions build layers with small helpers such as Grain,
 * Chime and Chord, add them with Mix at an offset, and end with Finish. Where randomness is used,
 * it comes from a generator seeded by the name, so the order and number of draws are part of the
 * sound. Loops are rendered longer than they play, and the surplus is worked into the seam.
 */
#include "Sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

using namespace synth;

namespace {

// The seed depends on the name alone, so renaming a sound changes its noise even if its recipe
// stays the same.
uint64_t Seed(const std::string& name) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a: every sound its own fixed noise
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Settings that Grain and Shards turn into sound. A zero in tone or shards leaves that layer out,
// and a zero in low silences the thump.
struct Material {
    double body;     // centre of the noise band, Hz
    double q;        // resonance of the band
    double decay;    // seconds of each grain
    double tone;     // a pitched knock under the noise (0: none)
    int shards;      // ringing partials (glass, metal); 0: none
    double shardHz;  // lowest partial
    double low;      // share of a low thump
};

// The rows follow the field order of Material. Break, Place and Step look names up with at(),
// which throws for an unknown one, so each name in Materials() needs a row here.
const std::map<std::string, Material>& MaterialTable() {
    static const std::map<std::string, Material> m = {
        {"grass", {900, 0.9, 0.045, 0, 0, 0, 0.25}},
        {"dirt", {520, 0.8, 0.05, 0, 0, 0, 0.45}},
        {"sand", {2400, 0.7, 0.035, 0, 0, 0, 0.1}},
        {"stone", {1300, 1.6, 0.03, 180, 0, 0, 0.55}},
        {"wood", {650, 3.0, 0.05, 240, 0, 0, 0.5}},
        {"leaves", {2600, 0.6, 0.04, 0, 0, 0, 0.05}},
        {"glass", {4200, 2.0, 0.02, 0, 5, 1900, 0.1}},
        {"metal", {1800, 4.0, 0.03, 0, 4, 620, 0.3}},
        {"cloth", {700, 0.6, 0.06, 0, 0, 0, 0.2}},
    };
    return m;
}

// Takes what follows the first underscore: "step_stone" gives "stone". Without an underscore, find
// returns npos, npos + 1 wraps to 0, and the whole name comes back.
std::string MaterialOf(const std::string& name) { return name.substr(name.find('_') + 1); }

// One grain of an impact: a burst of band-passed noise, a knock and a thump.
Buffer Grain(Rng& rng, const Material& m, double gain, double brightness, double length) {
    // The buffer has the length asked for, whatever the material's decay. One noise value is drawn
    // per sample, so changing a grain's length also shifts the random values of the grains after
    // it.
    Buffer b(size_t(Samples(length)), 0.0);
    Svf f;
    Osc knock, thump;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Time(int(i));
        double n = rng.Noise();
        // Brightness moves the noise band and the knock together, but not the thump. The band is
        // read after Step has advanced the filter.
        f.Step(n, m.body * brightness, m.q);
        double v = f.band() * AD(t, 0.0015, m.decay);
        // The knock starts 1.6 times too high and settles within a few hundredths of a second: for
        // stone at brightness 1, from 288 Hz down to 180 Hz.
        if (m.tone > 0) v += 0.6 * knock.Sine(m.tone * brightness * (1 + 0.6 * std::exp(-t / 0.01))) * AD(t, 0.001, m.decay * 1.4);
        // The thump falls from 160 Hz towards 70 Hz and has passed about 103 Hz after 20 ms.
        v += m.low * thump.Sine(70 + 90 * std::exp(-t / 0.02)) * AD(t, 0.002, 0.04);
        b[i] = v * gain;
    }
    return b;
}

// Ringing partials of glass or metal: inharmonic, each with its own decay.
Buffer Shards(Rng& rng, const Material& m, double length) {
    Buffer b(size_t(Samples(length)), 0.0);
    // One ratio per partial, so a material may have at most six shards. Glass uses five and metal
    // four.
    const double ratios[6] = {1.0, 2.32, 3.17, 4.53, 5.91, 7.3};
    for (int k = 0; k < m.shards; ++k) {
        double hz = m.shardHz * ratios[k] * (1 + 0.04 * rng.Noise());
        // The partials start scattered over the first 60 ms. Higher ones die sooner: the decay is
        // 0.33 s for the first and 0.13 s for the fifth.
        double start = rng.Uniform() * 0.06, decay = 0.08 + 0.25 / (k + 1);
        Osc o;
        for (size_t i = 0; i < b.size(); ++i) {
            double t = Time(int(i)) - start;
            // The oscillator is not advanced before its start time, so each partial enters at the
            // beginning of its wave and not with a jump.
            if (t < 0) continue;
            b[i] += o.Sine(hz) * AD(t, 0.001, decay) * 0.35 / (1 + 0.3 * k);
        }
    }
    return b;
}

Buffer Break(const std::string& name) {
    // A reference into the shared table; recipes that alter a material work on a copy.
    const Material& m = MaterialTable().at(MaterialOf(name));
    Rng rng(Seed(name));
    Buffer out;
    // A crack, then debris settling: grains that thin out and darken.
    int grains = 7;
    for (int g = 0; g < grains; ++g) {
        // The exponent above 1 widens the gaps as the debris settles. Before the random part,
        // grain 1 falls at about 0.04 s, grain 2 at 0.075 s, grain 5 at 0.22 s and grain 6 at 0.28
        // s.
        double at = g == 0 ? 0 : 0.02 + 0.32 * std::pow(double(g) / grains, 1.4) + 0.015 * rng.Uniform();
        // The first grain is the crack at full gain. The rest drop from 0.44 for grain 1 to about
        // 0.14 for grain 6.
        double gain = g == 0 ? 1.0 : 0.55 * std::pow(0.8, g);
        Mix(out, Grain(rng, m, gain, 1.0 - 0.05 * g + 0.1 * rng.Noise(), m.decay * 5), Samples(at));
    }
    if (m.shards) Mix(out, Shards(rng, m, 0.45), 0, 0.9);
    // Every material gets the same half second. Long grains are cut here: a late cloth grain lasts
    // 0.3 s and would run past the end.
    out.resize(size_t(Samples(0.5)), 0.0);
    Finish(out, 0.85);
    return out;
}

Buffer Place(const std::string& name) {
    const Material& m = MaterialTable().at(MaterialOf(name));
    Rng rng(Seed(name));
    Buffer out = Grain(rng, m, 1.0, 0.8, 0.16);
    // A softer, duller second contact 30 ms after the first, as if the block settles.
    Mix(out, Grain(rng, m, 0.25, 0.6, 0.12), Samples(0.03));
    Material low = m;
    // Raises only light materials: leaves go from 0.05 to 0.5, while stone keeps its 0.55.
    low.low = std::max(0.5, m.low);  // a placed block lands with weight
    Mix(out, Grain(rng, low, 0.5, 0.5, 0.16), 0);
    if (m.shards) Mix(out, Shards(rng, m, 0.35), 0, 0.4);
    out.resize(size_t(Samples(m.shards ? 0.35 : 0.2)), 0.0);
    Finish(out, 0.8);
    return out;
}

Buffer Step(const std::string& name) {
    const Material& m = MaterialTable().at(MaterialOf(name));
    Rng rng(Seed(name));
    Material soft = m;
    // A footstep knocks lower than a placed block: stone drops from 180 to 126 Hz, before Grain
    // applies its own brightness.
    soft.tone *= 0.7;
    soft.shards = 0;
    // Heel, then toe, quietly.
    Buffer out = Grain(rng, soft, 1.0, 0.7, 0.09);
    Mix(out, Grain(rng, soft, 0.5, 0.85, 0.07), Samples(0.045));
    out.resize(size_t(Samples(0.13)), 0.0);
    Finish(out, 0.6);
    return out;
}

// Helpers for the one-off effects.
Buffer Render(double seconds, const std::function<double(double t)>& f) {
    // Calls f once per sample, in order from t = 0. The callers rely on this, because their
    // lambdas keep oscillator phase, filter memory and random draws between calls.
    Buffer b(size_t(Samples(seconds)));
    for (size_t i = 0; i < b.size(); ++i) b[i] = f(Time(int(i)));
    return b;
}

Buffer Jump(const std::string& name) {
    Rng rng(Seed(name));
    Osc o;
    Svf air;
    Buffer b = Render(0.22, [&](double t) {
        // The pitch rises quickly and then levels off: 220 Hz at the start, about 460 Hz after 60
        // ms, close to 600 Hz at the end.
        double hz = 220 + 380 * (1 - std::exp(-t / 0.06));
        // The air band climbs from 1500 to 4500 Hz over the sound. The 0.22 is the length given to
        // Render, so the two must change together.
        air.Step(rng.Noise(), 1500 + 3000 * t / 0.22, 0.7);
        return 0.7 * o.Triangle(hz) * AD(t, 0.01, 0.06) + 0.25 * air.band() * AD(t, 0.02, 0.08);
    });
    Finish(b, 0.7);
    return b;
}

Buffer Land(const std::string& name) {
    Rng rng(Seed(name));
    Osc o;
    Svf f;
    Buffer b = Render(0.25, [&](double t) {
        // Step itself returns the low-passed signal, used here as a dull thud. The band() and
        // high() outputs used elsewhere belong to the latest Step.
        double lp = f.Step(rng.Noise(), 400, 0.8);
        return 0.8 * o.Sine(50 + 90 * std::exp(-t / 0.03)) * AD(t, 0.002, 0.06) + 0.6 * lp * AD(t, 0.001, 0.05);
    });
    Finish(b, 0.75);
    return b;
}

// A short pitched blip: triangle with a touch of its octave.
Buffer Blip(double hz, double length, double decay) {
    Osc a, b;
    return Render(length, [&](double t) { return (a.Triangle(hz) + 0.3 * b.Sine(hz * 2)) * AD(t, 0.003, decay); });
}

Buffer Pickup(const std::string&) {
    Buffer out;
    Mix(out, Blip(NoteHz(88), 0.1, 0.04), 0, 0.8);     // E6
    // The second note, a fifth higher, enters while the first is still sounding, so the two join
    // without a gap.
    Mix(out, Blip(NoteHz(95), 0.3, 0.06), Samples(0.055));  // B6
    Finish(out, 0.6);
    return out;
}

Buffer Eat(const std::string& name) {
    Rng rng(Seed(name));
    Buffer out;
    for (int k = 0; k < 3; ++k) {
        Svf f;
        // Each of the three bites gets its own filter and its own centre between 1600 and 2300 Hz,
        // so they don't sound like one sample repeated.
        double centre = 1600 + 700 * rng.Uniform();
        Buffer crunch = Render(0.09, [&](double t) {
            // Crackle: noise gated by a fast random on-off pattern.
            double gate = rng.Uniform() < 0.35 ? 1.0 : 0.2;
            f.Step(rng.Noise() * gate, centre, 1.2);
            return f.band() * AD(t, 0.004, 0.03);
        });
        Mix(out, crunch, Samples(0.13 * k), 1.0 - 0.2 * k);
    }
    out.resize(size_t(Samples(0.42)), 0.0);
    Finish(out, 0.65);
    return out;
}

// A bell of two sine operators (carrier and modulator); `ratio` sets how metallic.
Buffer Chime(double hz, double length, double decay, double ratio = 3.5, double index = 1.2) {
    Buffer b(size_t(Samples(length)));
    // Phases of the carrier and the modulator, counted in cycles and not in radians. Dropping
    // whole cycles below leaves the sines unchanged and keeps the values small and precise.
    double pc = 0, pm = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        double t = Time(int(i));
        double e = AD(t, 0.002, decay);
        // The envelope scales the modulation as well as the loudness, so the strike is bright and
        // the ring fades towards a plain sine.
        b[i] = std::sin(2 * kPi * pc + index * e * std::sin(2 * kPi * pm)) * e;
        pc += hz / kRate;
        pm += hz * ratio / kRate;
        pc -= std::floor(pc);
        pm -= std::floor(pm);
    }
    return b;
}

Buffer Craft(const std::string& name) {
    Rng rng(Seed(name));
    const Material& wood = MaterialTable().at("wood");
    Buffer out = Grain(rng, wood, 1.0, 1.0, 0.12);
    // Two wooden knocks 110 ms apart, the second a little brighter, then two faint bells a fifth
    // apart that overlap.
    Mix(out, Grain(rng, wood, 0.8, 1.15, 0.12), Samples(0.11));
    Mix(out, Chime(NoteHz(84), 0.8, 0.18, 2.0, 0.6), Samples(0.2), 0.35);
    Mix(out, Chime(NoteHz(91), 0.8, 0.2, 2.0, 0.6), Samples(0.26), 0.3);
    Finish(out, 0.7);
    return out;
}

Buffer Hit(const std::string& name) {
    Rng rng(Seed(name));
    Svf swish;
    Osc punch;
    Buffer b = Render(0.2, [&](double t) {
        // The swish falls from 4800 Hz towards 800 Hz under a punch that drops from 210 Hz towards
        // 90 Hz.
        swish.Step(rng.Noise(), 800 + 4000 * std::exp(-t / 0.05), 1.4);
        return 0.6 * swish.band() * AD(t, 0.008, 0.04) + 0.8 * punch.Sine(90 + 120 * std::exp(-t / 0.015)) * AD(t, 0.001, 0.05);
    });
    Finish(b, 0.8);
    return b;
}

Buffer Hurt(const std::string& name) {
    Rng rng(Seed(name));
    Osc voice, vib;
    Svf f;
    Buffer b = Render(0.45, [&](double t) {
        // The voice slides from 330 to 180 Hz in 0.3 s. The min holds it there; without it the
        // pitch would reach 105 Hz by the end.
        double hz = (330 - 150 * std::min(t, 0.3) / 0.3) * (1 + 0.03 * vib.Sine(28));
        double v = voice.Soft(hz, 2.5) + 0.15 * rng.Noise();
        return f.Step(v, 1800, 0.9) * AD(t, 0.01, 0.1);
    });
    Finish(b, 0.7);
    return b;
}

Buffer Growl(const std::string& name) {
    Rng rng(Seed(name));
    Osc a, b2, wob;
    Svf f;
    OnePole rough;
    Buffer b = Render(0.9, [&](double t) {
        double hz = 72 + 10 * std::sin(2 * kPi * 1.3 * t) + 6 * rough.Step(rng.Noise(), 8);
        // The second saw sits just off a pure fifth (1.51 instead of 1.5), so the two beat against
        // each other and sound rough.
        double v = a.Saw(hz) + 0.6 * b2.Saw(hz * 1.51) + 0.3 * rng.Noise();
        double trem = 0.7 + 0.3 * wob.Sine(11);
        // The filter opens from 500 to 800 Hz in the middle and closes again. The 0.9 is the
        // buffer's length, which the envelope's 0.6 and 0.3 also add up to.
        return f.Step(v, 500 + 300 * std::sin(kPi * t / 0.9), 1.5) * trem * AHR(t, 0.08, 0.6, 0.3);
    });
    Finish(b, 0.75);
    return b;
}

Buffer MonsterDeath(const std::string& name) {
    Rng rng(Seed(name));
    Osc a, b2;
    Svf f;
    Buffer b = Render(1.4, [&](double t) {
        double hz = 130 * std::exp(-t / 0.5) + 35;
        double v = a.Saw(hz) + 0.5 * b2.Saw(hz * 0.5) + 0.25 * rng.Noise();
        return f.Step(v, 900 * std::exp(-t / 0.6) + 150, 1.3) * AD(t, 0.02, 0.35);
    });
    // The body hits the ground at 0.55 s. The changed name gives this landing its own seed, so its
    // noise differs from the plain "land" sound.
    Mix(b, Land(name + "_fall"), Samples(0.55), 0.6);
    Finish(b, 0.8);
    return b;
}

Buffer Fuse(const std::string& name) {
    Rng rng(Seed(name));
    Svf hiss;
    OnePole flicker;
    const double length = 1.0;
    // The extra 0.1 s is the overlap that CrossfadeLoop blends at the seam, so it must match the
    // fade length passed there.
    Buffer b = Render(length + 0.1, [&](double t) {
        hiss.Step(rng.Noise(), 5200, 0.8);
        // The chance is per sample: at about 22 kHz, 0.004 gives somewhat under ninety crackles a
        // second.
        double crackle = rng.Uniform() < 0.004 ? 3.0 * rng.Noise() : 0;
        double level = 0.6 + 0.4 * flicker.Step(rng.Uniform(), 20) + 0 * t;
        return hiss.high() * 0.5 * level + crackle;
    });
    b = CrossfadeLoop(b, Samples(length), Samples(0.1));
    // Loops pass false to Finish, while the one-shot sounds leave that argument at its default.
    Finish(b, 0.55, false);
    return b;
}

Buffer Blast(const std::string& name) {
    Rng rng(Seed(name));
    Svf body, crack;
    Osc sub;
    OnePole rumble;
    Buffer b = Render(2.4, [&](double t) {
        double n = rng.Noise();
        double lo = body.Step(n, 3500 * std::exp(-t / 0.12) + 120, 0.7);
        crack.Step(n, 2500, 0.6);
        double v = 1.0 * lo * AD(t, 0.002, 0.45) + 0.5 * crack.high() * AD(t, 0.001, 0.03) +
                   0.9 * sub.Sine(38 + 60 * std::exp(-t / 0.05)) * AD(t, 0.003, 0.3) +
                   0.5 * rumble.Step(rng.Noise(), 60) * 6 * AD(t, 0.05, 0.6);
        // The layers can add up to more than 1. The tanh bends peaks smoothly into the range -1 to
        // 1 and thickens the sound: an input of 1 comes out as about 0.92.
        return std::tanh(1.6 * v);
    });
    Finish(b, 0.95);
    return b;
}

// Ambience beds: filtered noise moving slowly, with creatures on top; loops of 24 seconds.
Buffer Ambience(const std::string& name, bool night) {
    Rng rng(Seed(name));
    const double length = 24.0;
    // Half a second more than the loop, used up by the crossfade at the end.
    const int n = Samples(length + 0.5);
    Buffer b(size_t(n), 0.0);
    Svf wind;
    for (int i = 0; i < n; ++i) {
        double t = Time(i);
        // Gusts repeat with the loop so the seam does not swell.
        double gust = 0.55 + 0.25 * std::sin(2 * kPi * t / length) + 0.2 * std::sin(2 * kPi * 3 * t / length + 1.3);
        // The gust stays between 0.1 and 1, so the cutoff stays within 275 to 410 Hz at night and
        // 455 to 770 Hz by day. It drives the loudness too, so stronger wind is also brighter.
        double cutoff = (night ? 260 : 420) + (night ? 150 : 350) * gust;
        b[size_t(i)] = wind.Step(rng.Noise(), cutoff, 0.7) * gust * (night ? 0.7 : 0.55);
    }
    if (!night) {
        // Birds: a few short two-note chirps, rising and falling.
        // Spread unevenly over the loop (some places left quiet), so no pattern stands out.
        for (int k = 0; k < 18; ++k) {
            // One slot every 1.28 s with a random shift. The latest bird starts before 22.7 s and
            // ends by about 23 s, clear of the loop's seam.
            double at = 0.4 + k * 1.28 + 0.5 * rng.Uniform();
            // Leaves about a quarter of the slots silent.
            if (rng.Uniform() < 0.25) continue;
            double base = 2600 + 900 * rng.Uniform();
            Osc o;
            // The cast rounds down, giving two, three or four notes.
            int notes = 2 + int(rng.Uniform() * 3);
            for (int j = 0; j < notes; ++j) {
                // Even notes glide up by a quarter of the base pitch, odd ones glide down by as
                // much.
                double up = (j % 2) ? -1 : 1;
                Buffer chirp = Render(0.07, [&](double t) {
                    return o.Sine(base * (1 + up * 0.25 * t / 0.07)) * std::sin(kPi * t / 0.07);
                });
                Mix(b, chirp, Samples(at + j * 0.09), 0.12);
            }
        }
    } else {
        // Crickets: bursts of a high tone pulsed thirty times a second, two insects out of step.
        for (int c = 0; c < 2; ++c) {
            double hz = c ? 4650 : 4200, period = c ? 0.85 : 0.62;
            Osc o;
            for (int i = 0; i < n; ++i) {
                double t = Time(i) + c * 0.31;
                // Each insect sings for the first 0.22 s of its period. The unequal periods and
                // the 0.31 s shift keep the two from locking together.
                double inBurst = std::fmod(t, period) < 0.22 ? 1.0 : 0.0;
                // Cutting off the negative half leaves a silence between pulses, and the cube
                // narrows each pulse to a sharper chirp.
                double pulse = std::pow(std::max(0.0, std::sin(2 * kPi * 30 * t)), 3);
                b[size_t(i)] += 0.05 * o.Sine(hz) * pulse * inBurst * (c ? 0.7 : 1.0);
            }
        }
        // An owl now and then, far away.
        for (double at : {2.2, 2.65, 15.1, 15.55}) {
            Osc o;
            Svf soft;
            // Hoots come in pairs 0.45 s apart. Each sinks from 390 to about 380 Hz, and the half
            // sine brings both ends to zero so that it enters without a click.
            Buffer hoot = Render(0.35, [&](double t) { return soft.Step(o.Sine(390 - 30 * t), 900, 0.7) * std::sin(kPi * t / 0.35); });
            Mix(b, hoot, Samples(at), 0.22);
        }
    }
    b = CrossfadeLoop(b, Samples(length), Samples(0.5));
    Finish(b, night ? 0.45 : 0.4, false);
    return b;
}
// Recipes are called with a name only, so these two wrappers supply the day or night flag.
Buffer AmbienceDay(const std::string& n) { return Ambience(n, false); }
Buffer AmbienceNight(const std::string& n) { return Ambience(n, true); }

Buffer Click(const std::string&) {
    Osc o;
    Buffer b = Render(0.05, [&](double t) {
        return o.Sine(1500 - 500 * t / 0.05) * AD(t, 0.0008, 0.008) + 0.3 * o.Sine(3000) * AD(t, 0.0005, 0.002);
    });
    Finish(b, 0.5);
    return b;
}

Buffer Arpeggio(const std::vector<int>& notes, double step, double decay, double tail) {
    // Each note lasts step + tail and rings over the ones after it. The whole takes notes × step +
    // tail: for the five notes of Reward, 0.375 + 0.6 = 0.975 s.
    Buffer out;
    for (size_t k = 0; k < notes.size(); ++k) {
        Mix(out, Chime(NoteHz(notes[k]), step + tail, decay, 2.0, 0.8), Samples(step * double(k)), 0.7);
        Mix(out, Blip(NoteHz(notes[k]), step + tail, decay * 0.6), Samples(step * double(k)), 0.3);
    }
    return out;
}

Buffer Reward(const std::string&) {
    Buffer out = Arpeggio({72, 76, 79, 84, 88}, 0.075, 0.25, 0.6);
    // Reverb comes before Finish so that Finish works on the echo as well.
    out = Reverb(out, 0.8, 0.25);
    Finish(out, 0.7);
    return out;
}

// A held chord of soft squares and triangles.
Buffer Chord(const std::vector<int>& notes, double length, double attack, double release) {
    Buffer out(size_t(Samples(length)), 0.0);
    for (int n : notes) {
        Osc a, b;
        double hz = NoteHz(n);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = Time(int(i));
            // The soft square is tuned 0.3 percent sharp for a slow shimmer. Notes are summed
            // without dividing by their number, so callers mix full chords at a lower gain than
            // single notes.
            out[i] += (0.6 * a.Triangle(hz) + 0.25 * b.Soft(hz * 1.003, 1.5)) * AHR(t, attack, length - release, release);
        }
    }
    return out;
}

Buffer LevelWon(const std::string&) {
    Buffer out;
    const int notes[4] = {67, 72, 76, 79};  // G C E G, then the C major chord
    // Notes start every 0.12 s but last 0.16 s, so they overlap slightly. The last begins at 0.36
    // s, and the chord answers at 0.5 s.
    for (int k = 0; k < 4; ++k) Mix(out, Chord({notes[k]}, 0.16, 0.005, 0.06), Samples(0.12 * k), 0.8);
    Mix(out, Chord({72, 76, 79, 84}, 1.1, 0.01, 0.7), Samples(0.5), 0.5);
    Mix(out, Chime(NoteHz(96), 0.8, 0.3, 2.0, 0.6), Samples(0.5), 0.25);
    out = Reverb(out, 1.0, 0.22);
    Finish(out, 0.75);
    return out;
}

Buffer LevelLost(const std::string&) {
    Buffer out;
    const int notes[4] = {67, 66, 65, 64};  // a slow chromatic sag
    for (int k = 0; k < 4; ++k) {
        Osc o, vib;
        double hz = NoteHz(notes[k]);
        double len = k == 3 ? 0.9 : 0.26;
        Buffer b = Render(len, [&](double t) {
            // Only the last, longest note bends: it sinks one semitone over its 0.9 s, from about
            // 330 to 311 Hz. The 0.9 repeats the length set above.
            double bend = k == 3 ? std::pow(2.0, -1.0 * t / 0.9 / 12) : 1.0;
            return o.Soft(hz * bend * (1 + 0.006 * vib.Sine(5.5)), 1.2) * AHR(t, 0.01, len - 0.12, 0.12);
        });
        // The first three notes last 0.26 s and start 0.28 s apart, which leaves a short breath
        // between them.
        Mix(out, b, Samples(0.28 * k), 0.6);
    }
    out = Reverb(out, 0.9, 0.2);
    Finish(out, 0.65);
    return out;
}

Buffer WheelTick(const std::string& name) {
    Rng rng(Seed(name));
    // A copy, since the table is shared. The short decay and the missing thump make it a tick, and
    // the brightness of 2.2 lifts the wood's band from 650 to 1430 Hz.
    Material tick = MaterialTable().at("wood");
    tick.decay = 0.008;
    tick.low = 0;
    Buffer b = Grain(rng, tick, 1.0, 2.2, 0.05);
    Finish(b, 0.5);
    return b;
}

Buffer WheelWin(const std::string&) {
    Buffer out = Arpeggio({79, 84, 88, 91, 96, 100}, 0.06, 0.3, 0.7);
    // The chord enters at 0.36 s, one step after the sixth and last note begins.
    Mix(out, Chord({72, 79, 84, 88}, 0.9, 0.02, 0.5), Samples(0.36), 0.35);
    out = Reverb(out, 1.0, 0.25);
    Finish(out, 0.75);
    return out;
}

// ---- music ------------------------------------------------------------------------------------------
// Each loop: a chord progression on a soft pad, a plucked arpeggio, a bass on the beat, and for the
// play loops a hushed pulse; reverb on top; the tail folded back so the seam is smooth.

struct Song {
    double bpm;
    // The number of chords sets the length of the loop. Each chord needs at least one note, and
    // its first note is the root that the bass follows.
    std::vector<std::vector<int>> chords;  // one chord per bar, midi notes
    std::vector<int> melody;                // one entry per eighth note; 0 = rest
    // A zero pluckLevel or pulseLevel skips that part entirely; the other levels only scale their
    // part.
    double padLevel, pluckLevel, bassLevel, pulseLevel, bellLevel;
    double padCutoff;
};

Buffer Pluck(double hz, double length, double decay, double bright) {
    Osc a, b;
    Svf f;
    return Render(length, [&](double t) {
        double v = a.Triangle(hz) + 0.5 * b.Saw(hz);
        // The cutoff follows the note, so high and low plucks have the same colour. With bright at
        // 2.5 it closes from 4 times the pitch to 1.5 times.
        return f.Step(v, hz * (1.5 + bright * std::exp(-t / 0.08)), 0.8) * AD(t, 0.004, decay);
    });
}

Buffer Music(const Song& s, uint64_t seed) {
    Rng rng(seed);
    // At 100 bpm a beat is 0.6 s and a bar 2.4 s, so sixteen bars make 38.4 s.
    const double beat = 60.0 / s.bpm, bar = 4 * beat;
    const int bars = int(s.chords.size());
    const int length = Samples(bar * bars);
    // Two spare seconds past the loop's end catch notes that still ring there; FoldLoop later
    // carries them back to the start.
    Buffer out(size_t(length) + size_t(Samples(2.0)), 0.0);
    for (int k = 0; k < bars; ++k) {
        const auto& ch = s.chords[size_t(k)];
        int at = Samples(bar * k);
        // Pad: each note as two slightly detuned triangles, low-passed, slow swell.
        Buffer pad(size_t(Samples(bar + 0.6)), 0.0);
        // The pad lasts 0.6 s longer than its bar, so its release overlaps the swell of the next
        // chord.
        for (int n : ch) {
            Osc a, b;
            double hz = NoteHz(n);
            for (size_t i = 0; i < pad.size(); ++i) {
                double t = Time(int(i));
                pad[i] += (a.Triangle(hz * 0.998) + b.Triangle(hz * 1.002)) * AHR(t, 0.35, bar - 0.1, 0.6);
            }
        }
        Svf lp;
        for (double& v : pad) v = lp.Step(v, s.padCutoff, 0.6);
        // Dividing by the number of notes keeps a larger chord from being louder.
        Mix(out, pad, at, s.padLevel / double(ch.size()));
        // Bass: root an octave down on beats one and three.
        for (int b = 0; b < 4; b += 2) {
            double hz = NoteHz(ch[0] - 12);
            Osc o;
            Buffer bass = Render(beat * 1.8, [&](double t) { return o.Sine(hz) * AD(t, 0.01, beat * 0.9) + 0.2 * o.Sine(hz * 2) * AD(t, 0.01, beat * 0.3); });
            Mix(out, bass, at + Samples(beat * b), s.bassLevel);
        }
        // Arpeggio in eighths over the chord, up and back.
        if (s.pluckLevel > 0) {
            const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int e = 0; e < 8; ++e) {
                // The remainder lets the pattern work with fewer than four notes: in a three-note
                // chord, index 3 wraps to the root. Adding 12 puts the arpeggio an octave above
                // the chord.
                int note = ch[size_t(order[e]) % ch.size()] + 12;
                double accent = e % 2 ? 0.7 : 1.0;
                // The random factor varies each pluck by up to 8 percent, so the pattern sounds
                // less mechanical.
                Mix(out, Pluck(NoteHz(note), beat * 1.2, beat * 0.5, 2.5), at + Samples(beat * 0.5 * e),
                    s.pluckLevel * accent * (0.92 + 0.08 * rng.Uniform()));
            }
        }
        // Pulse: a soft low tick on every beat and a breath of noise off the beat.
        if (s.pulseLevel > 0)
            for (int b = 0; b < 4; ++b) {
                Osc o;
                Svf hat;
                Buffer kick = Render(0.2, [&](double t) { return o.Sine(48 + 70 * std::exp(-t / 0.02)) * AD(t, 0.002, 0.07); });
                Buffer air = Render(0.08, [&](double t) { hat.Step(rng.Noise(), 6000, 0.7); return hat.high() * AD(t, 0.002, 0.02); });
                Mix(out, kick, at + Samples(beat * b), s.pulseLevel);
                Mix(out, air, at + Samples(beat * (b + 0.5)), s.pulseLevel * 0.25);
            }
    }
    // Melody in eighth notes, as bell tones.
    for (size_t e = 0; e < s.melody.size(); ++e) {
        if (!s.melody[e]) continue;
        // Bells ring for 2.5 beats. In the day tune the last note starts at 37.2 s and ends at
        // 38.7 s, past the 38.4 s loop, which is why the spare tail is needed.
        Mix(out, Chime(NoteHz(s.melody[e]), beat * 2.5, beat * 0.9, 2.0, 0.5), Samples(beat * 0.5 * double(e)), s.bellLevel);
    }
    // Reverb must come before the fold: then the echo of the last bar also lands on the first,
    // where a reverb added afterwards would break off at the seam.
    Buffer wet = Reverb(out, 1.8, 0.35, 0.4);
    Buffer loop = FoldLoop(wet, length);
    Finish(loop, 0.6, false);
    return loop;
}

// A melody as (eighth-note index, note) pairs over `bars` bars.
std::vector<int> Tune(int bars, std::initializer_list<std::pair<int, int>> notes) {
    std::vector<int> m(size_t(bars * 8), 0);
    // Positions count eighths from the start, eight to a bar: 100 is bar 13, beat three. Each must
    // be below bars * 8, as the index is not checked, and a later pair at the same position
    // replaces an earlier one.
    for (auto [at, n] : notes) m[size_t(at)] = n;
    return m;
}

Buffer MusicMenu(const std::string& name) {
    // A-minor and F, C, G: unhurried, a pad and a slow bell line, no drums.
    Song s{76,
           {{57, 60, 64, 67}, {53, 57, 60, 64}, {48, 55, 60, 64}, {55, 59, 62, 67},
            {57, 60, 64, 67}, {53, 57, 60, 65}, {48, 55, 60, 64}, {52, 55, 59, 64}},
           Tune(8, {{0, 76}, {4, 74}, {6, 72}, {8, 69}, {16, 72}, {20, 71}, {22, 67}, {24, 74},
                    {32, 76}, {36, 79}, {38, 77}, {40, 76}, {48, 72}, {52, 74}, {56, 71}, {60, 69}}),
           0.55, 0.0, 0.35, 0.0, 0.32, 1400};
    // With pluck and pulse at 0, only pad, bass and bells play. The 8 given to Tune matches the
    // eight chords; at 76 bpm the loop lasts about 25.3 s.
    return Music(s, Seed(name));
}

Buffer MusicPlayDay(const std::string& name) {
    // C, G, A-minor, F: bright and moving, arpeggios and a hushed pulse under a simple tune; then an
    // answer through A-minor, E-minor, F and C that turns on G back to the start (16 bars, 38 s).
    Song s{100,
           {{48, 55, 60, 64}, {43, 55, 59, 62}, {45, 57, 60, 64}, {41, 53, 57, 60},
            {48, 55, 60, 64}, {43, 55, 59, 62}, {41, 53, 57, 60}, {43, 55, 59, 62},
            {45, 57, 60, 64}, {40, 55, 59, 64}, {41, 53, 57, 60}, {48, 55, 60, 64},
            {38, 53, 57, 62}, {43, 55, 59, 62}, {41, 53, 57, 60}, {43, 55, 59, 62}},
           Tune(16, {{0, 79}, {3, 76}, {4, 77}, {6, 79}, {8, 74}, {12, 71}, {16, 76}, {18, 72}, {20, 74},
                     {24, 72}, {28, 69}, {32, 79}, {34, 81}, {36, 79}, {38, 76}, {40, 74}, {44, 71},
                     {48, 72}, {50, 74}, {52, 76}, {56, 74}, {60, 71},
                     {64, 76}, {67, 72}, {68, 74}, {70, 76}, {72, 79}, {76, 76}, {78, 74},
                     {80, 72}, {83, 74}, {84, 77}, {86, 76}, {88, 72}, {92, 76},
                     {96, 74}, {99, 77}, {100, 76}, {102, 74}, {104, 71}, {108, 74}, {110, 79},
                     {112, 77}, {114, 76}, {116, 72}, {118, 69}, {120, 71}, {124, 74}}),
           0.35, 0.22, 0.4, 0.18, 0.22, 2200};
    // The number of bars given to Tune has to agree with the chord list, because Music takes the
    // loop length from the chords alone.
    return Music(s, Seed(name));
}

Buffer MusicPlayNight(const std::string& name) {
    // The same walk, at night: A-minor, E-minor, F, D-minor, darker pad, sparse bells, only the pulse;
    // the answer goes through F, C, D-minor and A-minor and comes home on E (16 bars, 38 s).
    Song s{100,
           {{45, 57, 60, 64}, {40, 55, 59, 64}, {41, 57, 60, 65}, {38, 57, 62, 65},
            {45, 57, 60, 64}, {40, 55, 59, 64}, {41, 57, 60, 65}, {40, 56, 59, 64},
            {41, 57, 60, 65}, {48, 55, 60, 64}, {38, 57, 62, 65}, {45, 57, 60, 64},
            {41, 57, 60, 65}, {43, 55, 59, 62}, {38, 57, 62, 65}, {40, 56, 59, 64}},
           Tune(16, {{0, 76}, {6, 72}, {16, 71}, {22, 67}, {32, 72}, {38, 69}, {48, 74}, {56, 68},
                     {64, 72}, {68, 69}, {72, 67}, {78, 64}, {80, 69}, {84, 74}, {88, 72}, {94, 69},
                     {96, 72}, {104, 74}, {108, 71}, {112, 69}, {116, 65}, {120, 68}, {124, 71}}),
           0.5, 0.1, 0.35, 0.1, 0.2, 1000};
    // Same tempo and number of bars as the day loop, so both last 38.4 s. The arpeggio stays in,
    // at 0.1 against 0.22 by day.
    return Music(s, Seed(name));
}

}  // namespace

// The order here is also the order of the block sounds in AllRecipes.
const std::vector<std::string>& Materials() {
    static const std::vector<std::string> m = {"grass", "dirt", "sand", "stone", "wood", "leaves", "glass", "metal", "cloth"};
    return m;
}

// After name and group come volume, maxInstances, range, loop and music, then the function that
// makes the sound. The names of block sounds must keep the form action_material, since their
// functions read the material back out of the name.
std::vector<SoundRecipe> AllRecipes() {
    std::vector<SoundRecipe> r;
    for (const auto& m : Materials()) {
        r.push_back({"break_" + m, "world", 0.9, 4, 24, false, false, Break});
        r.push_back({"place_" + m, "world", 0.8, 3, 24, false, false, Place});
        r.push_back({"step_" + m, "world", 0.35, 2, 14, false, false, Step});
    }
    r.push_back({"jump", "world", 0.45, 2, 16, false, false, Jump});
    r.push_back({"land", "world", 0.55, 2, 16, false, false, Land});
    r.push_back({"pickup", "world", 0.6, 3, 16, false, false, Pickup});
    r.push_back({"eat", "world", 0.7, 1, 16, false, false, Eat});
    r.push_back({"craft", "interface", 0.7, 2, 24, false, false, Craft});
    r.push_back({"hit", "world", 0.75, 3, 20, false, false, Hit});
    r.push_back({"hurt", "world", 0.8, 2, 20, false, false, Hurt});
    r.push_back({"monster_growl", "world", 0.6, 2, 22, false, false, Growl});
    r.push_back({"monster_death", "world", 0.8, 3, 24, false, false, MonsterDeath});
    // A loop but not music, so it is listed among the sounds, and it is short enough to stay a
    // WAV.
    r.push_back({"tnt_fuse", "world", 0.55, 4, 24, true, false, Fuse});
    r.push_back({"tnt_blast", "world", 1.0, 3, 40, false, false, Blast});
    r.push_back({"ambience_day", "world", 0.35, 1, 24, true, false, AmbienceDay});
    r.push_back({"ambience_night", "world", 0.4, 1, 24, true, false, AmbienceNight});
    r.push_back({"button_click", "interface", 0.55, 3, 24, false, false, Click});
    r.push_back({"reward", "interface", 0.8, 1, 24, false, false, Reward});
    r.push_back({"level_won", "interface", 0.85, 1, 24, false, false, LevelWon});
    r.push_back({"level_lost", "interface", 0.8, 1, 24, false, false, LevelLost});
    r.push_back({"wheel_tick", "interface", 0.5, 4, 24, false, false, WheelTick});
    r.push_back({"wheel_win", "interface", 0.85, 1, 24, false, false, WheelWin});
    // Music entries in the bank carry only name, file and volume, so the instance count, range and
    // loop flag given here are not written there.
    r.push_back({"music_menu", "music", 0.6, 1, 0, true, true, MusicMenu});
    r.push_back({"music_play_day", "music", 0.55, 1, 0, true, true, MusicPlayDay});
    r.push_back({"music_play_night", "music", 0.55, 1, 0, true, true, MusicPlayNight});
    return r;
}
