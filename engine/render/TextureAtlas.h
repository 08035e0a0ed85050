#pragma once
// Packs images into a few large textures ("pages") on shelves, so that a frame of sprites binds few
// textures and the renderer's batching can merge its draws. Pages are created on demand; an image
// larger than a page gets a page of its own size.
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class TextureAtlas {
public:
    struct Placement {
        int page = -1;
        int x = 0, y = 0, w = 0, h = 0;  // pixels from the page's top-left
    };

    explicit TextureAtlas(SDL_Renderer* renderer, int pageSize = 2048);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Copies the image into a page; page -1 (with a log line) when no texture could be made.
    Placement Add(SDL_Surface* image);
    SDL_Texture* texture(int page) const;
    int pageWidth(int page) const;
    int pageHeight(int page) const;
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct Shelf {
        int y, height, cursorX;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int w = 0, h = 0;
        int nextShelfY = 0;
        std::vector<Shelf> shelves;
        bool single = false;  // holds one oversized image
    };
    bool Fit(Page& p, int w, int h, int& x, int& y);
    int NewPage(int w, int h, bool single);

    static constexpr int kPadding = 1;  // keeps neighbours out of a sprite's edge samples
    SDL_Renderer* renderer_;
    int pageSize_;
    std::vector<Page> pages_;
};

}  // namespace engine
