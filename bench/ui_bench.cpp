// The interface over a full screen of about 300 elements (a backpack-like window: panels, a grid of
// slots with icons and counts, a button row, labels): finding the topmost element under a point, and
// laying out and drawing everything to a renderer that only counts.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/UiModule.h"
#include "tests/ui/RecordingRenderer.h"

using nlohmann::json;

namespace {

// Builds the template JSON for one element with a RectTransform and an Image. In these nested
// braces, a list made up only of pairs that start with a string becomes an object, while {x, y}
// becomes an array; changing the bracing can change the type.
json Box(const std::string& name, float x, float y, float w, float h, const std::string& sprite, json children = json::array(),
         bool raycast = true) {
    return {{"name", name},
            {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}},
                            {{"type", "Image"}, {"sprite", sprite}, {"raycastTarget", raycast}}}},
            {"children", children}};
}

// Stretches to its parent instead of carrying a size, so it can go under slots and buttons alike.
json Label(const std::string& text) {
    return {{"name", "Label"},
            {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "Text"}, {"text", text}, {"fontSize", 28}}}}};
}

// 1 backdrop + 2 panels + 63 slots × 3 + 12 buttons × 3 + 40 labels ≈ 300 elements.
json FullInterface() {
    json slots = json::array();
    // The slots carry no position or size, since the GridLayoutGroup of their parent lays them
    // out.
    for (int i = 0; i < 63; ++i)
        slots.push_back({{"name", "PackerItem" + std::to_string(i)},
                         {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}, {"sprite", "slot"}}}},
                         {"children", {Box("icon", 0, 0, 80, 80, "item", {}, false), Label("x12")}}});
    // Nine columns of 104 with eight gaps of 8 take exactly the 1000 units of width. The 63 slots
    // make seven rows, 7 * 104 + 6 * 8 = 776 units, which fit in the height of 900.
    json grid = {{"name", "Grid"},
                 {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {-200, 0}}, {"sizeDelta", {1000, 900}}},
                                 {{"type", "GridLayoutGroup"}, {"cellSize", {104, 104}}, {"spacing", {8, 8}},
                                  {"constraint", "fixedColumnCount"}, {"constraintCount", 9}}}},
                 {"children", slots}};
    json buttons = json::array();
    // Rows are 75 units apart and buttons 64 high, which leaves gaps of 11; y runs from 450 down
    // to -375.
    for (int i = 0; i < 12; ++i)
        buttons.push_back({{"name", "Button" + std::to_string(i)},
                           {"components", {{{"type", "RectTransform"}, {"anchoredPosition", {650, 450 - i * 75.0f}}, {"sizeDelta", {420, 64}}},
                                           {{"type", "Image"}, {"sprite", "button"}, {"imageType", "sliced"}, {"border", {8, 8, 8, 6}}},
                                           {{"type", "Button"}}}},
                           {"children", {Box("icon", -170, 0, 48, 48, "item", {}, false), Label("Craft")}}});
    json labels = json::array();
    // Steps of 2 units with a height of 30 make the lines overlap heavily, within y = -480 to
    // -402. Their boxes are not raycast targets.
    for (int i = 0; i < 40; ++i) labels.push_back(Box("Line" + std::to_string(i), 650, -480 + i * 2.0f, 400, 30, "", {Label("line")}, false));
    json panel = Box("Panel", 0, 0, 1800, 1000, "panel", {grid, Box("Side", 650, 0, 460, 960, "panel", buttons)});
    // The backdrop comes first, then the panel, then the loose lines, so the backdrop lies beneath
    // the rest.
    json children = {{{"name", "Back"}, {"components", {{{"type", "RectTransform"}, {"stretch", true}}, {{"type", "Image"}, {"color", {0, 0, 0, 0.5}}}}}},
                     panel};
    for (auto& l : labels) children.push_back(l);
    return {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}, {{"type", "RectTransform"}}}}, {"children", children}};
}

// The engine is a member, so it is already running when the constructor body sets the screen size
// and instantiates the template. It is declared before the renderer and therefore outlives it.
struct Scene {
    Scene() {
        engine::Screen::Set(1920, 1080);
        auto t = engine::ObjectTemplate::Parse("bench", FullInterface());
        t->Instantiate(nullptr);
        renderer.record = false;
        for (const char* s : {"slot", "item", "button", "panel"}) renderer.AddSprite(s, 24, 24);
        int count = 0;
        // Counts what the module really walks, so the reported "elements" follows changes to
        // FullInterface.
        engine::UiModule::Get()->Walk([&](engine::GameObject&, const engine::UiFrame&) { ++count; });
        elements = count;
    }
    engine::Engine eng;
    bwtest::RecordingRenderer renderer;
    int elements = 0;
};

// Takes the three points in turn, so the reported time is an average over them; BM_UiHitBackdrop
// times the backdrop point alone.
void BM_UiHitTopmost(benchmark::State& state) {
    Scene s;
    auto* m = engine::UiModule::Get();
    // A slot in the middle of the grid, a button, and the backdrop (the slowest: nothing above it).
    const engine::Vec2 points[] = {{760, 540}, {1610, 990}, {20, 20}};
    size_t i = 0;
    for (auto _ : state) {
        // The hit is not used otherwise; DoNotOptimize keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(m->Raycast(points[i % 3]));
        ++i;
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_UiHitTopmost);

void BM_UiHitBackdrop(benchmark::State& state) {
    Scene s;
    auto* m = engine::UiModule::Get();
    // An 1800 x 1000 panel centred on 1920 x 1080 leaves margins of 60 and 40, so (20, 20) misses
    // it and reaches the backdrop.
    for (auto _ : state) benchmark::DoNotOptimize(m->Raycast({20, 20}));
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_UiHitBackdrop);

void BM_UiLayoutAndDraw(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        // Clearing before each frame keeps the previous frame's results out of the "draws" figure
        // read after the loop. Its cost is part of the timing.
        s.renderer.Clear();
        engine::RenderPipeline::RenderFrame(s.renderer, engine::Color::Black());
        benchmark::DoNotOptimize(s.renderer.drawCount);
    }
    state.counters["elements"] = s.elements;
    state.counters["draws"] = static_cast<double>(s.renderer.drawCount);
}
BENCHMARK(BM_UiLayoutAndDraw);

}  // namespace
