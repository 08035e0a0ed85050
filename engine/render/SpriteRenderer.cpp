#include "engine/render/SpriteRenderer.h"

#include <nlohmann/json.hpp>

#include "engine/render/Renderer.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(SpriteRenderer);

namespace {
std::vector<SpriteRenderer*>& Registry() {
    static std::vector<SpriteRenderer*> list;
    return list;
}
uint32_t NextSerial() {
    static uint32_t next = 0;
    return next++;
}
} // namespace

SpriteRenderer::SpriteRenderer() : serial_(NextSerial()) {}

SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other), flipX(other.flipX), flipY(other.flipY), sortingOrder(other.sortingOrder),
      drawMode(other.drawMode), spriteName_(other.spriteName_), color_(other.color_),
      sortingLayer_(other.sortingLayer_), size_(other.size_), serial_(NextSerial()) {}

SpriteRenderer::~SpriteRenderer() {
    Unregister();
}

const std::vector<std::string>& SpriteRenderer::SortingLayers() {
    static const std::vector<std::string> layers = {"Background", "Far",    "Default", "World", "Pickup",
                                                    "Creature",   "Player", "Front",   "Effect", "UI"};
    return layers;
}

int SpriteRenderer::SortingLayerIndex(const std::string& name) {
    const auto& l = SortingLayers();
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& SpriteRenderer::sortingLayerName() const {
    return SortingLayers()[static_cast<size_t>(sortingLayer_)];
}

void SpriteRenderer::SetSortingLayer(const std::string& name) {
    int i = SortingLayerIndex(name);
    if (i < 0) {
        Log::Error("SpriteRenderer: unknown sorting layer '{}'", name);
        return;
    }
    sortingLayer_ = i;
}

void SpriteRenderer::SetSprite(const std::string& name) {
    if (name == spriteName_) return;
    spriteName_ = name;
    cachedFor_ = 0;
}

const Sprite* SpriteRenderer::ResolveSprite(Renderer& r) {
    if (cachedFor_ != r.instanceId()) {
        cached_ = spriteName_.empty() ? nullptr : r.GetSprite(spriteName_);
        cachedFor_ = r.instanceId();
    }
    return cached_;
}

void SpriteRenderer::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    std::string s;
    if (ReadField(j, "sprite", s)) SetSprite(s);
    std::vector<float> v;
    if (ReadField(j, "color", v)) {
        if (v.size() == 3 || v.size() == 4) {
            if (v.size() == 3) v.push_back(v[0] > 1 || v[1] > 1 || v[2] > 1 ? 255.0f : 1.0f);
            bool bytes = false;
            for (float x : v)
                bytes = bytes || x > 1;
            float k = bytes ? 1.0f / 255.0f : 1.0f;
            color_ = {v[0] * k, v[1] * k, v[2] * k, v[3] * k};
        } else {
            Log::Error("SpriteRenderer: \"color\" needs [r, g, b] or [r, g, b, a]");
        }
    }
    ReadField(j, "flipX", flipX);
    ReadField(j, "flipY", flipY);
    if (ReadField(j, "sortingLayer", s)) SetSortingLayer(s);
    if (int order = 0; ReadField(j, "sortingOrder", order)) sortingOrder = std::clamp(order, -32768, 32767);
    if (ReadField(j, "size", v)) {
        if (v.size() == 2 && v[0] >= 0 && v[1] >= 0)
            size_ = {v[0], v[1]};
        else
            Log::Error("SpriteRenderer: \"size\" needs [width, height] in world units");
    }
    if (ReadField(j, "drawMode", s)) {
        if (s == "simple")
            drawMode = SpriteDrawMode::Simple;
        else if (s == "tiled")
            drawMode = SpriteDrawMode::Tiled;
        else
            Log::Error("SpriteRenderer: unknown drawMode '{}' (simple or tiled)", s);
    }
}

void SpriteRenderer::Register() {
    if (registryIndex_ != static_cast<size_t>(-1)) return;
    auto& r = Registry();
    registryIndex_ = r.size();
    r.push_back(this);
}

void SpriteRenderer::Unregister() {
    if (registryIndex_ == static_cast<size_t>(-1)) return;
    auto& r = Registry();
    // Swap-remove; the world pass sorts, so the list's order does not matter.
    SpriteRenderer* last = r.back();
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
    registryIndex_ = static_cast<size_t>(-1);
}

void SpriteRenderer::OnEnable() {
    Register();
}
void SpriteRenderer::OnDisable() {
    Unregister();
}
void SpriteRenderer::OnDestroy() {
    Unregister();
}

const std::vector<SpriteRenderer*>& SpriteRenderer::Active() {
    return Registry();
}

} // namespace engine
