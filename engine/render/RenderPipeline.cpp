/*
 * Keeps a process-wide list of named drawing passes sorted by order, and runs them between the
 * renderer's BeginFrame and EndFrame.
 */
#include "engine/render/RenderPipeline.h"

#include <algorithm>
#include <vector>

#include "engine/core/FrameTimes.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
struct Entry {
    std::string name;
    int order;
    RenderPipeline::Pass pass;
};
std::vector<Entry>& Passes() {
    static std::vector<Entry> passes;
    return passes;
}
}  // namespace

void RenderPipeline::AddPass(const std::string& name, int order, Pass pass) {
    RemovePass(name);
    auto& p = Passes();
    p.push_back({name, order, std::move(pass)});
    // The stable sort lets passes of equal order run in the order they were added; a replaced pass
    // goes behind its equals.
    std::stable_sort(p.begin(), p.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
}

void RenderPipeline::RemovePass(const std::string& name) {
    std::erase_if(Passes(), [&](const Entry& e) { return e.name == name; });
}

void RenderPipeline::Clear() { Passes().clear(); }

void RenderPipeline::RenderFrame(Renderer& r, Color clear) {
    FrameTimes::Scope timed(FrameTimes::Render);
    r.BeginFrame(clear);
    // Runs a copy, so a pass may add or remove passes without upsetting the loop; such changes
    // show from the next frame.
    auto snapshot = Passes();
    for (auto& e : snapshot) e.pass(r);
    r.EndFrame();
}

}  // namespace engine
