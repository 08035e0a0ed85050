/*
 * Copies images into large SDL textures and reports where each one landed. Add converts the image,
 * tries Fit on the existing pages in order, falls back to NewPage when none has room, and uploads
 * the pixels last. Pages are only appended until the destructor frees their textures, so an index
 * handed out earlier keeps naming the same page. The accessors take that index and answer null or
 * zero when it is out of range.
 */
#include "engine/render/TextureAtlas.h"

#include <SDL.h>

#include <vector>

#include "engine/util/Log.h"

namespace engine {

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, int pageSize) : renderer_(renderer), pageSize_(pageSize) {}

TextureAtlas::~TextureAtlas() {
    for (auto& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
}

SDL_Texture* TextureAtlas::texture(int page) const {
    return page >= 0 && page < pageCount() ? pages_[static_cast<size_t>(page)].texture : nullptr;
}
int TextureAtlas::pageWidth(int page) const { return page >= 0 && page < pageCount() ? pages_[static_cast<size_t>(page)].w : 0; }
int TextureAtlas::pageHeight(int page) const { return page >= 0 && page < pageCount() ? pages_[static_cast<size_t>(page)].h : 0; }

int TextureAtlas::NewPage(int w, int h, bool single) {
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        Log::Error("texture atlas: cannot create a {}x{} page: {}", w, h, SDL_GetError());
        return -1;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    // A new texture holds garbage; clear it so padding samples as transparent.
    std::vector<Uint32> zero(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    SDL_UpdateTexture(t, nullptr, zero.data(), w * 4);
    Page p;
    p.texture = t;
    p.w = w;
    p.h = h;
    p.single = single;
    pages_.push_back(std::move(p));
    return pageCount() - 1;
}

// Reserves a w by h slot, padding included, and writes its corner to x and y; when it returns
// false the page is unchanged. A 17-high request passes over a 64-high shelf (64 > 34) while 17
// free rows remain below the last shelf, but takes it once they are gone.
bool TextureAtlas::Fit(Page& p, int w, int h, int& x, int& y) {
    if (p.single) return false;
    // Best-fitting shelf: the lowest one that is tall enough and has room left.
    Shelf* best = nullptr;
    for (auto& s : p.shelves)
        if (s.height >= h && s.cursorX + w <= p.w && (!best || s.height < best->height)) best = &s;
    // A much taller shelf wastes space; open a new one if there is room for it.
    if (best && best->height > h * 2 && p.nextShelfY + h <= p.h) best = nullptr;
    if (!best) {
        if (p.nextShelfY + h > p.h || w > p.w) return false;
        p.shelves.push_back({p.nextShelfY, h, 0});
        p.nextShelfY += h;
        // Taken only after push_back, which can move the shelves and invalidate earlier pointers.
        best = &p.shelves.back();
    }
    x = best->cursorX;
    y = best->y;
    best->cursorX += w;
    return true;
}

TextureAtlas::Placement TextureAtlas::Add(SDL_Surface* image) {
    Placement out;
    if (!image) return out;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!conv) {
        Log::Error("texture atlas: cannot convert an image: {}", SDL_GetError());
        return out;
    }
    int w = conv->w, h = conv->h;
    // The extra column and row are reserved but not uploaded, so they keep the zeroes from
    // NewPage. With 2048-pixel pages, a 2048-wide image needs 2049 and so gets a page of its own,
    // unpadded.
    int pw = w + kPadding, ph = h + kPadding;
    int page = -1, x = 0, y = 0;
    if (pw > pageSize_ || ph > pageSize_) {
        page = NewPage(w, h, true);
    } else {
        for (int i = 0; i < pageCount() && page < 0; ++i)
            if (Fit(pages_[static_cast<size_t>(i)], pw, ph, x, y)) page = i;
        if (page < 0) {
            page = NewPage(pageSize_, pageSize_, false);
            if (page >= 0 && !Fit(pages_[static_cast<size_t>(page)], pw, ph, x, y)) page = -1;
        }
    }
    if (page >= 0) {
        SDL_Rect r{x, y, w, h};
        if (SDL_UpdateTexture(pages_[static_cast<size_t>(page)].texture, &r, conv->pixels, conv->pitch) != 0) {
            Log::Error("texture atlas: cannot upload an image: {}", SDL_GetError());
            page = -1;
        }
    }
    SDL_FreeSurface(conv);
    if (page >= 0) out = {page, x, y, w, h};
    return out;
}

}  // namespace engine
