#pragma once
// The SDL2 back end of the drawing interface, for both the window (an accelerated SDL_Renderer with
// vsync, falling back to SDL's software renderer) and headless runs (a software renderer on a surface
// of its own, which needs no video driver or display). Sprites are loaded by name from the image
// assets and packed into atlas pages; they draw with nearest filtering. Text goes through TextRenderer.
//
// Sprite metadata: "<name>.json" next to "<name>.png" may hold
//   {"border": [l, b, r, t], "pivot": [x, y], "pivotPixel": [x, y], "pixelsPerUnit": n}
// border: nine-slice borders in pixels (left, bottom, right, top); pivot: normalised from the lower-left;
// pivotPixel: pixels from the image's top-left (what a paint program shows). Without a sidecar the
// borders come from the table given in the config (SdlRendererConfig::borders).
#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Window;
struct SDL_Texture;

namespace engine {

class TextureAtlas;
class TextRenderer;

struct SdlRendererConfig {
    using BorderTable = std::map<std::string, std::array<float, 4>>;
    // Font chain for text, in order of preference; each glyph comes from the first that has it.
    std::vector<std::string> fonts;
    // Nine-slice borders (l, b, r, t) by sprite name, for sprites without a sidecar file.
    BorderTable borders;
    int atlasPageSize = 2048;
    float pixelsPerUnit = 16;
    size_t textCacheEntries = 256;
    size_t textCacheBytes = 32u << 20;
};

class SdlRenderer : public Renderer {
  public:
    struct FrameStats {
        int draws = 0;        // sprite pieces, rectangles, text blocks and polygons submitted
        int textureBinds = 0; // changes of texture between consecutive draws
    };

    // A renderer on a window: accelerated with vsync when it can, SDL's software renderer otherwise.
    static std::unique_ptr<SdlRenderer> ForWindow(SDL_Window* window, SdlRendererConfig config,
                                                  bool vsync = true);
    // A renderer on an off-screen surface of w x h pixels; works with no video driver at all.
    static std::unique_ptr<SdlRenderer> Offscreen(int w, int h, SdlRendererConfig config);
    ~SdlRenderer() override;

    int width() const override { return width_; }
    int height() const override { return height_; }
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    // Shows the frame on the window (nothing off-screen). Screenshots are taken before this.
    void Present();

    const Sprite* GetSprite(const std::string& name) override;
    void DrawSprite(const Sprite& sprite, const Rect& dst, const DrawOptions& opt = {}) override;
    void FillRect(const Rect& dst, Color color) override;
    void DrawText(const std::string& utf8, const Rect& box, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style) override;
    Vec2 MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) override;
    void SetClip(std::optional<Rect> clip) override;
    bool SavePNG(const std::string& path) override;

    // Off-screen only: a new surface of w x h (the loaded sprites stay).
    bool Resize(int w, int h);
    // Window only: re-reads the drawable size after the window changed (high-DPI aware).
    void RefreshOutputSize();
    // Reads the last frame's pixels (ARGB8888); the caller frees the surface. None on failure.
    SDL_Surface* ReadPixels();

    SDL_Renderer* sdl() const { return renderer_; }
    bool isSoftware() const { return software_; }
    bool isOffscreen() const { return surface_ != nullptr; }
    const std::string& driverName() const { return driver_; }
    const FrameStats& stats() const { return stats_; }
    TextRenderer& text() { return *text_; }
    int atlasPages() const;

  private:
    SdlRenderer() = default;
    bool Init(SdlRendererConfig config);
    Sprite* Load(const std::string& name);
    void ApplyMetadata(Sprite& s, const std::string& pngPath);
    void Bind(int page, Color tint);
    // Draws part of a sprite (source pixels from the sprite's top-left) into part of the destination
    // (pixels from the destination's top-left, screen orientation), turned about `centre` (absolute).
    // A piece blown up past the screen, drawn texel by texel (software only); false when not such a piece.
    bool StretchInBands(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY);
    void Piece(const Sprite& s, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
               float dh, const DrawOptions& opt, float dstLeft, float dstTop, float dstW, float dstH,
               float cx, float cy);
    // A convex polygon of the sprite given in normalised destination coordinates (0..1, y up).
    void Polygon(const Sprite& s, const Rect& dst, const DrawOptions& opt, const Vec2* uv, int count);
    void DrawFilled(const Sprite& s, const Rect& dst, const DrawOptions& opt);
    void DrawNineSlice(const Sprite& s, const Rect& dst, const DrawOptions& opt);
    void DrawTiled(const Sprite& s, const Rect& dst, const DrawOptions& opt);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr; // off-screen target
    bool software_ = false;
    std::string driver_;
    int width_ = 0, height_ = 0;
    SdlRendererConfig config_;
    std::unique_ptr<TextureAtlas> atlas_;
    std::unique_ptr<TextRenderer> text_;
    std::unordered_map<std::string, Sprite> sprites_;
    std::set<std::string> missing_;
    FrameStats stats_;
    SDL_Texture* lastTexture_ = nullptr;
};

} // namespace engine
