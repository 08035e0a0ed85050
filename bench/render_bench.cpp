// One frame of the software renderer at 1920x1080: a screen full of blocks, a 5,000-block world that
// the camera culls, a full interface's worth of sprites and about twenty text labels.
// Set BW_RENDER_BENCH_SHOT=FILE.png to also write a picture of the full frame.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderPass.h"
#include "engine/util/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::DrawOptions;
using engine::Rect;

constexpr int kW = 1920, kH = 1080;

// Adds d to red, green and blue and forces full alpha. Clamping each channel to 0..255 stops a sum
// from spilling into its neighbour. Shade(0xFF6A9A3A, 24) gives 0xFF82B252: 106 + 24 = 130, 154 +
// 24 = 178, 58 + 24 = 82.
Uint32 Shade(Uint32 argb, int d) {
    auto ch = [&](int s) { return static_cast<Uint32>(std::clamp(static_cast<int>((argb >> s) & 0xFF) + d, 0, 255)) << s; };
    return 0xFF000000u | ch(16) | ch(8) | ch(0);
}

// Creates the parent folder, then asks px for the ARGB colour of each pixel, row by row, and saves
// the result.
void Png(const fs::path& file, int w, int h, const std::function<Uint32(int, int)>& px) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // pitch is the length of a row in bytes and may include padding, so the row offset in 4-byte
    // pixels is pitch / 4 rather than w.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = px(x, y);
    IMG_SavePNG(s, file.string().c_str());
    SDL_FreeSurface(s);
}

// Pixel art made here so the figures do not depend on the art of the day.
fs::path MakeAssets() {
    // The process id keeps benchmark runs going at the same time in separate folders. Clearing the
    // folder first removes leftovers from an earlier process that had the same id.
    fs::path root = fs::temp_directory_path() / ("bw_render_bench_" + std::to_string(getpid()));
    fs::remove_all(root);
    const Uint32 base[8] = {0xFF6A9A3A, 0xFF8A5A32, 0xFF7E7E86, 0xFFD8C88A, 0xFF5A3A22, 0xFF3E7A2E, 0xFF9A3A2A, 0xFF4A4A66};
    for (int k = 0; k < 8; ++k)
        Png(root / "art" / "blocks" / ("block_" + std::to_string(k) + ".png"), 16, 16, [&](int x, int y) {
            // The unsigned product wraps at 32 bits; its top four bits, masked to three, give a
            // repeatable speckle from 0 to 7. For x = 1, y = 1, k = 0 the sum is 20 and n is 5, so
            // the last return shades by 5 * 4 - 14 = 6. The full range is -14 to 14.
            int n = ((x * 7 + y * 13 + k * 5) * 2654435761u >> 28) & 7;
            // The light edge is tested before the dark one, so the corners at (0, 15) and (15, 0)
            // come out light.
            if (x == 0 || y == 0) return Shade(base[k], 24);
            if (x == 15 || y == 15) return Shade(base[k], -30);
            return Shade(base[k], n * 4 - 14);
        });
    // Builds a painter for a framed box: a dark rim two pixels wide, a lighter band out to b
    // pixels from the edge, then the plain fill. With b = 3, as for "slot", the band is a single
    // pixel. The inner lambda copies fill and b because it is called after this one has returned.
    auto frame = [](Uint32 fill, int b) {
        return [=](int x, int y, int w, int h) {
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            bool inner = x < b || y < b || x >= w - b || y >= h - b;
            return edge ? 0xFF1E1A24u : inner ? Shade(fill, 20) : fill;
        };
    };
    // Adapts a painter that wants the picture size as well to the two-argument form Png expects,
    // and files the result under art/ui.
    auto put = [&](const char* name, int w, int h, auto fn) {
        Png(root / "art" / "ui" / (std::string(name) + ".png"), w, h, [&](int x, int y) { return fn(x, y, w, h); });
    };
    put("panel", 48, 48, frame(0xFF3A4660, 12));
    // Has to follow put, which creates the ui folder; an ofstream does not create folders. The
    // border of 12 matches the band width given to frame, so the light band stays within the
    // border.
    std::ofstream(root / "art" / "ui" / "panel.json") << R"({"border": [12, 12, 12, 12]})";
    put("button_green", 48, 24, frame(0xFF3E9A4A, 8));
    std::ofstream(root / "art" / "ui" / "button_green.json") << R"({"border": [8, 8, 8, 6]})";
    put("slot", 24, 24, frame(0xFF5A5A6A, 3));
    put("hp_frame", 64, 12, frame(0xFF2A2A2A, 4));
    put("hp_fill", 60, 8, [](int, int y, int, int) { return y < 3 ? 0xFFE85050u : 0xFFB83030u; });
    // Compares squared distances from the centre, so no square root is needed. Pixels inside the
    // radius of 30 get alpha 0x80, the rest are fully transparent.
    put("joystick_base", 64, 64, [](int x, int y, int, int) {
        int dx = x - 32, dy = y - 32;
        return dx * dx + dy * dy < 30 * 30 ? 0x80FFFFFFu : 0u;
    });
    put("joystick_knob", 32, 32, [](int x, int y, int, int) {
        int dx = x - 16, dy = y - 16;
        return dx * dx + dy * dy < 14 * 14 ? 0xE0E0E0F0u : 0u;
    });
    // The shade runs from -50 for icon 0 to 60 for icon 11, so the twelve pictures differ.
    for (int i = 0; i < 12; ++i)
        put(("icon_" + std::to_string(i)).c_str(), 32, 32, [i](int x, int y, int, int) {
            int dx = x - 16, dy = y - 16;
            return dx * dx + dy * dy < 12 * 12 ? Shade(0xFF4080C0, i * 10 - 50) : 0u;
        });
    Png(root / "art" / "props" / "flag.png", 16, 32, [](int x, int y) {
        if (x == 3) return 0xFF6A4A2Au;
        return x > 3 && y < 12 ? 0xFFE04040u : 0u;
    });
    return root;
}

// Everything one benchmark needs: its own asset folder, engine, offscreen renderer and camera.
// Ground and Interface add content, and Frame draws it. A benchmark that calls Interface must
// clear the pipeline before its Scene goes away.
struct Scene {
    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::SdlRenderer> renderer;
    engine::Camera* camera = nullptr;
    std::vector<std::string> labels;

    Scene() {
        engine::Log::SetLevel(engine::LogLevel::Error);
        root = MakeAssets();
        // MakeAssets comes first, so the pictures are on disk before the engine is given their
        // folder.
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{root.string()});
        engine::Screen::Set(kW, kH);
        // The font names come from a newly made GameSettings, not from the shared object behind
        // GameSettings::Get().
        GameSettings fonts;
        engine::SdlRendererConfig config;
        config.fonts = {fonts.fontEnglish, fonts.fontChinese};
        renderer = engine::SdlRenderer::Offscreen(kW, kH, config);
        auto* cam = engine::GameObject::Create("Main Camera");
        camera = cam->AddComponent<engine::Camera>();
        engine::WorldRenderPass::Install();
        labels = {"Gold 1250", "Level 12", "背包", "合成", "Day 3  12:00", "HP 18/20", "木剑", "面包 ×3",
                  "Craft", "Workbench 工作台", "Sleep", "Jump", "Attack", "Pause", "生命值 18", "Stone ×64",
                  "Dirt ×32", "Break blocks to collect them.", "点击方块将其打碎。", "Sandbox 沙盒"};
    }
    // Members would otherwise be destroyed only after this body, so the explicit resets let the
    // renderer and then the engine go before their files are deleted. The error_code overload
    // keeps a failed delete from throwing out of the destructor.
    ~Scene() {
        renderer.reset();
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // A strip of ground `width` columns wide and `depth` rows deep, centred on the origin.
    void Ground(int width, int depth, float cameraY = -3) {
        auto* chunk = engine::GameObject::Create("World");
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < depth; ++y) {
                auto* b = engine::GameObject::Create("Block", chunk);
                // Integer halving puts 30 columns at x = -15 to 14. Row 0 lies at y = 0 and deeper
                // rows go down from there.
                b->SetLocalPosition({static_cast<float>(x - width / 2), static_cast<float>(-y), 0});
                auto* sr = b->AddComponent<engine::SpriteRenderer>();
                // Row 0 uses block_0, rows 1 and 2 use block_1, and deeper rows mix block_2 to
                // block_7. For x = 1, y = 3 the remainder of 10 / 6 is 4, which picks block_6.
                sr->SetSprite("block_" + std::to_string(y == 0 ? 0 : y < 3 ? 1 : 2 + (x * 7 + y) % 6));
                sr->SetSortingLayer("World");
            }
        auto* flag = engine::GameObject::Create("Flag");
        flag->SetLocalPosition({3, 1.5f, 0});
        flag->SetLocalRotation(-20);
        flag->AddComponent<engine::SpriteRenderer>()->SetSprite("flag");
        // With a view 14 units high, the default of -3 shows y from 4 down to -10, so there is
        // empty sky above the ground and the deepest of 20 rows lie out of view.
        camera->gameObject()->SetLocalPosition({0, cameraY, 0});
    }
    void Interface() {
        // The pass captures this and stays registered after the call returns, so
        // RenderPipeline::Clear() must run while the Scene is still alive.
        engine::RenderPipeline::AddPass("bench interface", engine::RenderPipeline::kInterfaceOrder, [this](engine::Renderer& r) {
            // Each sprite name used in this pass must match a picture written by MakeAssets,
            // because the returned pointers are dereferenced without a test.
            const engine::Sprite* slot = r.GetSprite("slot");
            const engine::Sprite* panel = r.GetSprite("panel");
            const engine::Sprite* button = r.GetSprite("button_green");
            DrawOptions sliced;
            sliced.nineSlice = true;
            sliced.borderScale = 3;
            // Backpack window: a panel with a 6 x 5 grid of slots holding icons, and two buttons.
            r.DrawSprite(*panel, Rect{560, 200, 800, 640}, sliced);
            for (int i = 0; i < 30; ++i) {
                // Column is i % 6 and row is i / 6: slot 13 is column 1, row 2, at (732, 500). The
                // 64-unit icon is inset by 12 on each side to sit centred in the 88-unit slot.
                Rect s{620.0f + static_cast<float>(i % 6) * 112, 300.0f + static_cast<float>(i / 6) * 100, 88, 88};
                r.DrawSprite(*slot, s);
                r.DrawSprite(*r.GetSprite("icon_" + std::to_string(i % 12)), Rect{s.x + 12, s.y + 12, 64, 64});
            }
            r.DrawSprite(*button, Rect{640, 220, 280, 72}, sliced);
            r.DrawSprite(*button, Rect{1000, 220, 280, 72}, sliced);
            // HUD: hotbar, joystick, action buttons, hit points.
            for (int i = 0; i < 9; ++i) {
                // Nine slots of 72 span 648 units, from 636 to 1284, which centres the bar on x =
                // 960.
                Rect s{636.0f + static_cast<float>(i) * 72, 16, 72, 72};
                r.DrawSprite(*slot, s);
                r.DrawSprite(*r.GetSprite("icon_" + std::to_string(i)), Rect{s.x + 8, s.y + 8, 56, 56});
            }
            r.DrawSprite(*r.GetSprite("joystick_base"), Rect{60, 60, 256, 256});
            r.DrawSprite(*r.GetSprite("joystick_knob"), Rect{140, 140, 96, 96});
            for (int i = 0; i < 6; ++i)
                r.DrawSprite(*r.GetSprite("icon_" + std::to_string(6 + i)),
                             Rect{1600.0f + static_cast<float>(i % 3) * 100, 60.0f + static_cast<float>(i / 3) * 110, 96, 96});
            r.DrawSprite(*r.GetSprite("hp_frame"), Rect{40, 980, 384, 72}, sliced);
            DrawOptions fill;
            fill.fill = engine::FillMethod::Horizontal;
            fill.fillAmount = 0.9f;
            // Inset by 12 on each side of the 384 x 72 frame drawn before it.
            r.DrawSprite(*r.GetSprite("hp_fill"), Rect{52, 992, 360, 48}, fill);
            engine::TextStyle style;
            style.size = 28;
            style.outline = {0, 0, 0, 0.8f};
            for (size_t i = 0; i < labels.size(); ++i) {
                // Four labels to a row: label 6 is column 2, row 1, at (960, 850). The 20 labels
                // fill five rows.
                Rect box{40.0f + static_cast<float>(i % 4) * 460, 900.0f - static_cast<float>(i / 4) * 50, 440, 44};
                r.DrawText(labels[i], box, style);
            }
        });
    }
    void Frame() { engine::RenderPipeline::RenderFrame(*renderer, camera->backgroundColor); }
};

// Reads the figures of the latest frame, not sums over the iterations, so they do not depend on
// how many the library chose to run. The renderer must still exist.
void Report(benchmark::State& state, Scene& s) {
    state.counters["sprites"] = engine::WorldRenderPass::lastStats().drawn;
    state.counters["culledFrom"] = engine::WorldRenderPass::lastStats().candidates;
    state.counters["draws"] = s.renderer->stats().draws;
    state.counters["binds"] = s.renderer->stats().textureBinds;
}

void BM_ScreenOfBlocks(benchmark::State& state) {
    Scene s;
    s.Ground(30, 17, -7.5f);  // a little more than the 25 x 14 units the camera sees: no sky left
    // Drawn before the timed loop so that first-use work, such as loading sprites, stays out of
    // the result. The other whole-frame benchmarks do the same.
    s.Frame();
    for (auto _ : state) s.Frame();
    Report(state, s);
    engine::RenderPipeline::Clear();
}
BENCHMARK(BM_ScreenOfBlocks)->Unit(benchmark::kMillisecond);

void BM_World5000Culled(benchmark::State& state) {
    Scene s;
    // 250 x 20 makes 5,000 blocks, of which the camera sees roughly 25 columns by 11 rows.
    s.Ground(250, 20);
    s.Frame();
    for (auto _ : state) s.Frame();
    Report(state, s);
    engine::RenderPipeline::Clear();
}
BENCHMARK(BM_World5000Culled)->Unit(benchmark::kMillisecond);

void BM_InterfaceAndLabels(benchmark::State& state) {
    // No ground is built, so the time is that of the interface pass and its text.
    Scene s;
    s.Interface();
    s.Frame();
    for (auto _ : state) s.Frame();
    Report(state, s);
    engine::RenderPipeline::Clear();
}
BENCHMARK(BM_InterfaceAndLabels)->Unit(benchmark::kMillisecond);

void BM_FullFrame(benchmark::State& state) {
    Scene s;
    s.Ground(250, 20);
    s.Interface();
    s.Frame();
    // Sits between the first frame and the loop, so saving the picture is not timed.
    if (const char* shot = std::getenv("BW_RENDER_BENCH_SHOT")) s.renderer->SavePNG(shot);
    for (auto _ : state) s.Frame();
    Report(state, s);
    engine::RenderPipeline::Clear();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMillisecond);

// A label whose text changes every frame (a counter) renders anew each time.
void BM_ChangingLabel(benchmark::State& state) {
    Scene s;
    engine::TextStyle style;
    style.size = 28;
    int n = 0;
    // Begin and end stay outside the loop, leaving the building of the string and DrawText as the
    // timed work.
    s.renderer->BeginFrame(Color::Black());
    for (auto _ : state) s.renderer->DrawText("Gold " + std::to_string(n++), Rect{0, 0, 400, 40}, style);
    s.renderer->EndFrame();
}
BENCHMARK(BM_ChangingLabel)->Unit(benchmark::kMicrosecond);

// The world pass alone (culling, sorting, submitting) without rasterising: the cost that grows with the world.
void BM_WorldPassSubmitOnly(benchmark::State& state) {
    Scene s;
    s.Ground(250, 20);
    // Answers each sprite lookup with the same 16 x 16 sprite and only counts draws, so the pass
    // does its full work while nothing is rasterised. The sprite is a member, so the returned
    // pointer stays valid for the whole loop.
    struct Null : engine::Renderer {
        int width() const override { return kW; }
        int height() const override { return kH; }
        void BeginFrame(Color) override {}
        void EndFrame() override {}
        const engine::Sprite* GetSprite(const std::string&) override { return &sprite; }
        void DrawSprite(const engine::Sprite&, const Rect&, const DrawOptions&) override { ++n; }
        void FillRect(const Rect&, Color) override {}
        void DrawText(const std::string&, const Rect&, const engine::TextStyle&) override {}
        engine::Vec2 MeasureText(const std::string&, const engine::TextStyle&) override { return {}; }
        void SetClip(std::optional<Rect>) override {}
        bool SavePNG(const std::string&) override { return false; }
        engine::Sprite sprite{"x", 0, {0, 0, 16, 16}};
        long n = 0;
    } null;
    // Calls the world pass directly instead of through RenderPipeline, so no other pass is
    // included.
    for (auto _ : state) engine::WorldRenderPass::Draw(null, s.camera);
    state.counters["sprites"] = engine::WorldRenderPass::lastStats().drawn;
    state.counters["culledFrom"] = engine::WorldRenderPass::lastStats().candidates;
}
BENCHMARK(BM_WorldPassSubmitOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
