/*
 * Keeps the enabled sprite renderers in two shared stores: a flat list, and a grid of cells for
 * those marked static. OnEnable files a renderer in one of them, OnDisable, OnDestroy and the
 * destructor take it out, and SetStatic files it anew. registryIndex_ is its slot in the list that
 * holds it, with size_t(-1) for none, and filed_ tells which store that list belongs to.
 * Deserialize fills the settings from JSON, and ResolveSprite turns the sprite name into a sprite
 * once per renderer instance. The stores have no lock, so these calls belong on one thread.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"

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
// Static renderers by cell of kStaticCell x kStaticCell world units.
struct StaticGrid {
    // Cells are never taken out again, and a map's elements stay where they are when it grows: the
    // cell used last (blocks are placed cell by cell) is kept at hand.
    std::unordered_map<int64_t, std::vector<SpriteRenderer*>> cells;
    size_t count = 0;
    int64_t lastKey = 0;
    std::vector<SpriteRenderer*>* last = nullptr;
    std::vector<SpriteRenderer*>& Cell(int64_t key) {
        // The null check is needed because lastKey starts at 0, which is also the key of cell (0,
        // 0).
        if (!last || key != lastKey) {
            last = &cells[key];
            lastKey = key;
        }
        return *last;
    }
};
StaticGrid& Grid() {
    static StaticGrid grid;
    return grid;
}
// floor(v / cell) without the library call (a world files thousands of sprites in one go): the cast
// rounds towards zero, one less for a negative non-whole quotient.
int64_t CellIndex(float v) {
    // For v = -3 the quotient is -0.375, the cast gives 0 and the result is -1; for v = -8 it is
    // exactly -1 and stays.
    float q = v / SpriteRenderer::kStaticCell;
    auto i = static_cast<int64_t>(q);
    return static_cast<float>(i) > q ? i - 1 : i;
}
int64_t CellKey(int64_t cx, int64_t cy) {
    // x fills the high half and y the low half. Without the mask, the sign bits of a negative cy
    // would flip the x half.
    return (cx << 32) ^ (cy & 0xffffffff);
}
uint32_t NextSerial() {
    static uint32_t next = 0;
    return next++;
}
} // namespace

SpriteRenderer::SpriteRenderer() : serial_(NextSerial()) {}

// The registry slot, static mark and sprite cache keep their defaults. A copied registryIndex_
// would make the copy's Unregister take out another renderer's entry.
SpriteRenderer::SpriteRenderer(const SpriteRenderer& other)
    : Component(other), flipX(other.flipX), flipY(other.flipY), sortingOrder(other.sortingOrder),
      drawMode(other.drawMode), spriteName_(other.spriteName_), color_(other.color_),
      sortingLayer_(other.sortingLayer_), size_(other.size_), serial_(NextSerial()) {}

SpriteRenderer::~SpriteRenderer() {
    Unregister();
}

const std::vector<std::string>& SpriteRenderer::SortingLayers() {
    // A layer's index is its sort key, and the header's default of 2 relies on "Default" being
    // third; a name put in before it shifts both.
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
    // 0 stands for no renderer, so the next ResolveSprite looks the name up again. This relies on
    // instance ids being non-zero.
    cachedFor_ = 0;
}

const Sprite* SpriteRenderer::ResolveSprite(Renderer& r) {
    if (cachedFor_ != r.instanceId()) {
        // A null result is cached too: a missing sprite is not looked up again until the name or
        // the renderer changes.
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
            // The added alpha must be on the same scale as the colours: [255, 128, 0] gets 255,
            // which the scaling below turns into 1, while [1, 0.5, 0] gets 1.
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
    // A second entry for the same renderer could not be removed, since only one slot is
    // remembered.
    if (registryIndex_ != static_cast<size_t>(-1)) return;
    if (static_ && gameObject()) {
        Vec3 p = gameObject()->position();
        // The key is stored because the object may have moved by the time Unregister needs the
        // same cell again.
        cellKey_ = CellKey(CellIndex(p.x), CellIndex(p.y));
        auto& list = Grid().Cell(cellKey_);
        registryIndex_ = list.size();
        list.push_back(this);
        filed_ = true;
        ++Grid().count;
        return;
    }
    auto& r = Registry();
    registryIndex_ = r.size();
    r.push_back(this);
    filed_ = false;
}

void SpriteRenderer::Unregister() {
    if (registryIndex_ == static_cast<size_t>(-1)) return;
    if (filed_) --Grid().count;
    auto& r = filed_ ? Grid().Cell(cellKey_) : Registry();
    // Swap-remove; the world pass sorts, so the list's order does not matter.
    SpriteRenderer* last = r.back();
    // Taking B out of [A, B, C] gives [A, C], and C's stored slot changes from 2 to 1.
    r[registryIndex_] = last;
    last->registryIndex_ = registryIndex_;
    r.pop_back();
    // This comes last because, when this renderer is itself the last entry, the lines above have
    // just written its old slot back.
    registryIndex_ = static_cast<size_t>(-1);
}

void SpriteRenderer::OnEnable() {
    Register();
}
void SpriteRenderer::OnDisable() {
    Unregister();
    static_ = false;
}

void SpriteRenderer::SetStatic(bool on) {
    bool registered = registryIndex_ != static_cast<size_t>(-1);
    // Done even when the mark does not change, since that is how a moved static renderer reaches
    // its new cell. One that is not registered only keeps the mark for its next Register.
    if (registered) Unregister();
    static_ = on;
    if (registered) Register();
}

void SpriteRenderer::StaticNear(const Rect& area, std::vector<SpriteRenderer*>& out) {
    StaticGrid& grid = Grid();
    if (grid.count == 0) return;
    // An area from x = 0 with width 16 grows to -2..18 and covers cells -1 to 2.
    int64_t x0 = CellIndex(area.x - kStaticReach), x1 = CellIndex(area.x + area.w + kStaticReach);
    int64_t y0 = CellIndex(area.y - kStaticReach), y1 = CellIndex(area.y + area.h + kStaticReach);
    // A view wider than the filed world: every cell is looked at once instead.
    if (static_cast<double>(x1 - x0 + 1) * static_cast<double>(y1 - y0 + 1) >=
        static_cast<double>(grid.cells.size())) {
        for (auto& [key, list] : grid.cells)
            out.insert(out.end(), list.begin(), list.end());
        return;
    }
    for (int64_t cx = x0; cx <= x1; ++cx)
        for (int64_t cy = y0; cy <= y1; ++cy) {
            // find is used rather than Cell, which would create an empty cell for each place
            // looked at.
            auto it = grid.cells.find(CellKey(cx, cy));
            if (it != grid.cells.end()) out.insert(out.end(), it->second.begin(), it->second.end());
        }
}

size_t SpriteRenderer::StaticCount() {
    return Grid().count;
}
void SpriteRenderer::OnDestroy() {
    Unregister();
}

// This is the live list: enabling or disabling a renderer while walking it can move entries or
// invalidate iterators.
const std::vector<SpriteRenderer*>& SpriteRenderer::Active() {
    return Registry();
}

} // namespace engine
