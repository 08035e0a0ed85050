#pragma once
// Shared set-up of the render tests: a scratch assets folder with images made by the test itself, an
// engine on it, and an off-screen renderer to draw into and read back.
#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/GameSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/SdlRenderer.h"

namespace render_test {

namespace fs = std::filesystem;

constexpr Uint32 kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

inline fs::path ScratchDir(const std::string& what) {
    static std::atomic<int> n{0};
    fs::path p = fs::temp_directory_path() / ("bw_render_" + what + "_" + std::to_string(getpid()) + "_" + std::to_string(n++));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

// Writes an ARGB image; pixel(x, y) gets y from the image's top row.
inline void WritePng(const fs::path& file, int w, int h, const std::function<Uint32(int, int)>& pixel) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] = pixel(x, y);
    ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

inline std::vector<std::string> SystemFonts() {
    GameSettings defaults;
    return {defaults.fontEnglish, defaults.fontChinese};
}

class RenderFixture : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 64;

    void SetUp() override {
        root_ = ScratchDir("assets");
        fs::create_directories(root_ / "art");
        MakeImages();
    }
    void TearDown() override {
        renderer_.reset();
        engine_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
        engine::Screen::Set(1280, 720);
    }
    virtual void MakeImages() {}

    // Builds the engine and renderer once the images are written.
    void Start(int w = kW, int h = kH, engine::SdlRendererConfig config = {}) {
        engine_ = std::make_unique<engine::Engine>(engine::EngineConfig{root_.string()});
        engine::Screen::Set(w, h);
        renderer_ = engine::SdlRenderer::Offscreen(w, h, std::move(config));
        ASSERT_NE(renderer_, nullptr);
    }

    // Pixel of the last frame at (x, y) with y from the top row.
    Uint32 PixelAt(int x, int y) {
        if (!frame_) frame_.reset(renderer_->ReadPixels());
        EXPECT_NE(frame_, nullptr);
        if (!frame_ || x < 0 || y < 0 || x >= frame_->w || y >= frame_->h) return 0;
        return static_cast<Uint32*>(frame_->pixels)[y * (frame_->pitch / 4) + x] | 0xFF000000u;
    }
    // Pixel at screen coordinates with the origin lower-left, as the engine counts them.
    Uint32 ScreenPixel(int x, int yUp) { return PixelAt(x, renderer_->height() - 1 - yUp); }
    void NewFrame(engine::Color clear = engine::Color::Black()) {
        frame_.reset();
        renderer_->BeginFrame(clear);
    }
    void EndFrame() {
        renderer_->EndFrame();
        frame_.reset();
    }
    int CountLit(int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += (PixelAt(x, y) & 0xFFFFFF) != 0 ? 1 : 0;
        return n;
    }

    struct SurfaceFree {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    fs::path root_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    std::unique_ptr<SDL_Surface, SurfaceFree> frame_;
};

}  // namespace render_test
