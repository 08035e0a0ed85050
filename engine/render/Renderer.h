#pragma once
// Drawing interface used by the world and the interface. Coordinates are screen pixels with the
// origin at the lower-left corner, y up (the back end converts). Two back ends share it: the window's
// hardware renderer and the software renderer of headless runs, which can write PNG screenshots.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// A named image region; its pixels live in a texture atlas of the renderer.
struct Sprite {
    std::string name;
    int texture = -1;      // atlas page, -1 when not loaded
    Rect pixels;           // region in the page, in pixels (x, y from the top-left of the page)
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 16;  // 16 pixels = one world unit (one block)
    // Nine-slice borders in pixels (left, bottom, right, top); all 0 for plain sprites.
    float borderL = 0, borderB = 0, borderR = 0, borderT = 0;
    bool opaque = false;  // every pixel fully opaque: a back end may skip blending
    int width() const { return static_cast<int>(pixels.w); }
    int height() const { return static_cast<int>(pixels.h); }
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 32;  // font size in pixels (the em height; a line is a little taller)
    Color color = Color::White();
    TextAlign align = TextAlign::Center;
    bool bold = false;
    Color outline = Color::Clear();  // drawn when alpha > 0
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = true;      // wrap at the box's width; false keeps explicit line breaks only
    int outlineWidth = 2;  // pixels, when an outline is drawn
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

struct DrawOptions {
    float rotation = 0;  // degrees, counter-clockwise, about the destination's pivot
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false, flipY = false;
    Color tint = Color::White();
    FillMethod fill = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;  // horizontal fills from the right, vertical from the top, radial clockwise
    // Nine-slice: corners keep their size (times borderScale), edges and centre stretch. No fill then.
    bool nineSlice = false;
    float borderScale = 1;  // destination pixels per border pixel of the sprite
    // Tiled: the sprite repeats over the destination at tileSize pixels per copy (0: the sprite's own
    // pixel size), from the lower-left corner; partial copies at the top and right are cut.
    bool tiled = false;
    Vec2 tileSize{0, 0};
};

class Renderer {
public:
    Renderer() : instanceId_(NextInstanceId()) {}
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void BeginFrame(Color clear) = 0;
    virtual void EndFrame() = 0;

    // Finds a sprite by name (loading its image on first use); none when there is no such image.
    virtual const Sprite* GetSprite(const std::string& name) = 0;
    virtual void DrawSprite(const Sprite& sprite, const Rect& dst, const DrawOptions& opt = {}) = 0;
    virtual void FillRect(const Rect& dst, Color color) = 0;
    // Draws UTF-8 text inside a box (wrapped at the box's width); falls back across fonts per glyph.
    virtual void DrawText(const std::string& utf8, const Rect& box, const TextStyle& style) = 0;
    virtual Vec2 MeasureText(const std::string& utf8, const TextStyle& style) = 0;
    virtual void SetClip(std::optional<Rect> clip) = 0;

    // Writes what was drawn last to a PNG; false with a log line on failure.
    virtual bool SavePNG(const std::string& path) = 0;

    // Wrapped size of a text inside a box width (the size DrawText would fill); a width <= 0 does not wrap.
    virtual Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
        (void)maxWidth;
        return MeasureText(utf8, style);
    }
    // Sprites and texts handed out by this renderer stay valid for its lifetime; callers that cache
    // them key the cache by this id (unique over the run, never reused).
    uint64_t instanceId() const { return instanceId_; }

    static Renderer* Current() { return current_; }
    static void SetCurrent(Renderer* r) { current_ = r; }

private:
    static uint64_t NextInstanceId() {
        static std::atomic<uint64_t> next{1};
        return next++;
    }
    static inline Renderer* current_ = nullptr;
    uint64_t instanceId_;
};

}  // namespace engine
