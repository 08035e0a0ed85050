#pragma once
// Where the time of each frame goes, for a frame log: the engine times its step (update, with the
// physics apart) and the drawing; the game times its saves. Off by default, and then nearly free.
// Sections are summed within a frame; a frame's totals are kept when the next frame begins.
#include <array>
#include <chrono>
#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class FrameTimes {
  public:
    // Update is the engine step without its physics; a save made during it counts in both.
    enum Section { Update, Physics, Render, Save, kSectionCount };
    static const char* SectionName(Section s);

    static FrameTimes& Get();
    void SetEnabled(bool on);
    bool enabled() const { return enabled_; }
    void Clear();

    // Adds to the running frame.
    void Add(Section s, double ms);
    // Keeps the running frame's totals (when anything was timed in it) and starts the next one.
    void NextFrame();

    struct Summary {
        size_t frames = 0;
        double p50 = 0, p99 = 0, max = 0;
    };
    // Of every kept frame; for Save, of the frames that saved. `total` is update + physics + render.
    Summary Of(Section s) const;
    Summary Total(bool framesThatSaved, bool withRender = true) const;
    // {"frames", "update": {...}, "physics", "render", "save", "frame", "savingFrame", "otherFrame",
    //  "saveFrameExtraP50", "saveFrameExtraP99", and the same for the step without the drawing:
    //  "savingStep", "otherStep", "saveStepExtraP50", "saveStepExtraP99"}, times in milliseconds.
    nlohmann::json Report() const;

    // Times a section from here to the end of the scope; nested scopes of one section count once.
    class Scope {
      public:
        explicit Scope(Section s);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Section section_;
        bool timing_;
        std::chrono::steady_clock::time_point start_;
    };

  private:
    using Frame = std::array<double, kSectionCount>;
    static Summary Summarise(std::vector<double> v);
    bool enabled_ = false;
    bool running_ = false; // something was timed in the running frame
    Frame current_{};
    std::array<int, kSectionCount> depth_{};
    std::vector<Frame> frames_;
    std::vector<bool> saved_;
};

} // namespace engine
