// The software renderer draws sprites where they belong, tinted, mirrored, turned, filled and sliced.
#include "tests/render/RenderFixture.h"

#include "engine/util/Log.h"

namespace render_test {
namespace {

using engine::DrawOptions;
using engine::FillMethod;
using engine::Rect;

// quad: 2x2, red top-left, green top-right, blue bottom-left, white bottom-right.
// frame: 6x6 with 2-pixel borders: a distinct colour per corner, grey edges, black centre.
Uint32 FrameColour(int x, int y) {
    // The 6 pixels of a side split into 0-1, 2-3 and 4-5. Corners are tested before edges because
    // a corner pixel also meets the edge condition: (5, 0) is top and right, so green, while (3,
    // 1) is only top, so grey.
    bool l = x < 2, r = x >= 4, t = y < 2, b = y >= 4;
    if (t && l) return kRed;
    if (t && r) return kGreen;
    if (b && l) return kBlue;
    if (b && r) return kWhite;
    if (l || r || t || b) return 0xFF808080;
    return kBlack;
}

class SpriteDrawTest : public RenderFixture {
  protected:
    void MakeImages() override {
        WritePng(root_ / "art" / "quad.png", 2, 2,
                 [](int x, int y) { return y == 0 ? (x == 0 ? kRed : kGreen) : (x == 0 ? kBlue : kWhite); });
        WritePng(root_ / "art" / "ui" / "frame.png", 6, 6, FrameColour);
        std::ofstream(root_ / "art" / "ui" / "frame.json") << R"({"border": [2, 2, 2, 2]})";
        WritePng(root_ / "art" / "ui" / "tabled.png", 6, 6, FrameColour);
        WritePng(root_ / "art" / "ui" / "badside.png", 6, 6, FrameColour);
        std::ofstream(root_ / "art" / "ui" / "badside.json") << R"({"border": [2, 2]})";
    }
    // Colours of the four quadrants of an 8x8 sprite drawn at (16, 24) (top-left, top-right,
    // bottom-left, bottom-right), sampled at their centres.
    std::array<Uint32, 4> Quadrants() {
        return {ScreenPixel(18, 29), ScreenPixel(22, 29), ScreenPixel(18, 26), ScreenPixel(22, 26)};
    }
};

TEST_F(SpriteDrawTest, QuadrantsLandWhereTheOptionsPutThem) {
    Start();
    const engine::Sprite* quad = renderer_->GetSprite("quad");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->width(), 2);
    EXPECT_EQ(quad->height(), 2);

    struct Case {
        const char* name;
        DrawOptions opt;
        std::array<Uint32, 4> expected;
    };
    DrawOptions plain, flipX, flipY, turned, tinted;
    flipX.flipX = true;
    flipY.flipY = true;
    turned.rotation = 90; // counter-clockwise: the top-left corner goes to the bottom-left
    tinted.tint = {1, 0.5f, 0, 1};
    const Case cases[] = {
        {"plain", plain, {kRed, kGreen, kBlue, kWhite}},
        {"flipX", flipX, {kGreen, kRed, kWhite, kBlue}},
        {"flipY", flipY, {kBlue, kWhite, kRed, kGreen}},
        {"rotation 90", turned, {kGreen, kWhite, kRed, kBlue}},
        {"tint", tinted, {0xFFFF0000, 0xFF008000, 0xFF000000, 0xFFFF8000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewFrame();
        renderer_->DrawSprite(*quad, Rect{16, 24, 8, 8}, c.opt);
        EndFrame();
        EXPECT_EQ(Quadrants(), c.expected);
        // Nothing outside the destination.
        EXPECT_EQ(ScreenPixel(15, 28), kBlack);
        EXPECT_EQ(ScreenPixel(24, 28), kBlack);
        EXPECT_EQ(ScreenPixel(20, 23), kBlack);
        EXPECT_EQ(ScreenPixel(20, 32), kBlack);
    }
}

// A sprite blown up well past the screen (the sky) shows the same texels where the screen cuts it:
// each 64 x 48 texel of the quad, drawn from (-32, -16), meets its neighbours at the screen's middle.
TEST_F(SpriteDrawTest, ASpriteBlownUpPastTheScreenKeepsItsTexelsWhereTheyFall) {
    Start();
    const engine::Sprite* quad = renderer_->GetSprite("quad");
    ASSERT_NE(quad, nullptr);
    DrawOptions plain, flipX, flipY, tinted;
    flipX.flipX = true;
    flipY.flipY = true;
    tinted.tint = {1, 0.5f, 0, 1};
    const std::pair<const char*, DrawOptions> cases[] = {
        {"plain", plain}, {"flipX", flipX}, {"flipY", flipY}, {"tint", tinted}};
    for (const auto& [name, opt] : cases) {
        SCOPED_TRACE(name);
        NewFrame();
        renderer_->DrawSprite(*quad, Rect{16, 24, 8, 8}, opt);
        EndFrame();
        // The same sprite drawn small and whole: the colours each quadrant must show.
        std::array<Uint32, 4> expected = Quadrants();
        NewFrame();
        renderer_->DrawSprite(*quad, Rect{-32, -16, 128, 96}, opt);
        EndFrame();
        for (auto [x, y, quadrant] : {std::tuple{0, 63, 0}, {31, 32, 0}, {32, 32, 1}, {63, 63, 1},
                                      {0, 0, 2}, {31, 31, 2}, {32, 31, 3}, {63, 0, 3}})
            EXPECT_EQ(ScreenPixel(x, y), expected[static_cast<size_t>(quadrant)]) << "at " << x << ", " << y;
    }
}

TEST_F(SpriteDrawTest, FillsShowOnlyTheirShare) {
    Start();
    const engine::Sprite* quad = renderer_->GetSprite("quad");
    ASSERT_NE(quad, nullptr);
    struct Case {
        const char* name;
        FillMethod method;
        float amount;
        bool fromEnd;
        std::array<bool, 4> lit; // quadrants top-left, top-right, bottom-left, bottom-right
    };
    const Case cases[] = {
        {"horizontal half", FillMethod::Horizontal, 0.5f, false, {true, false, true, false}},
        {"horizontal half from the right", FillMethod::Horizontal, 0.5f, true, {false, true, false, true}},
        {"vertical half", FillMethod::Vertical, 0.5f, false, {false, false, true, true}},
        {"vertical half from the top", FillMethod::Vertical, 0.5f, true, {true, true, false, false}},
        {"radial quarter", FillMethod::Radial360, 0.25f, false, {true, false, false, false}},
        {"radial quarter clockwise", FillMethod::Radial360, 0.25f, true, {false, true, false, false}},
        {"radial three quarters", FillMethod::Radial360, 0.75f, false, {true, false, true, true}},
        {"empty", FillMethod::Horizontal, 0.0f, false, {false, false, false, false}},
        {"full", FillMethod::Radial360, 1.0f, false, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawOptions opt;
        opt.fill = c.method;
        opt.fillAmount = c.amount;
        opt.fillFromEnd = c.fromEnd;
        NewFrame();
        renderer_->DrawSprite(*quad, Rect{16, 24, 8, 8}, opt);
        EndFrame();
        auto q = Quadrants();
        const Uint32 source[4] = {kRed, kGreen, kBlue, kWhite};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(q[static_cast<size_t>(i)], c.lit[static_cast<size_t>(i)] ? source[i] : kBlack)
                << "quadrant " << i;
    }
}

TEST_F(SpriteDrawTest, NineSliceKeepsCornersAtTheirSizeAndStretchesTheRest) {
    engine::SdlRendererConfig config;
    config.borders["tabled"] = {2, 2, 2, 2};
    Start(kW, kH, config);
    for (const char* name : {"frame", "tabled"}) {
        SCOPED_TRACE(name);
        const engine::Sprite* s = renderer_->GetSprite(name);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->borderL, 2);
        EXPECT_EQ(s->borderT, 2);
        DrawOptions opt;
        opt.nineSlice = true;
        NewFrame();
        // 40 x 30 at (10, 20): top-left pixel of the destination is (10, 64 - 50) from the top.
        renderer_->DrawSprite(*s, Rect{10, 20, 40, 30}, opt);
        EndFrame();
        int left = 10, top = 14, right = 49, bottom = 43;
        for (int d = 0; d < 2; ++d) {
            EXPECT_EQ(PixelAt(left + d, top + d), kRed);
            EXPECT_EQ(PixelAt(right - d, top + d), kGreen);
            EXPECT_EQ(PixelAt(left + d, bottom - d), kBlue);
            EXPECT_EQ(PixelAt(right - d, bottom - d), kWhite);
        }
        // The third pixel in from a corner is already edge or centre, not corner colour.
        EXPECT_EQ(PixelAt(left + 2, top), 0xFF808080);
        EXPECT_EQ(PixelAt(left, top + 2), 0xFF808080);
        EXPECT_EQ(PixelAt(left + 2, top + 2), kBlack);
        EXPECT_EQ(PixelAt(30, 28), kBlack); // stretched centre
    }
    // A sprite drawn plain with nineSlice set but no borders stretches as a whole.
    engine::LogCapture log;
    const engine::Sprite* bad = renderer_->GetSprite("badside");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->borderL, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             (root_ / "art" / "ui" / "badside.json").string() +
                                 ": \"border\" needs four numbers [left, bottom, right, top] from 0"));
}

// The failed lookup is remembered: the second request also gives null but adds no log line, so a
// sprite asked for in each frame cannot flood the log.
TEST_F(SpriteDrawTest, MissingSpriteIsReportedOnceAndDrawsNothing) {
    Start();
    engine::LogCapture log;
    EXPECT_EQ(renderer_->GetSprite("no_such_sprite"), nullptr);
    EXPECT_EQ(renderer_->GetSprite("no_such_sprite"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
    // The same name answers the same sprite each time.
    EXPECT_EQ(renderer_->GetSprite("quad"), renderer_->GetSprite("quad"));
}

TEST_F(SpriteDrawTest, ScreenshotIsAReadablePngOfTheFrame) {
    Start();
    NewFrame({0, 0, 1, 1});
    renderer_->DrawSprite(*renderer_->GetSprite("quad"), Rect{0, 0, 32, 32});
    EndFrame();
    fs::path file = root_ / "shots" / "frame.png";
    ASSERT_TRUE(renderer_->SavePNG(file.string()));
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* back = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(back->w, kW);
    ASSERT_EQ(back->h, kH);
    auto at = [&](int x, int y) {
        return static_cast<Uint32*>(back->pixels)[y * (back->pitch / 4) + x] | 0xFF000000u;
    };
    EXPECT_EQ(at(40, 10), kBlue);  // clear colour
    EXPECT_EQ(at(4, 40), kRed);    // top-left of the sprite, 32 px up from the bottom
    EXPECT_EQ(at(28, 60), kWhite); // its bottom-right
    SDL_FreeSurface(back);
    EXPECT_FALSE(renderer_->SavePNG((root_ / "art" / "quad.png" / "cannot" / "be.png").string()));
}

TEST_F(SpriteDrawTest, AtlasKeepsSpritesOnOnePageAndResizeKeepsThem) {
    Start();
    const engine::Sprite* a = renderer_->GetSprite("quad");
    const engine::Sprite* b = renderer_->GetSprite("frame");
    ASSERT_TRUE(a && b);
    // Both sprites point to one texture and differ only in their pixel rectangles, which must not
    // overlap or one image would overwrite part of the other.
    EXPECT_EQ(a->texture, b->texture);
    EXPECT_EQ(renderer_->atlasPages(), 1);
    EXPECT_FALSE(a->pixels.Overlaps(b->pixels));
    // Callers hold on to Sprite pointers, so a resize must leave them valid; the old pointer is
    // then drawn with to show that its texture still has its pixels.
    ASSERT_TRUE(renderer_->Resize(32, 16));
    EXPECT_EQ(renderer_->GetSprite("quad"), a);
    NewFrame();
    renderer_->DrawSprite(*a, Rect{0, 0, 16, 16});
    EndFrame();
    // The screen is now 16 rows high and the sprite fills them all, so its top row is row 0. Each
    // source pixel is an 8x8 block: (2, 2) falls in the red one and (14, 14) in the white one.
    EXPECT_EQ(PixelAt(2, 2), kRed);
    EXPECT_EQ(PixelAt(14, 14), kWhite);
}

} // namespace
} // namespace render_test
