#pragma once
// Small deterministic synthesis kit for the sound tool: a buffer of float samples, oscillators,
// filtered noise, envelopes, a room reverb and loop folding. Same code, same numbers, same bytes.
#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

// xorshift64*: a fixed seed gives the same noise on every run.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 2654435761u + 0x9E3779B97F4A7C15ull) {}
    double Uniform() {  // [0, 1)
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return double((s_ * 0x2545F4914F6CDD1Dull) >> 11) / double(1ull << 53);
    }
    double Noise() { return Uniform() * 2 - 1; }

private:
    uint64_t s_;
};

using Buffer = std::vector<double>;

inline int Samples(double seconds) { return int(std::lround(seconds * kRate)); }
inline double Time(int i) { return double(i) / kRate; }
inline double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Attack-decay envelope: linear rise over `a`, exponential fall with time constant `d`.
inline double AD(double t, double a, double d) {
    if (t < 0) return 0;
    if (t < a) return t / a;
    return std::exp(-(t - a) / d);
}
// Attack, hold at 1 until `release` starts, then linear fall over `r`.
inline double AHR(double t, double a, double holdEnd, double r) {
    if (t < 0) return 0;
    if (t < a) return t / a;
    if (t < holdEnd) return 1;
    return std::max(0.0, 1 - (t - holdEnd) / r);
}

// A state-variable filter in trapezoidal form: stable at every cutoff and resonance.
class Svf {
public:
    // Returns low-pass; band() and high() hold the other outputs of the same step.
    double Step(double x, double cutoffHz, double q) {
        double g = std::tan(kPi * std::min(cutoffHz, kRate * 0.45) / kRate);
        double k = 1.0 / std::max(0.5, q);
        double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        double v3 = x - ic2_;
        double v1 = a1 * ic1_ + a2 * v3;
        double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        band_ = v1;
        high_ = x - k * v1 - v2;
        return v2;
    }
    double band() const { return band_; }
    double high() const { return high_; }

private:
    double ic1_ = 0, ic2_ = 0, band_ = 0, high_ = 0;
};

// One-pole low-pass, for smoothing.
class OnePole {
public:
    double Step(double x, double cutoffHz) {
        double a = 1 - std::exp(-2 * kPi * cutoffHz / kRate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

// A phase accumulator so pitch can glide without clicks.
class Osc {
public:
    double Sine(double hz) { return std::sin(2 * kPi * Advance(hz)); }
    double Triangle(double hz) {
        double p = Advance(hz);
        return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
    }
    // A soft square: the tanh of a sine, bright but without aliasing spikes.
    double Soft(double hz, double drive) { return std::tanh(drive * std::sin(2 * kPi * Advance(hz))) / std::tanh(drive); }
    double Saw(double hz) {
        // Eight harmonics are plenty at our pitches and never alias at 22 kHz for bass notes.
        double p = Advance(hz), s = 0;
        int n = std::max(1, std::min(8, int(kRate * 0.45 / std::max(hz, 1.0))));
        for (int k = 1; k <= n; ++k) s += std::sin(2 * kPi * p * k) / k;
        return s * 0.55;
    }
    double phase() const { return phase_; }

private:
    double Advance(double hz) {
        double p = phase_;
        phase_ += hz / kRate;
        phase_ -= std::floor(phase_);
        return p;
    }
    double phase_ = 0;
};

// Adds `src` into `dst` from sample `at`, scaled.
inline void Mix(Buffer& dst, const Buffer& src, int at, double gain = 1) {
    if (at < 0) return;
    if (dst.size() < size_t(at) + src.size()) dst.resize(size_t(at) + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += src[i] * gain;
}

// A small Schroeder room: four combs and two all-passes. `wet` is the level of the tail.
Buffer Reverb(const Buffer& in, double seconds, double wet, double damp = 0.3);
// Makes a loop of `length` samples seamless: everything past the end is added back onto the start.
Buffer FoldLoop(const Buffer& in, int length);
// Crossfades the last `fade` samples of a loop into its first ones (for noise beds that have no tail).
Buffer CrossfadeLoop(const Buffer& in, int length, int fade);
// Scales to a peak and gives the first and last milliseconds a short fade so nothing clicks.
void Finish(Buffer& b, double peak, bool fadeEdges = true);

}  // namespace synth
