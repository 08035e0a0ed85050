// Text: English and Chinese labels draw, a label mixing both takes each glyph from a font that has
// it, wrapping keeps lines inside the box, and the cache stays within its bounds.
#include "tests/render/RenderFixture.h"

#include "engine/render/TextRenderer.h"

namespace render_test {
namespace {

using engine::Rect;
using engine::TextAlign;
using engine::TextStyle;

class TextTest : public RenderFixture {
  protected:
    void SetUp() override {
        RenderFixture::SetUp();
        for (auto& f : SystemFonts())
            if (!fs::exists(f))
                GTEST_SKIP() << "font " << f << " is not installed (scripts/bootstrap installs it)";
    }
    void StartText(int w = 256, int h = 128, size_t cacheEntries = 256) {
        engine::SdlRendererConfig config;
        config.fonts = SystemFonts();
        config.textCacheEntries = cacheEntries;
        Start(w, h, config);
    }
    int LitIn(Rect box) {
        int top = renderer_->height() - static_cast<int>(box.y + box.h);
        return CountLit(static_cast<int>(box.x), top, static_cast<int>(box.x + box.w),
                        top + static_cast<int>(box.h));
    }
};

TEST_F(TextTest, LabelsInEitherScriptAndMixedDrawInsideTheirBox) {
    StartText();
    const Rect box{20, 40, 200, 48};
    TextStyle style;
    style.size = 24;
    for (const char* label : {"Gold 100", "金币", "Gold 金币 ×3"}) {
        SCOPED_TRACE(label);
        NewFrame();
        renderer_->DrawText(label, box, style);
        EndFrame();
        int inside = LitIn(box);
        EXPECT_GT(inside, 60);
        EXPECT_EQ(CountLit(0, 0, 256, 128), inside) << "text spilled out of its box";
    }
}

TEST_F(TextTest, EachGlyphComesFromTheFirstFontThatHasIt) {
    StartText();
    auto& text = renderer_->text();
    struct Case {
        const char* line;
        std::vector<std::pair<int, std::string>> runs;
    };
    const Case cases[] = {
        {"Gold", {{0, "Gold"}}},
        {"金币", {{1, "金币"}}},
        {"Gold 金币 x3", {{0, "Gold "}, {1, "金币 "}, {0, "x3"}}},
        {"  背包", {{1, "  背包"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::vector<std::pair<int, std::string>> got;
        for (auto& r : text.SplitRuns(c.line, 20, false))
            got.emplace_back(r.font, r.text);
        EXPECT_EQ(got, c.runs);
    }
    // With only the English font, the Chinese glyphs would be missing: the chain is what shows them.
    engine::SdlRendererConfig englishOnly;
    englishOnly.fonts = {SystemFonts()[0]};
    auto alone = engine::SdlRenderer::Offscreen(256, 128, englishOnly);
    auto runs = alone->text().SplitRuns("金币", 20, false);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].font, 0);

    // The mixed label is as wide as its parts drawn apart.
    TextStyle style;
    style.size = 20;
    float mixed = renderer_->MeasureText("Gold金币", style).x;
    float parts = renderer_->MeasureText("Gold", style).x + renderer_->MeasureText("金币", style).x;
    EXPECT_NEAR(mixed, parts, 1.0f);
    EXPECT_GT(renderer_->MeasureText("金币", style).x, 30);
}

TEST_F(TextTest, WrappingKeepsEveryLineInsideTheWidth) {
    StartText(256, 192);
    auto& text = renderer_->text();
    struct Case {
        const char* text;
        int width;
        size_t minLines;
    };
    const Case cases[] = {
        {"Break blocks to collect them, then craft new items in the backpack.", 160, 3},
        {"点击方块将其打碎，收集掉落的物品，然后在背包里制作新的物品。", 160, 3},
        {"Supercalifragilisticexpialidocious", 80, 3}, // one word wider than the box
        {"line one\nline two", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto lines = text.WrapLines(c.text, 20, false, c.width);
        EXPECT_GE(lines.size(), c.minLines);
        std::string joined;
        for (auto& l : lines) {
            if (c.width > 0) {
                TextStyle s;
                s.size = 20;
                EXPECT_LE(renderer_->MeasureText(l, s).x, static_cast<float>(c.width)) << l;
            }
            joined += l;
        }
        // Nothing but spaces and breaks is lost.
        std::string expected = c.text;
        std::erase(expected, ' ');
        std::erase(expected, '\n');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
    }
    // Closing punctuation never starts a line.
    for (auto& l : text.WrapLines(cases[1].text, 20, false, 100)) {
        EXPECT_NE(l.rfind("，", 0), 0u) << l;
        EXPECT_NE(l.rfind("。", 0), 0u) << l;
    }
    // Drawn wrapped, the label grows downwards and stays inside its box width.
    TextStyle style;
    style.size = 20;
    style.align = TextAlign::Left;
    style.valign = engine::TextVAlign::Top;
    Rect box{8, 8, 160, 176};
    NewFrame();
    renderer_->DrawText(cases[0].text, box, style);
    EndFrame();
    EXPECT_EQ(CountLit(0, 0, 256, 192), LitIn(box));
    EXPECT_GT(renderer_->MeasureText(cases[0].text, style, 160).y,
              2.5f * renderer_->MeasureText("A", style).y);
}

TEST_F(TextTest, OutlineAndColourAndAlignmentShowInThePixels) {
    StartText();
    TextStyle style;
    style.size = 32;
    style.color = {1, 0, 0, 1};
    const Rect box{0, 0, 256, 128};
    NewFrame();
    renderer_->DrawText("IIII", box, style);
    EndFrame();
    int reds = 0, others = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            Uint32 p = PixelAt(x, y) & 0xFFFFFF;
            if (p == 0xFF0000)
                ++reds;
            else if (p != 0 && (p & 0x00FFFF) != 0)
                ++others;
        }
    EXPECT_GT(reds, 50);
    EXPECT_EQ(others, 0) << "only shades of red expected";

    // An outline adds pixels of its own colour around the glyphs.
    style.outline = {0, 0, 1, 1};
    NewFrame();
    renderer_->DrawText("IIII", box, style);
    EndFrame();
    int blues = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x)
            blues += (PixelAt(x, y) & 0xFFFFFF) == 0x0000FF ? 1 : 0;
    EXPECT_GT(blues, 50);

    // Left, centre and right alignment put the text's middle where expected.
    style.outline = engine::Color::Clear();
    float w = renderer_->MeasureText("IIII", style).x;
    for (auto [align, centre] :
         {std::pair{TextAlign::Left, w / 2}, {TextAlign::Center, 128.0f}, {TextAlign::Right, 256 - w / 2}}) {
        style.align = align;
        NewFrame();
        renderer_->DrawText("IIII", box, style);
        EndFrame();
        long sum = 0, n = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 256; ++x)
                if (PixelAt(x, y) & 0xFFFFFF) sum += x, ++n;
        ASSERT_GT(n, 0);
        EXPECT_NEAR(static_cast<float>(sum) / static_cast<float>(n), centre, 4.0f);
    }
}

TEST_F(TextTest, CacheReusesBlocksAndStaysWithinItsBound) {
    StartText(256, 128, 8);
    auto& text = renderer_->text();
    TextStyle style;
    style.size = 16;
    NewFrame();
    for (int round = 0; round < 3; ++round)
        renderer_->DrawText("same label", {0, 0, 200, 40}, style);
    EXPECT_EQ(text.renders(), 1u);
    EXPECT_EQ(text.hits(), 2u);
    // A colour change reuses the block: it is drawn white and tinted.
    style.color = {0, 1, 0, 1};
    renderer_->DrawText("same label", {0, 0, 200, 40}, style);
    EXPECT_EQ(text.renders(), 1u);
    for (int i = 0; i < 30; ++i)
        renderer_->DrawText("label " + std::to_string(i), {0, 0, 200, 40}, style);
    EXPECT_EQ(text.cachedEntries(), 8u);
    EndFrame();
    // Empty text and a renderer without fonts draw nothing and do not fail.
    EXPECT_EQ(renderer_->MeasureText("", style).x, 0);
    engine::SdlRendererConfig none;
    none.fonts = {"/nonexistent/font.ttf"};
    auto bare = engine::SdlRenderer::Offscreen(32, 32, none);
    bare->BeginFrame(engine::Color::Black());
    bare->DrawText("hello", {0, 0, 32, 32}, style);
    bare->EndFrame();
    EXPECT_EQ(bare->MeasureText("hello", style).x, 0);
}

TEST_F(TextTest, OutlinedLabelsInManySizesKeepTheirFontsWhileTheyAreLaidOut) {
    // Each size opens a plain and an outlined font; past the open-font limit the cache starts over,
    // which must never close a font a label is still being drawn with.
    StartText(512, 128);
    TextStyle style;
    style.outline = {0, 0, 0, 1};
    style.outlineWidth = 3;
    const Rect box{4, 4, 500, 120};
    int drawn = 0;
    for (int round = 0; round < 3; ++round) {
        for (int size = 10; size < 90; ++size) {
            style.size = static_cast<float>(size);
            NewFrame();
            renderer_->DrawText("Gold 金币 " + std::to_string(size), box, style);
            EndFrame();
            drawn += LitIn(box) > 0;
        }
    }
    EXPECT_EQ(drawn, 3 * 80);
}

} // namespace
} // namespace render_test
