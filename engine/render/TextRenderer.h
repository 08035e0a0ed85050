#pragma once
// Text through SDL2_ttf: a chain of fonts where each glyph comes from the first font that has it
// (so a Chinese word inside an English label still shows), word wrapping inside a width (at spaces,
// and between any two CJK characters), line alignment, an optional outline, and a bounded LRU cache
// of rendered blocks. Blocks are rendered white and tinted when drawn, so colour changes cost nothing.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRenderer {
  public:
    struct Limits {
        size_t maxEntries = 256;
        size_t maxBytes = 32u << 20;
    };
    // A rendered text block: `w` x `h` pixels of text, drawn at an offset of -pad (the outline's room).
    struct Block {
        SDL_Texture* fill = nullptr;
        SDL_Texture* outline = nullptr; // none unless an outline was asked for
        int w = 0, h = 0, pad = 0;
    };
    struct Run {
        int font = 0; // index into the font chain
        std::string text;
    };

    TextRenderer(SDL_Renderer* renderer, std::vector<std::string> fontPaths, Limits limits);
    TextRenderer(SDL_Renderer* renderer, std::vector<std::string> fontPaths)
        : TextRenderer(renderer, std::move(fontPaths), Limits{}) {}
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // None when the text is empty or no font could be opened. wrapWidth <= 0 keeps explicit breaks only.
    const Block* Get(const std::string& utf8, int size, bool bold, int outline, int wrapWidth,
                     TextAlign align);
    Vec2 Measure(const std::string& utf8, int size, bool bold, int wrapWidth);
    // One line split into runs of the font that provides each glyph; spaces stay with their run.
    std::vector<Run> SplitRuns(std::string_view line, int size, bool bold);
    std::vector<std::string> WrapLines(const std::string& utf8, int size, bool bold, int wrapWidth);

    bool hasFont();
    size_t cachedEntries() const { return lru_.size(); }
    size_t cachedBytes() const { return bytes_; }
    uint64_t renders() const { return renders_; }
    uint64_t hits() const { return hits_; }

  private:
    struct Key {
        std::string text;
        int size, bold, outline, wrap, align;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        Block block;
        size_t bytes = 0;
    };
    struct FontFace {
        std::string path;
        bool failed = false;
    };

    static constexpr size_t kMaxOpenFonts = 64;
    // Closes every open font once there are kMaxOpenFonts; called where no font is in use.
    void TrimFonts();
    TTF_Font* Font(int index, int size, bool bold, int outline);
    int LineWidth(std::string_view line, int size, bool bold);
    int LineSkip(int size, bool bold);
    int Ascent(int size, bool bold);
    bool Render(const Key& key, Entry& out);
    SDL_Texture* RenderLayer(const std::vector<std::string>& lines, const Key& key, int outline, int blockW,
                             int blockH, int pad);
    void Evict();

    SDL_Renderer* renderer_;
    std::vector<FontFace> faces_;
    Limits limits_;
    std::map<std::tuple<int, int, int, int>, TTF_Font*> fonts_;
    std::list<Entry> lru_; // most recent first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
    size_t bytes_ = 0;
    uint64_t renders_ = 0, hits_ = 0;
    bool ttfReady_ = false;
    bool warnedNoFont_ = false;
};

// Decodes one code point from UTF-8 at `i`, advancing it; malformed bytes read as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i);

} // namespace engine
