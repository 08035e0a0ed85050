/*
 * Turns UTF-8 text into white textures and keeps them in a least-recently-used cache. Get looks
 * the text and its layout options up in index_; on a miss Render wraps the lines, measures them
 * and has RenderLayer draw the fill and the optional outline, then Evict trims the cache.
 * Measuring and drawing both go through SplitRuns, which picks a font for each character, so their
 * widths agree. Fonts are closed only by TrimFonts, at the start of Get and Measure, and by the
 * destructor. A block returned by Get lives in lru_, and a later Get may evict it.
 */
#include "engine/render/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {

// The caller must make sure that i is below s.size(), as the first byte is read unchecked.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    // The lead byte's high bits give the number of bytes that follow: 0xE4 shifted right by 4 is
    // 0xE, so two. A stray continuation byte matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra == 0) {
        ++i;
        return c;
    }
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        // Only one byte is skipped, so callers' loops move on and decoding can pick up at the next
        // valid lead byte. A three-byte character cut after two bytes reads as two U+FFFD.
        ++i;
        return U'\uFFFD';
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three extra
    // bytes. For E4 BD A0 the value goes 0x4, 0x13D, 0x4F60.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<size_t>(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

namespace {

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Scripts written without spaces: a line may break between any two of their characters.
bool IsCjk(char32_t c) {
    // These ranges also contain the ideographic space and the full-width punctuation, so WrapLines
    // tests IsSpace and IsClosingPunct first.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Punctuation that must not begin a line; it stays with the character before it.
bool IsClosingPunct(char32_t c) {
    switch (c) {
    case U'，':
    case U'。':
    case U'！':
    case U'？':
    case U'、':
    case U'；':
    case U'：':
    case U'）':
    case U'」':
    case U'』':
    case U'》':
    case U'…':
    case ',':
    case '.':
    case '!':
    case '?':
    case ';':
    case ':':
    case ')':
        return true;
    default:
        return false;
    }
}

void AppendUtf8(std::string& out, std::string_view s, size_t from, size_t to) {
    out.append(s.substr(from, to - from));
}

std::string RightTrim(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    // The ideographic space is three bytes.
    while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\xE3\x80\x80") == 0)
        s.resize(s.size() - 3);
    return s;
}

} // namespace

size_t TextRenderer::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<std::string>{}(k.text);
    // The multiply before each value makes its position count, so size 2 with wrap 3 and size 3
    // with wrap 2 mix differently. A field added to Key joins its == by itself but has to be added
    // here by hand.
    for (int v : {k.size, k.bold, k.outline, k.wrap, k.align})
        h = h * 1000003u ^ static_cast<size_t>(v);
    return h;
}

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::vector<std::string> fontPaths, Limits limits)
    : renderer_(renderer), limits_(limits) {
    for (auto& p : fontPaths)
        if (!p.empty()) faces_.push_back({p, false});
    // A failed start leaves a usable object: Font then returns null, Get returns null and Measure
    // gives a zero size.
    if (TTF_Init() != 0)
        Log::Error("text: cannot start SDL_ttf: {}", TTF_GetError());
    else
        ttfReady_ = true;
}

// renderer_ is not owned, but it must still be alive here because the textures belong to it. Fonts
// are closed before TTF_Quit, which shuts down the library they depend on.
TextRenderer::~TextRenderer() {
    for (auto& e : lru_) {
        if (e.block.fill) SDL_DestroyTexture(e.block.fill);
        if (e.block.outline) SDL_DestroyTexture(e.block.outline);
    }
    for (auto& [k, f] : fonts_)
        TTF_CloseFont(f);
    if (ttfReady_) TTF_Quit();
}

void TextRenderer::TrimFonts() {
    // Many sizes in use; start over rather than keep every face open. Rendered blocks stay valid.
    // Only between texts: a text being laid out holds several of these fonts at once.
    if (fonts_.size() < kMaxOpenFonts) return;
    // The limit is checked only here, so a text that starts just below it can still open more
    // fonts than that while it is laid out.
    for (auto& [k, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* TextRenderer::Font(int index, int size, bool bold, int outline) {
    if (!ttfReady_ || index < 0 || index >= static_cast<int>(faces_.size())) return nullptr;
    FontFace& face = faces_[static_cast<size_t>(index)];
    if (face.failed) return nullptr;
    // Bold and outline are settings on the font handle itself, so each combination needs its own;
    // changing a shared one would alter the widths of other texts.
    auto key = std::make_tuple(index, size, bold ? 1 : 0, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(face.path.c_str(), std::max(1, size));
    if (!f) {
        Log::Error("text: cannot open font {}: {}", face.path, TTF_GetError());
        // One failure rules the face out at every size, which avoids a new attempt and a new log
        // line for each text.
        face.failed = true;
        return nullptr;
    }
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    fonts_[key] = f;
    return f;
}

bool TextRenderer::hasFont() {
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (Font(i, 16, false, 0)) return true;
    if (!warnedNoFont_) {
        warnedNoFont_ = true;
        Log::Error("text: no font could be opened; texts are not drawn (check the font settings)");
    }
    return false;
}

// Each character goes to the first face that has its glyph, or to the first face that opens when
// none has it. With a Latin face 0 and a Chinese face 1, " a 你" becomes " a " in face 0 and "你" in
// face 1. The result is empty when no face opens.
std::vector<TextRenderer::Run> TextRenderer::SplitRuns(std::string_view line, int size, bool bold) {
    std::vector<Run> runs;
    int fallback = -1;
    for (int i = 0; i < static_cast<int>(faces_.size()) && fallback < 0; ++i)
        if (Font(i, size, bold, 0)) fallback = i;
    if (fallback < 0) return runs;
    std::string pendingSpaces;
    size_t i = 0;
    while (i < line.size()) {
        size_t start = i;
        char32_t cp = NextCodePoint(line, i);
        if (IsSpace(cp)) {
            // Leading spaces wait here until the first visible character decides which font their
            // run uses.
            if (runs.empty())
                pendingSpaces.append(line.substr(start, i - start));
            else
                runs.back().text.append(line.substr(start, i - start));
            continue;
        }
        int chosen = fallback;
        for (int f = 0; f < static_cast<int>(faces_.size()); ++f) {
            TTF_Font* font = Font(f, size, bold, 0);
            if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp))) {
                chosen = f;
                break;
            }
        }
        if (runs.empty() || runs.back().font != chosen) {
            runs.push_back({chosen, std::move(pendingSpaces)});
            pendingSpaces.clear();
        }
        AppendUtf8(runs.back().text, line, start, i);
    }
    // A line of spaces alone still becomes a run, so it has a width.
    if (runs.empty() && !pendingSpaces.empty()) runs.push_back({fallback, pendingSpaces});
    return runs;
}

// Adds up the widths of the runs, measured with the fonts without outline. RenderLayer advances by
// the same widths, which keeps centred and right-aligned lines in place.
int TextRenderer::LineWidth(std::string_view line, int size, bool bold) {
    int total = 0;
    for (auto& r : SplitRuns(line, size, bold)) {
        int w = 0, h = 0;
        if (TTF_Font* f = Font(r.font, size, bold, 0); f && TTF_SizeUTF8(f, r.text.c_str(), &w, &h) == 0)
            total += w;
    }
    return total;
}

int TextRenderer::LineSkip(int size, bool bold) {
    int skip = 0;
    // The maximum is taken over all faces that open, not just those a text uses, so line spacing
    // does not change with the characters shown.
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (TTF_Font* f = Font(i, size, bold, 0)) skip = std::max(skip, TTF_FontLineSkip(f));
    return skip;
}

int TextRenderer::Ascent(int size, bool bold) {
    int a = 0;
    for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
        if (TTF_Font* f = Font(i, size, bold, 0)) a = std::max(a, TTF_FontAscent(f));
    return a;
}

std::vector<std::string> TextRenderer::WrapLines(const std::string& utf8, int size, bool bold,
                                                 int wrapWidth) {
    std::vector<std::string> lines;
    std::string_view s = utf8;
    size_t paraStart = 0;
    // The <= lets a final newline produce one more, empty line: "a\n" gives "a" and "".
    while (paraStart <= s.size()) {
        size_t nl = s.find('\n', paraStart);
        std::string_view para =
            s.substr(paraStart, nl == std::string_view::npos ? std::string_view::npos : nl - paraStart);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (wrapWidth <= 0) {
            lines.emplace_back(para);
        } else {
            // Tokens are the places a line may break after: words with their trailing spaces, and
            // single CJK characters (with closing punctuation kept on them).
            std::vector<std::string> tokens;
            size_t i = 0;
            // Set when the next ordinary character should start a new token. "Hi 你好。ok" splits
            // into "Hi ", "你", "好。" and "ok".
            bool lastWasBreakable = true;
            while (i < para.size()) {
                size_t start = i;
                char32_t cp = NextCodePoint(para, i);
                if (IsSpace(cp)) {
                    if (tokens.empty()) tokens.emplace_back();
                    AppendUtf8(tokens.back(), para, start, i);
                    lastWasBreakable = true;
                } else if (IsClosingPunct(cp) && !tokens.empty()) {
                    // The flag stays as it was, so "1,000" remains one token while a word after
                    // "好。" starts a new one.
                    AppendUtf8(tokens.back(), para, start, i);
                } else if (IsCjk(cp)) {
                    tokens.emplace_back(para.substr(start, i - start));
                    lastWasBreakable = true;
                } else {
                    if (lastWasBreakable || tokens.empty()) tokens.emplace_back();
                    AppendUtf8(tokens.back(), para, start, i);
                    lastWasBreakable = false;
                }
            }
            std::string line;
            for (auto& tok : tokens) {
                std::string trial = line + tok;
                // Trailing spaces are left out of the measurement, so a space at the edge does not
                // push its word to the next line. The first token is taken whatever its width, and
                // the loop below cuts it if needed.
                if (line.empty() || LineWidth(RightTrim(trial), size, bold) <= wrapWidth) {
                    line = std::move(trial);
                } else {
                    lines.push_back(RightTrim(line));
                    line = tok;
                }
                // A single word wider than the box breaks between characters.
                while (LineWidth(RightTrim(line), size, bold) > wrapWidth) {
                    std::string part;
                    size_t k = 0, keep = 0;
                    while (k < line.size()) {
                        size_t before = k;
                        NextCodePoint(line, k);
                        std::string next = line.substr(0, k);
                        // The first character is kept even when it alone is too wide; otherwise
                        // nothing would be cut off and the loop could not advance.
                        if (before > 0 && LineWidth(next, size, bold) > wrapWidth) break;
                        keep = k;
                    }
                    // Nothing is left to split off, as with a single character wider than the box,
                    // so the line stays as it is.
                    if (keep == 0 || keep >= line.size()) break;
                    lines.push_back(line.substr(0, keep));
                    // The rest stays in line, and following tokens may join it. If three equal
                    // letters fit, "abcdefgh" yields "abc" and "def", and "gh" carries on.
                    line.erase(0, keep);
                }
            }
            // Pushed even when empty, so a blank paragraph keeps its height.
            lines.push_back(RightTrim(line));
        }
        if (nl == std::string_view::npos) break;
        paraStart = nl + 1;
    }
    return lines;
}

// Lays the text out anew on each call without touching the block cache. The size leaves out the
// outline's padding, and blank lines count towards the height.
Vec2 TextRenderer::Measure(const std::string& utf8, int size, bool bold, int wrapWidth) {
    TrimFonts();
    if (utf8.empty() || !hasFont()) return {};
    int w = 0;
    auto lines = WrapLines(utf8, size, bold, wrapWidth);
    for (auto& l : lines)
        w = std::max(w, LineWidth(l, size, bold));
    return {static_cast<float>(w), static_cast<float>(LineSkip(size, bold) * static_cast<int>(lines.size()))};
}

SDL_Texture* TextRenderer::RenderLayer(const std::vector<std::string>& lines, const Key& key, int outline,
                                       int blockW, int blockH, int pad) {
    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, blockW + 2 * pad, blockH + 2 * pad, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    // Transparent white, so blending the white glyphs in keeps their edges white, not grey.
    SDL_FillRect(canvas, nullptr, 0x00FFFFFFu);
    int skip = LineSkip(key.size, key.bold != 0);
    int ascent = Ascent(key.size, key.bold != 0);
    SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < lines.size(); ++li) {
        const std::string& line = lines[li];
        if (line.empty()) continue;
        // In a block 100 wide, a line of 60 starts 20 in from the pad when centred and 40 in when
        // right-aligned.
        int lw = LineWidth(line, key.size, key.bold != 0);
        int x = pad;
        if (key.align == static_cast<int>(TextAlign::Center))
            x += (blockW - lw) / 2;
        else if (key.align == static_cast<int>(TextAlign::Right))
            x += blockW - lw;
        int top = pad + static_cast<int>(li) * skip;
        for (auto& run : SplitRuns(line, key.size, key.bold != 0)) {
            // The plain font supplies the advance and ascent for both layers; taking them from the
            // outlined one could shift the outline against the fill.
            TTF_Font* plain = Font(run.font, key.size, key.bold != 0, 0);
            TTF_Font* f = Font(run.font, key.size, key.bold != 0, outline);
            if (!plain || !f) continue;
            int rw = 0, rh = 0;
            TTF_SizeUTF8(plain, run.text.c_str(), &rw, &rh);
            if (SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, run.text.c_str(), white)) {
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                // Runs in different fonts share a baseline: with a largest ascent of 20, a font
                // with 16 starts 4 pixels lower. The outlined glyphs have a margin of `outline` on
                // each side, so they start that much further up and left to surround the fill.
                SDL_Rect at{x - outline, top + ascent - TTF_FontAscent(plain) - outline, glyphs->w,
                            glyphs->h};
                SDL_BlitSurface(glyphs, nullptr, canvas, &at);
                SDL_FreeSurface(glyphs);
            }
            x += rw;
        }
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, canvas);
    // The texture has its own copy of the pixels, so the canvas is freed whether or not creating
    // it worked.
    SDL_FreeSurface(canvas);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    }
    return t;
}

bool TextRenderer::Render(const Key& key, Entry& out) {
    bool bold = key.bold != 0;
    auto lines = WrapLines(key.text, key.size, bold, key.wrap);
    int w = 0;
    for (auto& l : lines)
        w = std::max(w, LineWidth(l, key.size, bold));
    int h = LineSkip(key.size, bold) * static_cast<int>(lines.size());
    // Text without visible width, such as newlines alone, has nothing to draw and gives no block.
    if (w <= 0 || h <= 0) return false;
    int pad = key.outline;
    out.key = key;
    out.block.w = w;
    out.block.h = h;
    out.block.pad = pad;
    out.block.fill = RenderLayer(lines, key, 0, w, h, pad);
    if (key.outline > 0) out.block.outline = RenderLayer(lines, key, key.outline, w, h, pad);
    // Four bytes per pixel for each layer: 100 x 20 with an outline of 2 is 104 x 24 x 4 x 2 =
    // 19968 bytes.
    out.bytes = static_cast<size_t>(w + 2 * pad) * static_cast<size_t>(h + 2 * pad) * 4u *
                (key.outline > 0 ? 2u : 1u);
    ++renders_;
    // Only the fill decides success. On failure an outline may already exist in out, and the
    // caller has to destroy it.
    return out.block.fill != nullptr;
}

void TextRenderer::Evict() {
    // One entry is kept even when it exceeds maxBytes by itself, because Get is about to return
    // the block at the front.
    while (lru_.size() > 1 && (lru_.size() > limits_.maxEntries || bytes_ > limits_.maxBytes)) {
        Entry& e = lru_.back();
        if (e.block.fill) SDL_DestroyTexture(e.block.fill);
        if (e.block.outline) SDL_DestroyTexture(e.block.outline);
        bytes_ -= e.bytes;
        // The index entry goes first, since e.key is destroyed together with the list node.
        index_.erase(e.key);
        lru_.pop_back();
    }
}

const TextRenderer::Block* TextRenderer::Get(const std::string& utf8, int size, bool bold, int outline,
                                             int wrapWidth, TextAlign align) {
    TrimFonts();
    if (utf8.empty() || !hasFont()) return nullptr;
    // Values are clamped before the lookup, so wrap widths of -1 and 0 share one cached block.
    Key key{utf8,
            std::max(1, size),
            bold ? 1 : 0,
            std::max(0, outline),
            std::max(0, wrapWidth),
            static_cast<int>(align)};
    if (auto it = index_.find(key); it != index_.end()) {
        // splice relinks the node without copying it, so the iterator in index_ and block pointers
        // already handed out stay valid.
        lru_.splice(lru_.begin(), lru_, it->second);
        ++hits_;
        return &lru_.front().block;
    }
    Entry e;
    if (!Render(key, e)) {
        if (e.block.fill) SDL_DestroyTexture(e.block.fill);
        if (e.block.outline) SDL_DestroyTexture(e.block.outline);
        return nullptr;
    }
    bytes_ += e.bytes;
    // The new entry goes to the front before Evict runs, so it counts towards the limits while
    // older entries are dropped from the back.
    lru_.push_front(std::move(e));
    index_[key] = lru_.begin();
    Evict();
    return &lru_.front().block;
}

} // namespace engine
