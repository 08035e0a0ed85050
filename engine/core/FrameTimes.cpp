/*
 * Collects how many milliseconds each section of a frame took and sums the frames up as
 * percentiles. Scope measures a block and passes it to Add, which accumulates into the running
 * frame; NextFrame files that frame in frames_ and starts an empty one. Report then builds its
 * JSON from the kept frames. frames_ and saved_ grow together, so one index means the same frame
 * in both.
 */
#include "engine/core/FrameTimes.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

const char* FrameTimes::SectionName(Section s) {
    switch (s) {
        case Update: return "update";
        case Physics: return "physics";
        case Render: return "render";
        case Save: return "save";
        default: return "?";
    }
}

FrameTimes& FrameTimes::Get() {
    static FrameTimes times;
    return times;
}

void FrameTimes::SetEnabled(bool on) {
    enabled_ = on;
    if (!on) running_ = false;
}

// depth_ is left alone, because scopes still open will count it down when they end.
void FrameTimes::Clear() {
    frames_.clear();
    saved_.clear();
    current_ = {};
    running_ = false;
}

void FrameTimes::Add(Section s, double ms) {
    if (!enabled_) return;
    current_[s] += ms;
    running_ = true;
}

// A frame in which nothing was added is not kept, so idle frames do not pull the percentiles down.
void FrameTimes::NextFrame() {
    if (running_) {
        frames_.push_back(current_);
        saved_.push_back(current_[Save] > 0);
    }
    current_ = {};
    running_ = false;
}

FrameTimes::Summary FrameTimes::Summarise(std::vector<double> v) {
    Summary s;
    s.frames = v.size();
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    // Nearest rank: the smallest value with at least p of the frames at or below it.
    auto rank = [&v](double p) {
        // With 10 values p50 gives k = 5, the fifth smallest, and p99 gives ceil(9.9) = 10, the
        // largest. The clamp keeps k a valid rank.
        size_t k = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
        return v[std::clamp<size_t>(k, 1, v.size()) - 1];
    };
    s.p50 = rank(0.50);
    s.p99 = rank(0.99);
    s.max = v.back();
    return s;
}

FrameTimes::Summary FrameTimes::Of(Section s) const {
    std::vector<double> v;
    for (size_t i = 0; i < frames_.size(); ++i)
        if (s != Save || saved_[i]) v.push_back(frames_[i][s]);
    return Summarise(std::move(v));
}

// Save is not added in, since a save made during the step is already inside Update.
FrameTimes::Summary FrameTimes::Total(bool framesThatSaved, bool withRender) const {
    std::vector<double> v;
    for (size_t i = 0; i < frames_.size(); ++i)
        if (saved_[i] == framesThatSaved)
            v.push_back(frames_[i][Update] + frames_[i][Physics] + (withRender ? frames_[i][Render] : 0));
    return Summarise(std::move(v));
}

nlohmann::json FrameTimes::Report() const {
    auto put = [](const Summary& s) {
        return nlohmann::json{{"frames", s.frames}, {"p50", s.p50}, {"p99", s.p99}, {"max", s.max}};
    };
    nlohmann::json j;
    j["frames"] = frames_.size();
    for (int s = 0; s < kSectionCount; ++s) j[SectionName(static_cast<Section>(s))] = put(Of(static_cast<Section>(s)));
    Summary saving = Total(true), other = Total(false);
    std::vector<double> all;
    for (const Frame& f : frames_) all.push_back(f[Update] + f[Physics] + f[Render]);
    j["frame"] = put(Summarise(std::move(all)));
    j["savingFrame"] = put(saving);
    j["otherFrame"] = put(other);
    // Differences need frames of both kinds; an empty group has a summary of zeros and would make
    // the other's whole time look like the extra. Medians of 9 and 6 ms give an extra of 3.
    if (saving.frames > 0 && other.frames > 0) {
        j["saveFrameExtraP50"] = saving.p50 - other.p50;
        j["saveFrameExtraP99"] = saving.p99 - other.p99;
        // The same without the drawing, whose spread on a busy machine hides a millisecond.
        Summary savingStep = Total(true, false), otherStep = Total(false, false);
        j["savingStep"] = put(savingStep);
        j["otherStep"] = put(otherStep);
        j["saveStepExtraP50"] = savingStep.p50 - otherStep.p50;
        j["saveStepExtraP99"] = savingStep.p99 - otherStep.p99;
    }
    return j;
}

FrameTimes::Scope::Scope(Section s) : section_(s), timing_(false) {
    FrameTimes& t = Get();
    // While timing is off the depth is not touched. With two nested Save scopes the outer one
    // finds 0 and starts the clock; the inner one finds 1 and stays untimed, so the time is added
    // once.
    if (!t.enabled_ || t.depth_[s]++ > 0) return;
    timing_ = true;
    start_ = std::chrono::steady_clock::now();
}

FrameTimes::Scope::~Scope() {
    FrameTimes& t = Get();
    if (!t.enabled_ && !timing_) return;
    if (t.depth_[section_] > 0) --t.depth_[section_];
    if (!timing_) return;
    t.Add(section_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
}

} // namespace engine
