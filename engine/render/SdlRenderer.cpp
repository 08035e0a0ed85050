/*
 * Draws sprites, rectangles and text through an SDL_Renderer that targets either a window or an
 * off-screen surface. Callers give rectangles in pixels with y running up; height_ turns them into
 * SDL's y-down pixels. GetSprite loads an image by name into the atlas on first use, and
 * DrawSprite then picks a partial fill, nine-slice, tiling or a plain stretch, ending in Piece or
 * Polygon. A frame goes BeginFrame, draws, EndFrame, then ReadPixels or SavePNG if wanted, and
 * Present last. Sprite and text draws share lastTexture_ to count texture changes, so it must be
 * cleared whenever textures are destroyed.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TextureAtlas.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// Converts to ARGB8888 so that alpha is the top byte whatever the file's own format, then stops at
// the first pixel whose alpha is not 255. A failed conversion answers false, which only means the
// sprite keeps being blended.
bool IsOpaque(SDL_Surface* img) {
    SDL_Surface* c = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!c) return false;
    bool opaque = true;
    for (int y = 0; y < c->h && opaque; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface may pad its rows beyond w * 4.
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(c->pixels) + y * c->pitch);
        for (int x = 0; x < c->w && opaque; ++x)
            opaque = (row[x] >> 24) == 0xFF;
    }
    SDL_FreeSurface(c);
    return opaque;
}

// Must run before the renderer is created, since SDL reads the batching hint at that moment.
void SetHints() {
    // Pixel art: nearest filtering for every texture made from here on; merge draws into batches.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
}

} // namespace

// Returns null when neither kind of renderer can be made; the half-built object is then cleaned up
// by the destructor, which copes with null handles. The software fallback is created without the
// vsync flag.
std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window, SdlRendererConfig config,
                                                    bool vsync) {
    SetHints();
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    Uint32 flags = SDL_RENDERER_ACCELERATED;
    if (vsync) flags |= SDL_RENDERER_PRESENTVSYNC;
    r->renderer_ = SDL_CreateRenderer(window, -1, flags);
    if (!r->renderer_) {
        Log::Warn("renderer: no accelerated renderer ({}); using the software renderer", SDL_GetError());
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r->renderer_) {
        Log::Error("renderer: cannot create a renderer for the window: {}", SDL_GetError());
        return nullptr;
    }
    if (!r->Init(std::move(config))) return nullptr;
    r->RefreshOutputSize();
    return r;
}

// Sizes below 1 are raised to 1. From here on a non-null surface_ is what marks the renderer as
// off-screen, and the other methods branch on it.
std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int w, int h, SdlRendererConfig config) {
    SetHints();
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    w = std::max(1, w);
    h = std::max(1, h);
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // If the surface failed, renderer_ stays null, so the one check below catches both failures.
    if (r->surface_) r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (!r->renderer_) {
        Log::Error("renderer: cannot create an off-screen renderer of {}x{}: {}", w, h, SDL_GetError());
        return nullptr;
    }
    r->width_ = w;
    r->height_ = h;
    if (!r->Init(std::move(config))) return nullptr;
    return r;
}

// Needs renderer_ (and surface_, if off-screen) to be set already: the driver query, the atlas and
// the text renderer all work on it. config_ is stored first because the atlas and text limits are
// read from it, and Resize reads them again later.
bool SdlRenderer::Init(SdlRendererConfig config) {
    config_ = std::move(config);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        driver_ = info.name ? info.name : "";
        // A renderer on its own surface is SDL's software one, so surface_ counts as software
        // whatever the flags say.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || surface_ != nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    atlas_ = std::make_unique<TextureAtlas>(renderer_, config_.atlasPageSize);
    text_ = std::make_unique<TextRenderer>(
        renderer_, config_.fonts, TextRenderer::Limits{config_.textCacheEntries, config_.textCacheBytes});
    return true;
}

// Order matters: the text renderer and atlas were built on renderer_, so they go before it, and
// the surface goes last because the renderer draws into it. The global current pointer is cleared
// first so it does not outlive this object.
SdlRenderer::~SdlRenderer() {
    if (Renderer::Current() == this) Renderer::SetCurrent(nullptr);
    text_.reset();
    atlas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int SdlRenderer::atlasPages() const {
    return atlas_ ? atlas_->pageCount() : 0;
}

// Leaves the old size in place if SDL cannot tell the new one. Both sides are kept at 1 or more.
// Off-screen the size changes only through Resize.
void SdlRenderer::RefreshOutputSize() {
    if (surface_) return;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) {
        width_ = std::max(1, w);
        height_ = std::max(1, h);
    }
}

// The new surface and renderer are both built before anything old is touched, so a failure returns
// false with the current picture, atlas and sprites still usable. An unchanged size returns true
// without any work.
bool SdlRenderer::Resize(int w, int h) {
    if (!surface_) return false;
    w = std::max(1, w);
    h = std::max(1, h);
    if (w == width_ && h == height_) return true;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        Log::Error("renderer: cannot resize the off-screen surface to {}x{}: {}", w, h, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return false;
    }
    // From here the old renderer is torn down in the same order as in the destructor.
    text_.reset();
    atlas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
    surface_ = surface;
    renderer_ = renderer;
    width_ = w;
    height_ = h;
    // The old textures are gone, and a new one could land at the same address and be taken for the
    // one last bound.
    lastTexture_ = nullptr;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    atlas_ = std::make_unique<TextureAtlas>(renderer_, config_.atlasPageSize);
    text_ = std::make_unique<TextRenderer>(
        renderer_, config_.fonts, TextRenderer::Limits{config_.textCacheEntries, config_.textCacheBytes});
    // Sprites handed out keep their addresses; their pixels move into the new atlas.
    for (auto& [name, s] : sprites_) {
        // Marked as unloaded first, so that if the reload fails below, GetSprite returns null for
        // this name and DrawSprite skips it. Only the page and pixel rectangle are renewed;
        // borders, pivot, scale and the opaque flag stay as first loaded.
        s.texture = -1;
        Assets* a = Assets::Current();
        auto path = a ? a->PathOf(AssetKind::Image, name) : std::filesystem::path{};
        if (path.empty()) continue;
        if (SDL_Surface* img = IMG_Load(path.string().c_str())) {
            auto p = atlas_->Add(img);
            SDL_FreeSurface(img);
            if (p.page >= 0) {
                s.texture = p.page;
                s.pixels = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w),
                            static_cast<float>(p.h)};
            }
        }
    }
    return true;
}

// The size is read first because every later draw flips y with height_. Clearing lastTexture_
// makes the frame's first textured draw count as a bind, and resetting the clip stops one left set
// earlier from cutting this frame.
void SdlRenderer::BeginFrame(Color clear) {
    RefreshOutputSize();
    stats_ = {};
    lastTexture_ = nullptr;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

// Draws may still be queued by batching; the flush carries them out, so the target holds the whole
// frame.
void SdlRenderer::EndFrame() {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
}

void SdlRenderer::Present() {
    if (!surface_) SDL_RenderPresent(renderer_);
}

// ---- sprites ---------------------------------------------------------------------------------------

const Sprite* SdlRenderer::GetSprite(const std::string& name) {
    // An entry with texture -1 is one that Resize could not reload; it gives null here rather than
    // being loaded again.
    if (auto it = sprites_.find(name); it != sprites_.end())
        return it->second.texture >= 0 ? &it->second : nullptr;
    // A failed name is remembered for the life of this renderer, so its file is tried and its
    // error logged once, not every frame.
    if (missing_.count(name)) return nullptr;
    return Load(name);
}

Sprite* SdlRenderer::Load(const std::string& name) {
    auto fail = [&](const std::string& why) -> Sprite* {
        missing_.insert(name);
        Log::Error("sprite '{}' not drawn: {}", name, why);
        return nullptr;
    };
    Assets* assets = Assets::Current();
    if (!assets) return fail("no assets are loaded");
    auto path = assets->PathOf(AssetKind::Image, name);
    if (path.empty()) return fail("there is no image of that name in " + (assets->root() / "art").string());
    SDL_Surface* img = IMG_Load(path.string().c_str());
    if (!img) return fail(std::string("cannot read ") + path.string() + ": " + IMG_GetError());
    // Both the opacity test and the atlas read img, so it is freed only after them.
    bool opaque = IsOpaque(img);
    auto p = atlas_->Add(img);
    SDL_FreeSurface(img);
    if (p.page < 0) return fail("no room for it in a texture");
    // The entry is made only once nothing can fail any more, so a failed load leaves no
    // half-filled sprite. Callers hold pointers to these entries; unordered_map keeps element
    // addresses stable as it grows.
    Sprite& s = sprites_[name];
    s.name = name;
    s.texture = p.page;
    s.pixels = {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w),
                static_cast<float>(p.h)};
    s.pixelsPerUnit = config_.pixelsPerUnit;
    s.opaque = opaque;
    // Runs last because it overrides the default scale and needs the pixel size for pivotPixel and
    // the border check.
    ApplyMetadata(s, path.string());
    return &s;
}

// Each field of the sidecar is taken on its own, so a bad or absent one leaves the others in
// force. A border list that is rejected is logged and the config table is used instead.
void SdlRenderer::ApplyMetadata(Sprite& s, const std::string& pngPath) {
    bool haveBorder = false;
    std::filesystem::path side = std::filesystem::path(pngPath).replace_extension(".json");
    std::error_code ec;
    if (std::filesystem::exists(side, ec)) {
        std::ifstream in(side);
        std::stringstream ss;
        ss << in.rdbuf();
        if (auto j = TryParseJson(ss.str(), side.string()); j && j->is_object()) {
            std::vector<float> v;
            if (ReadField(*j, "border", v)) {
                if (v.size() == 4 && v[0] >= 0 && v[1] >= 0 && v[2] >= 0 && v[3] >= 0) {
                    s.borderL = v[0];
                    s.borderB = v[1];
                    s.borderR = v[2];
                    s.borderT = v[3];
                    haveBorder = true;
                } else {
                    Log::Error("{}: \"border\" needs four numbers [left, bottom, right, top] from 0",
                               side.string());
                }
            }
            if (ReadField(*j, "pivot", v) && v.size() == 2) s.pivot = {v[0], v[1]};
            // Read after "pivot", so it wins when both are given. The y is turned over: on a 16x32
            // image [8, 32] gives 8/16 = 0.5 and 1 - 32/32 = 0, the middle of the bottom edge.
            if (ReadField(*j, "pivotPixel", v) && v.size() == 2 && s.pixels.w > 0 && s.pixels.h > 0)
                s.pivot = {v[0] / s.pixels.w, 1.0f - v[1] / s.pixels.h};
            float ppu = 0;
            if (ReadField(*j, "pixelsPerUnit", ppu) && ppu > 0) s.pixelsPerUnit = ppu;
        }
    }
    // A sidecar border of [0, 0, 0, 0] counts as given, which lets a file switch off the borders
    // the table has for that name.
    if (!haveBorder) {
        if (auto it = config_.borders.find(s.name); it != config_.borders.end()) {
            s.borderL = it->second[0];
            s.borderB = it->second[1];
            s.borderR = it->second[2];
            s.borderT = it->second[3];
        }
    }
    // Borders wider than the image would turn the middle inside out.
    if (s.borderL + s.borderR > s.pixels.w) s.borderL = s.borderR = 0;
    // Height is judged apart from width, so borders too tall for the image are dropped while side
    // borders that fit stay.
    if (s.borderB + s.borderT > s.pixels.h) s.borderB = s.borderT = 0;
}

// The tint is set on every call, even when the page has not changed, because many sprites share
// one page and the colour mods belong to the texture.
void SdlRenderer::Bind(int page, Color tint) {
    SDL_Texture* t = atlas_->texture(page);
    if (t != lastTexture_) {
        ++stats_.textureBinds;
        lastTexture_ = t;
    }
    SDL_Color c = ToSdl(tint);
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
}

void SdlRenderer::Piece(const Sprite& s, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
                        float dh, const DrawOptions& opt, float dstLeft, float dstTop, float dstW, float dstH,
                        float cx, float cy) {
    // Empty parts are normal here: a nine-slice without a left border asks for a column of width
    // 0.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    // Mirrors the piece's place within the whole destination; the flip flag below mirrors its
    // pixels. In a destination 100 wide, a piece at 0 with width 10 moves to 90, so flipped
    // nine-slice corners change sides.
    if (opt.flipX) dx = dstW - dx - dw;
    if (opt.flipY) dy = dstH - dy - dh;
    SDL_Rect src{static_cast<int>(s.pixels.x + sx), static_cast<int>(s.pixels.y + sy), static_cast<int>(sw),
                 static_cast<int>(sh)};
    SDL_FRect d{dstLeft + dx, dstTop + dy, dw, dh};
    int flip = (opt.flipX ? SDL_FLIP_HORIZONTAL : 0) | (opt.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Texture* t = atlas_->texture(s.texture);
    // Counted once per piece, however many bands StretchInBands splits it into.
    ++stats_.draws;
    // Software blending is the costly part of a frame of opaque blocks; skip it where it changes nothing.
    if (software_)
        SDL_SetTextureBlendMode(t, s.opaque && opt.tint.a >= 1 && opt.rotation == 0 ? SDL_BLENDMODE_NONE
                                                                                    : SDL_BLENDMODE_BLEND);
    if (opt.rotation == 0) {
        // Unturned pieces snap their edges to whole pixels, so neighbours meet without seams.
        float x0 = std::round(d.x), y0 = std::round(d.y), x1 = std::round(d.x + d.w),
              y1 = std::round(d.y + d.h);
        // A piece from 10.6 to 11.4 has both edges round to 11 and vanishes; its neighbours' edges
        // round to 11 too, so they close the gap.
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                   static_cast<int>(y1 - y0)};
        // A false result means nothing was drawn, and the ordinary copy below takes over.
        if (software_ && StretchInBands(t, src, r, opt.flipX, opt.flipY)) return;
        if (flip == 0)
            SDL_RenderCopy(renderer_, t, &src, &r);
        else
            SDL_RenderCopyEx(renderer_, t, &src, &r, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    // SDL wants the centre relative to this piece's corner. cx and cy are screen positions shared
    // by all pieces of a sprite, so the pieces turn together as one picture.
    SDL_FPoint centre{cx - d.x, cy - d.y};
    // SDL turns clockwise for positive degrees, while rotation here is counter-clockwise as in
    // Polygon, hence the minus sign.
    SDL_RenderCopyExF(renderer_, t, &src, &d, -static_cast<double>(opt.rotation), &centre,
                      static_cast<SDL_RendererFlip>(flip));
}

// SDL's software renderer scales a piece that reaches past the screen into a temporary surface of
// the piece's whole size first (the sky, a few texels stretched over several screens, made it
// tens of megabytes every frame). A few texels blown up large are drawn instead as one band per
// texel, each cut to the screen: a band is one texel's colour all over, so cutting it changes
// nothing, and every band lies inside the screen, which SDL scales directly.
bool SdlRenderer::StretchInBands(SDL_Texture* t, const SDL_Rect& src, const SDL_Rect& dst, bool flipX, bool flipY) {
    // Only texels blown up to 64 pixels or more each, and not too many of them on screen: for a
    // sprite scaled a few times over (a block at the screen's edge), SDL's own small copy is cheaper
    // than a call per texel.
    constexpr int kMostBands = 4096;
    constexpr long long kLeastBandArea = 64;
    const int outW = width_, outH = height_;
    bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= outW && dst.y + dst.h <= outH;
    // Pieces wholly on screen are left to SDL, as are those shrunk on either axis, and an empty
    // source would divide by zero in edge. The area test is on the average: a 4x4 source needs 64
    // * 16 = 1024 pixels, such as 32x32. It is done in long long because large stretches can
    // overflow int.
    if (inside || dst.w < src.w || dst.h < src.h || src.w <= 0 || src.h <= 0 ||
        static_cast<long long>(dst.w) * dst.h < kLeastBandArea * src.w * src.h)
        return false;
    // Texel i of a row covers [edge(i), edge(i + 1)) of the piece, rounded as piece edges are.
    auto edge = [](int origin, int length, int texels, int i) {
        // Working from the index rather than adding up widths makes band i end exactly where band
        // i + 1 begins. A length of 100 over 3 texels gives edges 0, 33, 67 and 100.
        return origin + static_cast<int>(std::lround(static_cast<double>(i) * length / texels));
    };
    // Finds the half-open range [first, last) of texels that touch the screen. With origin -100,
    // length 300, 3 texels and limit 150 the edges are -100, 0, 100 and 200: texel 0 ends at 0 and
    // is skipped, leaving 1 and 2.
    auto visible = [&](int origin, int length, int texels, int limit, int& first, int& last) {
        first = 0;
        while (first < texels && edge(origin, length, texels, first + 1) <= 0) ++first;
        last = texels;
        while (last > first && edge(origin, length, texels, last - 1) >= limit) --last;
    };
    int i0, i1, j0, j1;
    visible(dst.x, dst.w, src.w, outW, i0, i1);
    visible(dst.y, dst.h, src.h, outH, j0, j1);
    // Tested before the first copy, so giving up here cannot leave a piece drawn in part.
    if (static_cast<long long>(i1 - i0) * (j1 - j0) > kMostBands) return false;
    for (int j = j0; j < j1; ++j) {
        int y0 = std::max(0, edge(dst.y, dst.h, src.h, j)), y1 = std::min(outH, edge(dst.y, dst.h, src.h, j + 1));
        if (y1 <= y0) continue;
        for (int i = i0; i < i1; ++i) {
            int x0 = std::max(0, edge(dst.x, dst.w, src.w, i)), x1 = std::min(outW, edge(dst.x, dst.w, src.w, i + 1));
            if (x1 <= x0) continue;
            // Bands are laid out in screen order, so a flip picks the texel from the other end:
            // with 4 texels, band 0 shows texel 3.
            SDL_Rect texel{src.x + (flipX ? src.w - 1 - i : i), src.y + (flipY ? src.h - 1 - j : j), 1, 1};
            SDL_Rect band{x0, y0, x1 - x0, y1 - y0};
            SDL_RenderCopy(renderer_, t, &texel, &band);
        }
    }
    // Also true when no texel is visible: there is nothing to draw, and the caller need not try.
    return true;
}

// Each uv point is both a place in the destination and the matching place in the image, so a
// partial fill uncovers the picture instead of squeezing it. Fewer than three points draw nothing.
void SdlRenderer::Polygon(const Sprite& s, const Rect& dst, const DrawOptions& opt, const Vec2* uv,
                          int count) {
    if (count < 3) return;
    SDL_Texture* t = atlas_->texture(s.texture);
    // Geometry takes its tint from the vertices.
    Bind(s.texture, Color::White());
    // Piece may have switched blending off on this page, which other sprites share, so it is set
    // again here.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    float pw = static_cast<float>(atlas_->pageWidth(s.texture)),
          ph = static_cast<float>(atlas_->pageHeight(s.texture));
    float px = dst.x + opt.pivot.x * dst.w, py = dst.y + opt.pivot.y * dst.h;
    float rad = opt.rotation * 3.14159265358979f / 180.0f, c = std::cos(rad), sn = std::sin(rad);
    SDL_Color col = ToSdl(opt.tint);
    std::vector<SDL_Vertex> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // Turned about the pivot in y-up pixels, where the usual formulas run counter-clockwise; y
        // is flipped to the screen only when the vertex is stored.
        float x = dst.x + uv[i].x * dst.w - px, y = dst.y + uv[i].y * dst.h - py;
        float rx = x * c - y * sn + px, ry = x * sn + y * c + py;
        // A flip changes only what is sampled; the shape stays where it is.
        float su = opt.flipX ? 1 - uv[i].x : uv[i].x, sv = opt.flipY ? 1 - uv[i].y : uv[i].y;
        // The software renderer truncates texel coordinates; a hair past the edge keeps exact edges exact.
        constexpr float kNudge = 1.0f / 256;
        // Texture coordinates are fractions of the whole atlas page. A sprite at x 64 with width
        // 16 on a 2048 page puts su = 0.5 at 72/2048, before the nudge. 1 - sv is used because
        // image rows run downwards.
        v[static_cast<size_t>(i)] = {{rx, static_cast<float>(height_) - ry},
                                     col,
                                     {(s.pixels.x + su * s.pixels.w + kNudge) / pw,
                                      (s.pixels.y + (1 - sv) * s.pixels.h + kNudge) / ph}};
    }
    if (count == 4) {
        // SDL draws an axis-aligned quad as a copy and reads its corners from vertex 0 = top-left.
        int first = 0;
        // With y down, the smallest x + y marks the top-left corner: (10,20), (50,20), (50,60),
        // (10,60) sum to 30, 70, 110 and 70.
        for (int i = 1; i < 4; ++i)
            if (v[static_cast<size_t>(i)].position.x + v[static_cast<size_t>(i)].position.y <
                v[static_cast<size_t>(first)].position.x + v[static_cast<size_t>(first)].position.y)
                first = i;
        // Rotating the list changes only the starting vertex. The radial sectors that have four
        // points sweep at most 135 degrees and are convex, so the fan below may start from any of
        // their corners.
        std::rotate(v.begin(), v.begin() + first, v.end());
    }
    std::vector<int> idx;
    idx.reserve(static_cast<size_t>(count - 2) * 3);
    // A fan round vertex 0: five points give (0,1,2), (0,2,3) and (0,3,4). Radial sectors of five
    // or more points rely on their centre being vertex 0, since past a half turn they are no
    // longer convex.
    for (int i = 1; i + 1 < count; ++i)
        idx.insert(idx.end(), {0, i, i + 1});
    ++stats_.draws;
    SDL_RenderGeometry(renderer_, t, v.data(), count, idx.data(), static_cast<int>(idx.size()));
}

void SdlRenderer::DrawFilled(const Sprite& s, const Rect& dst, const DrawOptions& opt) {
    float a = Clamp01(opt.fillAmount);
    if (opt.fill == FillMethod::Horizontal || opt.fill == FillMethod::Vertical) {
        // The covered span along the axis, from left or bottom: 0.25 gives 0 to 0.25, or 0.75 to 1
        // when filled from the end.
        float lo = opt.fillFromEnd ? 1 - a : 0, hi = opt.fillFromEnd ? 1 : a;
        Vec2 q[4];
        // Clockwise on screen from the top-left: the order SDL expects when it turns a quad into a copy.
        if (opt.fill == FillMethod::Horizontal)
            q[0] = {lo, 1}, q[1] = {hi, 1}, q[2] = {hi, 0}, q[3] = {lo, 0};
        else
            q[0] = {0, hi}, q[1] = {1, hi}, q[2] = {1, lo}, q[3] = {0, lo};
        Polygon(s, dst, opt, q, 4);
        return;
    }
    // Radial: a sector from the top, counter-clockwise (clockwise from the end), cut at the rectangle.
    constexpr float kPi = 3.14159265358979f;
    float dir = opt.fillFromEnd ? -1.0f : 1.0f;
    float start = kPi / 2, sweep = a * 2 * kPi;
    // Pushes a direction out from the centre until its larger component reaches 0.5, which is the
    // edge of the unit square; 45 degrees gives (1, 1). The larger of |cos| and |sin| is at least
    // about 0.707, so the division is never by zero.
    auto edge = [](float ang) {
        float dx = std::cos(ang), dy = std::sin(ang);
        float t = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
        return Vec2{0.5f + dx * t, 0.5f + dy * t};
    };
    std::vector<Vec2> pts{{0.5f, 0.5f}, edge(start)};
    // Corners of the rectangle lie at 45 + 90k degrees; add those the sector passes.
    for (int k = 0; k < 8; ++k) {
        float along = kPi / 4 + static_cast<float>(k) * kPi / 2; // a corner's angle from the start
        // A corner exactly at the end of the sweep is left to the final point. For 0.25 the sweep
        // is 90 degrees: the corner at 45 is added and 135 stops the loop, giving centre, (0.5,
        // 1), (0, 1) and (0, 0.5). A full sweep passes four corners.
        if (along >= sweep) break;
        pts.push_back(edge(start + dir * along));
    }
    pts.push_back(edge(start + dir * sweep));
    Polygon(s, dst, opt, pts.data(), static_cast<int>(pts.size()));
}

// Cuts source and destination at matching lines into a 3x3 grid: corners keep the scaled border
// size, edges stretch along one axis and the middle along both. Borders are in source pixels, and
// borderScale gives their size on screen.
void SdlRenderer::DrawNineSlice(const Sprite& s, const Rect& dst, const DrawOptions& opt) {
    float W = s.pixels.w, H = s.pixels.h;
    float k = std::max(0.0f, opt.borderScale);
    float dl = s.borderL * k, dr = s.borderR * k, db = s.borderB * k, dt = s.borderT * k;
    // A destination smaller than the borders shrinks them alike.
    if (dl + dr > dst.w && dl + dr > 0) {
        // Borders of 8 and 8 in a width of 12 give 0.75, so each becomes 6 and the middle column
        // has no width, which Piece skips.
        float f = dst.w / (dl + dr);
        dl *= f;
        dr *= f;
    }
    if (db + dt > dst.h && db + dt > 0) {
        float f = dst.h / (db + dt);
        db *= f;
        dt *= f;
    }
    float left = dst.x, top = static_cast<float>(height_) - (dst.y + dst.h);
    // The pivot is measured from the bottom, so its y is turned over to become a screen position.
    float cx = left + opt.pivot.x * dst.w, cy = top + (1 - opt.pivot.y) * dst.h;
    const float sxs[4] = {0, s.borderL, W - s.borderR, W};
    // Rows are listed from the image's top, so the top border comes first here and in dys.
    const float sys[4] = {0, s.borderT, H - s.borderB, H};
    const float dxs[4] = {0, dl, dst.w - dr, dst.w};
    const float dys[4] = {0, dt, dst.h - db, dst.h};
    // One bind serves all nine pieces, as they share the page and tint.
    Bind(s.texture, opt.tint);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Piece(s, sxs[c], sys[r], sxs[c + 1] - sxs[c], sys[r + 1] - sys[r], dxs[c], dys[r],
                  dxs[c + 1] - dxs[c], dys[r + 1] - dys[r], opt, left, top, dst.w, dst.h, cx, cy);
}

// Repeats the whole image from the destination's lower-left corner, at tileSize or, where that is
// not positive, at the image's own pixel size. Tiles that cross the right or top edge are cut, not
// squeezed.
void SdlRenderer::DrawTiled(const Sprite& s, const Rect& dst, const DrawOptions& opt) {
    float tw = opt.tileSize.x > 0 ? opt.tileSize.x : s.pixels.w;
    float th = opt.tileSize.y > 0 ? opt.tileSize.y : s.pixels.h;
    if (tw <= 0 || th <= 0) return;
    // Guard against a tiny tile over a huge area.
    if ((dst.w / tw) * (dst.h / th) > 16384) {
        // Makes square tiles, each a 16384th of the area: a 2048x2048 destination gets 16-pixel
        // tiles, 128 each way.
        tw = th = std::sqrt(dst.w * dst.h / 16384.0f);
    }
    float left = dst.x, top = static_cast<float>(height_) - (dst.y + dst.h);
    float cx = left + opt.pivot.x * dst.w, cy = top + (1 - opt.pivot.y) * dst.h;
    Bind(s.texture, opt.tint);
    // The small slack stops rounding in the running sum from adding a sliver of a row at the end.
    for (float y = 0; y < dst.h - 0.01f; y += th) {
        float ph = std::min(th, dst.h - y);
        // A cut tile takes the same share of the source: 8 pixels left of a 32-pixel tile on a
        // 16-pixel image keeps 4 rows. At least one is kept, because Piece drops an empty source.
        float sh = std::max(1.0f, std::round(ph / th * s.pixels.h));
        for (float x = 0; x < dst.w - 0.01f; x += tw) {
            float pw = std::min(tw, dst.w - x);
            float sw = std::max(1.0f, std::round(pw / tw * s.pixels.w));
            // Rows run up from the bottom; a cut tile at the top keeps its lower part.
            Piece(s, 0, s.pixels.h - sh, sw, sh, x, dst.h - y - ph, pw, ph, opt, left, top, dst.w, dst.h, cx,
                  cy);
        }
    }
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const Rect& dstIn, const DrawOptions& optIn) {
    // Covers sprites that Resize could not reload, which keep their address but have no page.
    if (sprite.texture < 0 || !atlas_->texture(sprite.texture) || optIn.tint.a <= 0) return;
    Rect dst = dstIn;
    DrawOptions opt = optIn;
    // A negative extent mirrors the image.
    if (dst.w < 0) {
        // The pivot is mirrored too, so it stays on the same point: x 100 with width -40 and pivot
        // 0.2 means 92, and after the change 60 + 0.8 * 40 is 92 again.
        dst.x += dst.w;
        dst.w = -dst.w;
        opt.flipX = !opt.flipX;
        opt.pivot.x = 1 - opt.pivot.x;
    }
    if (dst.h < 0) {
        dst.y += dst.h;
        dst.h = -dst.h;
        opt.flipY = !opt.flipY;
        opt.pivot.y = 1 - opt.pivot.y;
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    // A partial fill takes precedence and draws the plain stretched image, without borders or
    // tiling. A fill of 1 or more falls through to the normal modes, and 0 or less draws nothing.
    // After that, nine-slice is preferred to tiling.
    if (opt.fill != FillMethod::None && opt.fillAmount < 1) {
        if (opt.fillAmount > 0) DrawFilled(sprite, dst, opt);
        return;
    }
    bool hasBorder = sprite.borderL > 0 || sprite.borderR > 0 || sprite.borderB > 0 || sprite.borderT > 0;
    if (opt.nineSlice && hasBorder) return DrawNineSlice(sprite, dst, opt);
    if (opt.tiled) return DrawTiled(sprite, dst, opt);
    // The top edge on screen: with height 600, a sprite at y 100 and 50 tall starts at 450.
    float left = dst.x, top = static_cast<float>(height_) - (dst.y + dst.h);
    Bind(sprite.texture, opt.tint);
    Piece(sprite, 0, 0, sprite.pixels.w, sprite.pixels.h, 0, 0, dst.w, dst.h, opt, left, top, dst.w, dst.h,
          left + opt.pivot.x * dst.w, top + (1 - opt.pivot.y) * dst.h);
}

// ---- shapes, text, clip, pixels --------------------------------------------------------------------

void SdlRenderer::FillRect(const Rect& dst, Color color) {
    if (color.a <= 0 || dst.w <= 0 || dst.h <= 0) return;
    SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    float top = static_cast<float>(height_) - (dst.y + dst.h);
    // Edges are rounded, not the size, in the same way as in Piece, so rectangles meet each other
    // and unturned sprites without gaps.
    float x0 = std::round(dst.x), y0 = std::round(top), x1 = std::round(dst.x + dst.w),
          y1 = std::round(top + dst.h);
    SDL_Rect r{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
               static_cast<int>(y1 - y0)};
    ++stats_.draws;
    SDL_RenderFillRect(renderer_, &r);
}

void SdlRenderer::DrawText(const std::string& utf8, const Rect& box, const TextStyle& style) {
    if (utf8.empty() || (style.color.a <= 0 && style.outline.a <= 0)) return;
    int size = std::max(1, static_cast<int>(std::lround(style.size)));
    // An invisible outline is requested as width 0; a visible one is at least 1 pixel wide.
    int outline = style.outline.a > 0 ? std::max(1, style.outlineWidth) : 0;
    int wrap = style.wrap ? static_cast<int>(std::floor(box.w)) : 0;
    const TextRenderer::Block* b =
        text_->Get(utf8, size, style.bold, outline, wrap > 0 ? wrap : 0, style.align);
    if (!b) return;
    // Still y-up here: y is the bottom of the text, so top alignment adds all the spare height.
    // Text larger than its box makes the spare space negative and runs over the edge opposite its
    // alignment, or over both when centred.
    float x = box.x, y = box.y;
    if (style.align == TextAlign::Center)
        x += (box.w - static_cast<float>(b->w)) * 0.5f;
    else if (style.align == TextAlign::Right)
        x += box.w - static_cast<float>(b->w);
    if (style.valign == TextVAlign::Top)
        y += box.h - static_cast<float>(b->h);
    else if (style.valign == TextVAlign::Middle)
        y += (box.h - static_cast<float>(b->h)) * 0.5f;
    // The textures carry b->pad extra pixels on every side, so the rectangle grows outwards and
    // the text itself stays aligned to the box.
    SDL_Rect r{static_cast<int>(std::lround(x)) - b->pad,
               static_cast<int>(std::lround(static_cast<float>(height_) - y - static_cast<float>(b->h))) -
                   b->pad,
               b->w + 2 * b->pad, b->h + 2 * b->pad};
    auto blit = [&](SDL_Texture* t, Color c) {
        if (!t || c.a <= 0) return;
        SDL_Color k = ToSdl(c);
        SDL_SetTextureColorMod(t, k.r, k.g, k.b);
        SDL_SetTextureAlphaMod(t, k.a);
        // Text textures are not atlas pages, so Bind cannot be used, but the change is recorded in
        // the same lastTexture_ to keep the count right across sprites and text.
        if (t != lastTexture_) ++stats_.textureBinds;
        lastTexture_ = t;
        ++stats_.draws;
        SDL_RenderCopy(renderer_, t, nullptr, &r);
    };
    // The outline goes down first so that the fill covers its inner part.
    if (outline > 0) blit(b->outline, style.outline);
    blit(b->fill, style.color);
}

Vec2 SdlRenderer::MeasureText(const std::string& utf8, const TextStyle& style) {
    return MeasureText(utf8, style, 0);
}

// Rounds the size just as DrawText does, so layout based on this matches what is drawn. A maxWidth
// of 0 or less measures without wrapping, and the outline is not taken into account.
Vec2 SdlRenderer::MeasureText(const std::string& utf8, const TextStyle& style, float maxWidth) {
    int size = std::max(1, static_cast<int>(std::lround(style.size)));
    return text_->Measure(utf8, size, style.bold, maxWidth > 0 ? static_cast<int>(std::floor(maxWidth)) : 0);
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Clip edges are rounded like sprite and rectangle edges, so a clip equal to a drawn rectangle
    // cuts exactly at its border.
    int x0 = static_cast<int>(std::lround(clip->x)), x1 = static_cast<int>(std::lround(clip->x + clip->w));
    int y0 = static_cast<int>(std::lround(static_cast<float>(height_) - (clip->y + clip->h)));
    int y1 = static_cast<int>(std::lround(static_cast<float>(height_) - clip->y));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    // An empty clip must hide everything; SDL reads a 0x0 rectangle as "no clip", so clip off-screen.
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

// The copy is width_ by height_, the same size the draws were laid out for. The surface is freed
// here if reading fails; otherwise it belongs to the caller.
SDL_Surface* SdlRenderer::ReadPixels() {
    SDL_RenderFlush(renderer_);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out->pixels, out->pitch) != 0) {
        Log::Error("renderer: cannot read the frame's pixels: {}", SDL_GetError());
        SDL_FreeSurface(out);
        return nullptr;
    }
    return out;
}

bool SdlRenderer::SavePNG(const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // An error here is not reported by itself; if the folder is not there, writing the PNG fails
    // and is logged below.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SDL_Surface* px = ReadPixels();
    if (!px) return false;
    bool ok = IMG_SavePNG(px, path.c_str()) == 0;
    if (!ok) Log::Error("renderer: cannot write {}: {}", path, IMG_GetError());
    SDL_FreeSurface(px);
    return ok;
}

} // namespace engine
