/*
 * Adds a decaying room tail to a buffer, closes buffers into loops and levels the result. Reverb
 * feeds each sample to four parallel combs, then sends their averaged sum through two all-pass
 * stages in series. The loop helpers return new buffers, while Finish changes its argument in
 * place.
 */
#include "Synth.h"

#include <algorithm>

namespace synth {

namespace {
class Comb {
public:
    Comb(int len, double feedback, double damp) : buf_(size_t(len), 0.0), fb_(feedback), damp_(damp) {}
    double Step(double x) {
        double y = buf_[i_];
        store_ = y * (1 - damp_) + store_ * damp_;
        buf_[i_] = x + store_ * fb_;
        i_ = (i_ + 1) % buf_.size();
        return y;
    }

private:
    std::vector<double> buf_;
    double fb_, damp_, store_ = 0;
    size_t i_ = 0;
};
class AllPass {
public:
    explicit AllPass(int len) : buf_(size_t(len), 0.0) {}
    double Step(double x) {
        double b = buf_[i_];
        double y = -x + b;
        buf_[i_] = x + b * 0.5;
        i_ = (i_ + 1) % buf_.size();
        return y;
    }

private:
    std::vector<double> buf_;
    size_t i_ = 0;
};
}  // namespace

Buffer Reverb(const Buffer& in, double seconds, double wet, double damp) {
    // Comb lengths (at 22 kHz) chosen mutually prime so the tail stays smooth.
    const int lens[4] = {1129, 1297, 1429, 1559};
    // One trip round a comb takes about 0.065 s and scales the sound by fb, so it falls to a
    // thousandth after `seconds`: 1 s gives 0.638. The cap keeps very long tails decaying.
    double fb = std::clamp(std::pow(0.001, 0.065 / std::max(seconds, 0.1)), 0.0, 0.93);
    std::vector<Comb> combs;
    for (int l : lens) combs.emplace_back(l, fb, damp);
    AllPass a1(347), a2(113);
    Buffer out(in.size() + size_t(Samples(seconds)), 0.0);
    for (size_t i = 0; i < out.size(); ++i) {
        double x = i < in.size() ? in[i] : 0;
        double s = 0;
        for (auto& c : combs) s += c.Step(x);
        s = a2.Step(a1.Step(s * 0.25));
        out[i] = x + s * wet;
    }
    return out;
}

Buffer FoldLoop(const Buffer& in, int length) {
    Buffer out(size_t(length), 0.0);
    for (size_t i = 0; i < in.size(); ++i) out[i % size_t(length)] += in[i];
    return out;
}

Buffer CrossfadeLoop(const Buffer& in, int length, int fade) {
    // `in` must hold at least `length` samples. With a fade and spare samples, out[0] becomes
    // in[length], the natural successor of the loop's last sample.
    Buffer out(in.begin(), in.begin() + length);
    for (int i = 0; i < fade && length + i < int(in.size()); ++i) {
        double w = double(i) / fade;
        out[size_t(i)] = out[size_t(i)] * w + in[size_t(length + i)] * (1 - w);
    }
    return out;
}

void Finish(Buffer& b, double peak, bool fadeEdges) {
    double m = 0, mean = 0;
    for (double v : b) mean += v;
    mean = b.empty() ? 0 : mean / double(b.size());
    for (double& v : b) {
        v -= mean;
        m = std::max(m, std::abs(v));
    }
    if (m > 0)
        for (double& v : b) v *= peak / m;
    if (!fadeEdges) return;
    // 66 samples at 22050 Hz, or a quarter of a shorter buffer, so the two fades never overlap.
    int edge = std::min<int>(Samples(0.003), int(b.size() / 4));
    for (int i = 0; i < edge; ++i) {
        double w = double(i) / edge;
        b[size_t(i)] *= w;
        b[b.size() - 1 - size_t(i)] *= w;
    }
}

}  // namespace synth
