#pragma once
// A renderer that draws nothing and remembers what it was asked to draw. Sprites are whatever the
// test declares; text measures half its size per byte wide and its size tall.
#include <map>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace bwtest {

class RecordingRenderer : public engine::Renderer {
public:
    enum class Kind { Sprite, Fill, Text };
    struct Call {
        Kind kind;
        std::string what;  // sprite name or text
        engine::Rect dst;
        engine::Color color;
        engine::DrawOptions opt;
    };

    RecordingRenderer(int w = 1920, int h = 1080) : w_(w), h_(h) {}
    void AddSprite(const std::string& name, int w, int h) {
        engine::Sprite s;
        s.name = name;
        s.texture = 0;
        s.pixels = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        sprites_[name] = s;
    }
    bool record = true;
    size_t drawCount = 0;
    std::vector<Call> calls;
    void Clear() {
        calls.clear();
        drawCount = 0;
    }
    // Names of the sprites, fills ("#fill") and texts drawn, in order.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.kind == Kind::Fill ? "#fill" : c.what);
        return out;
    }

    int width() const override { return w_; }
    int height() const override { return h_; }
    void BeginFrame(engine::Color) override { Clear(); }
    void EndFrame() override {}
    const engine::Sprite* GetSprite(const std::string& name) override {
        auto it = sprites_.find(name);
        return it == sprites_.end() ? nullptr : &it->second;
    }
    void DrawSprite(const engine::Sprite& s, const engine::Rect& dst, const engine::DrawOptions& opt) override {
        ++drawCount;
        if (record) calls.push_back({Kind::Sprite, s.name, dst, opt.tint, opt});
    }
    void FillRect(const engine::Rect& dst, engine::Color c) override {
        ++drawCount;
        if (record) calls.push_back({Kind::Fill, "", dst, c, {}});
    }
    void DrawText(const std::string& t, const engine::Rect& box, const engine::TextStyle& st) override {
        ++drawCount;
        if (record) calls.push_back({Kind::Text, t, box, st.color, {}});
    }
    engine::Vec2 MeasureText(const std::string& t, const engine::TextStyle& st) override {
        return {static_cast<float>(t.size()) * st.size * 0.5f, st.size};
    }
    void SetClip(std::optional<engine::Rect>) override {}
    bool SavePNG(const std::string&) override { return false; }

private:
    int w_, h_;
    std::map<std::string, engine::Sprite> sprites_;
};

}  // namespace bwtest
