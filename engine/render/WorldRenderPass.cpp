/*
 * Draws the world's sprites in sorted order. Each frame Draw gathers candidates from the flat list
 * and from the static renderers near the view, and Build resolves each one's sprite and turns its
 * transform chain into a rectangle, pivot, rotation and flips. Bounds then culls against the
 * camera's view, and the survivors are sorted by a packed key and sent to the renderer. The item
 * list, the stats and the ambient colour are shared static state, so one Draw must finish before
 * another begins.
 */
#include "engine/render/WorldRenderPass.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
Color g_ambient = Color::White();
}  // namespace


namespace {

// One sprite ready to sort and draw. Build fills everything except the key, which Draw sets; the
// pointers are borrowed and used only during the call that built them.
struct Item {
    uint64_t key;
    SpriteRenderer* sr;
    const Sprite* sprite;
    Rect world; // unturned rectangle, lower-left corner in world units
    Vec2 pivot; // normalised, after flips
    float rotation;
    bool flipX, flipY;
    Vec2 scale;
};

// World position, rotation and scale in one walk up the parents.
void Pose(const GameObject& o, Vec2& pos, float& rot, Vec2& scale) {
    Vec3 p = o.localPosition();
    Vec3 s = o.localScale();
    rot = o.localRotation();
    pos = {p.x, p.y};
    scale = {s.x, s.y};
    // Each step takes the position from one parent's space into the next: scale, then rotate, then
    // translate. A child at (1, 0) turned 30 degrees, under an unrotated parent at (5, 0) with
    // scale (-1, 1), ends at (4, 0) turned -30. Scales multiply per axis, so no shear is carried.
    for (const GameObject* a = o.parent(); a; a = a->parent()) {
        Vec3 as = a->localScale();
        float ar = a->localRotation();
        Vec2 q{pos.x * as.x, pos.y * as.y};
        if (ar != 0) {
            float r = ar * 3.14159265358979f / 180.0f, c = std::cos(r), sn = std::sin(r);
            q = {q.x * c - q.y * sn, q.x * sn + q.y * c};
        }
        Vec3 ap = a->localPosition();
        pos = {q.x + ap.x, q.y + ap.y};
        // A mirroring parent turns its children the other way: a limb raised forwards stays
        // forwards when the figure faces left.
        if ((as.x < 0) != (as.y < 0)) rot = -rot;
        rot += ar;
        scale = {scale.x * as.x, scale.y * as.y};
    }
}

bool Build(SpriteRenderer& sr, Renderer& r, Item& it) {
    const Sprite* s = sr.ResolveSprite(r);
    if (!s) return false;
    Vec2 pos, scale;
    float rot = 0;
    Pose(*sr.gameObject(), pos, rot, scale);
    Vec2 size = sr.size();
    // If either side is unset, both come from the sprite: 32x48 pixels at 16 per unit give 2x3
    // units.
    if (size.x <= 0 || size.y <= 0) size = {s->pixels.w / s->pixelsPerUnit, s->pixels.h / s->pixelsPerUnit};
    float w = size.x * std::fabs(scale.x), h = size.y * std::fabs(scale.y);
    // A flip and a negative scale cancel out. Sizes use the absolute scale, so the rectangle never
    // has a negative width or height.
    bool fx = sr.flipX != (scale.x < 0), fy = sr.flipY != (scale.y < 0);
    // Flipping mirrors the image about its pivot, as if the object were turned around.
    Vec2 pivot{fx ? 1 - s->pivot.x : s->pivot.x, fy ? 1 - s->pivot.y : s->pivot.y};
    it.sr = &sr;
    it.sprite = s;
    it.world = {pos.x - pivot.x * w, pos.y - pivot.y * h, w, h};
    it.pivot = pivot;
    it.rotation = rot;
    it.flipX = fx;
    it.flipY = fy;
    it.scale = {std::fabs(scale.x), std::fabs(scale.y)};
    return true;
}

Rect Bounds(const Item& it) {
    if (it.rotation == 0) return it.world;
    // Turned: a square around the pivot reaching its farthest corner.
    float px = it.world.x + it.pivot.x * it.world.w, py = it.world.y + it.pivot.y * it.world.h;
    float dx = std::max(it.pivot.x, 1 - it.pivot.x) * it.world.w,
          dy = std::max(it.pivot.y, 1 - it.pivot.y) * it.world.h;
    // The radius holds for whatever angle, so the box may be larger than needed but does not cut a
    // corner off. A 2x2 sprite with a centred pivot gives about 1.41, a square 2.83 wide.
    float rad = std::sqrt(dx * dx + dy * dy);
    return {px - rad, py - rad, 2 * rad, 2 * rad};
}

std::vector<Item>& Items() {
    static std::vector<Item> items;
    return items;
}

WorldRenderPass::Stats& MutableStats() {
    static WorldRenderPass::Stats stats;
    return stats;
}

} // namespace

void WorldRenderPass::Install() {
    RenderPipeline::AddPass(kPassName, RenderPipeline::kWorldOrder,
                            [](Renderer& r) { Draw(r, Camera::main()); });
}

const WorldRenderPass::Stats& WorldRenderPass::lastStats() {
    return MutableStats();
}

bool WorldRenderPass::WorldBounds(SpriteRenderer& sr, Renderer& r, Rect& out) {
    Item it{};
    if (!Build(sr, r, it)) return false;
    out = Bounds(it);
    return true;
}

void WorldRenderPass::Draw(Renderer& r, const Camera* camera) {
    Stats& stats = MutableStats();
    // Reset before the early return, so a call without a camera reports zeroes rather than the
    // previous frame's counts.
    stats = {};
    if (!camera || !camera->gameObject()) return;
    Rect view = camera->ViewRect();
    auto& items = Items();
    items.clear();
    static const int interfaceLayer = SpriteRenderer::SortingLayerIndex(SpriteRenderer::kInterfaceLayer);
    auto consider = [&](SpriteRenderer* sr, bool filed) {
        if (sr->sortingLayer() == interfaceLayer) return;
        Item it;
        if (!Build(*sr, r, it)) return;
        ++stats.candidates;
        Rect b = Bounds(it);
        if (filed) {
            // A static renderer is looked for only near where its object stands; one whose sprite
            // reaches farther goes back to the flat list, or it could be missed at the view's edge.
            Vec3 p = sr->gameObject()->position();
            const float reach = SpriteRenderer::kStaticReach;
            if (b.x < p.x - reach || b.y < p.y - reach || b.x + b.w > p.x + reach || b.y + b.h > p.y + reach)
                sr->SetStatic(false);
        }
        if (!b.Overlaps(view)) return;
        uint64_t layer = static_cast<uint64_t>(sr->sortingLayer());
        uint64_t order = static_cast<uint64_t>(std::clamp(sr->sortingOrder, -32768, 32767) + 32768);
        // Layer outranks order, and order outranks serial, which must stay within the low 32 bits.
        // The offset makes negative orders sort first: layer 2 with order -1 gives 2 and 32767 in
        // the upper fields.
        it.key = (layer << 48) | (order << 32) | sr->serial();
        items.push_back(it);
    };
    for (SpriteRenderer* sr : SpriteRenderer::Active())
        consider(sr, false);
    // Walked after the flat list and from its own copy, so SetStatic(false) inside consider does
    // not disturb the loop.
    static std::vector<SpriteRenderer*> near;
    near.clear();
    SpriteRenderer::StaticNear(view, near);
    for (SpriteRenderer* sr : near)
        consider(sr, true);
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    stats.drawn = static_cast<int>(items.size());

    float ppu = camera->PixelsPerUnit();
    static const int farLayer = SpriteRenderer::SortingLayerIndex("Far");
    for (const Item& it : items) {
        Vec2 ll = camera->WorldToScreen({it.world.x, it.world.y});
        Rect dst{ll.x, ll.y, it.world.w * ppu, it.world.h * ppu};
        DrawOptions opt;
        opt.rotation = it.rotation;
        opt.pivot = it.pivot;
        opt.flipX = it.flipX;
        opt.flipY = it.flipY;
        opt.tint = it.sr->color();
        // Relies on layer indices rising from back to front; alpha is left alone.
        if (it.sr->sortingLayer() >= farLayer) {
            opt.tint.r *= g_ambient.r;
            opt.tint.g *= g_ambient.g;
            opt.tint.b *= g_ambient.b;
        }
        if (it.sr->drawMode == SpriteDrawMode::Tiled) {
            opt.tiled = true;
            // Screen pixels per sprite pixel: a 32-pixel tile at 16 per unit, seen at 64 pixels
            // per unit, gives k = 4 and covers 128 pixels at scale 1.
            float k = ppu / it.sprite->pixelsPerUnit;
            opt.tileSize = {it.sprite->pixels.w * k * it.scale.x, it.sprite->pixels.h * k * it.scale.y};
        }
        r.DrawSprite(*it.sprite, dst, opt);
    }
}

void WorldRenderPass::SetAmbient(Color c) { g_ambient = c; }
Color WorldRenderPass::ambient() { return g_ambient; }

} // namespace engine
