/*
 * Paints a tree of world sprites as one interface element. Draw gathers the sprite renderers below
 * the element, has PoseUnder express each pose in the element's own space, sorts the pieces back
 * to front and sends them through the frame's screen transform to the renderer. The pieces live
 * for one Draw only, so moves and sprite changes in the tree show at the next one.
 */
#include "ui/UIFigureView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(UIFigureView);

namespace {

struct Piece {
    engine::SpriteRenderer* sr;
    const engine::Sprite* sprite;
    engine::Vec2 pos, scale;
    float rotation;
};

// Position, rotation and scale of an object relative to `top`, one walk up the parents.
void PoseUnder(const engine::GameObject& o, const engine::GameObject* top, Piece& p) {
    // Each ancestor's scale, then rotation, then offset is applied, stopping below `top`. A child
    // at (1, 0) under a parent at (0, 2) with scale 2 and a 90 degree turn goes to (2, 0), then
    // (0, 2), then (0, 4).
    engine::Vec3 lp = o.localPosition(), ls = o.localScale();
    p.pos = {lp.x, lp.y};
    p.scale = {ls.x, ls.y};
    p.rotation = o.localRotation();
    for (const engine::GameObject* a = o.parent(); a && a != top; a = a->parent()) {
        engine::Vec3 as = a->localScale(), ap = a->localPosition();
        float ar = a->localRotation();
        engine::Vec2 q{p.pos.x * as.x, p.pos.y * as.y};
        if (ar != 0) {
            float r = ar * 3.14159265358979f / 180.0f, c = std::cos(r), s = std::sin(r);
            q = {q.x * c - q.y * s, q.x * s + q.y * c};
        }
        p.pos = {q.x + ap.x, q.y + ap.y};
        p.rotation += ar;
        p.scale = {p.scale.x * as.x, p.scale.y * as.y};
    }
}

} // namespace

void UIFigureView::Deserialize(const nlohmann::json& j) {
    Graphic::Deserialize(j);
    // Set after the base has read its fields: a template without the field lets the pointer
    // through.
    if (!engine::FindField(j, "raycastTarget")) raycastTarget = false;
}

void UIFigureView::Draw(engine::UiDrawContext& ctx, const engine::UiFrame& frame) {
    lastDrawn_ = 0;
    engine::GameObject* self = gameObject();
    std::vector<Piece> pieces;
    for (auto* sr : self->GetComponentsInChildren<engine::SpriteRenderer>(false)) {
        if (!sr->enabled() || sr->gameObject() == self) continue;
        const engine::Sprite* s = sr->ResolveSprite(ctx.renderer);
        if (!s) continue;
        Piece p{sr, s, {}, {}, 0};
        PoseUnder(*sr->gameObject(), self, p);
        pieces.push_back(p);
    }
    // The serial settles ties in layer and order, so overlapping sprites keep the same order from
    // frame to frame.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        if (a.sr->sortingLayer() != b.sr->sortingLayer()) return a.sr->sortingLayer() < b.sr->sortingLayer();
        if (a.sr->sortingOrder != b.sr->sortingOrder) return a.sr->sortingOrder < b.sr->sortingOrder;
        return a.sr->serial() < b.sr->serial();
    });
    engine::Vec2 screenScale = frame.ScreenScale();
    float frameRotation = frame.toScreen.RotationDegrees();
    engine::Color c = DrawColor();
    for (const Piece& p : pieces) {
        engine::Vec2 size = p.sr->size();
        // Without a size of its own a renderer takes the sprite's natural one: 32 pixels at 16 per
        // unit make 2 units.
        if (size.x <= 0 || size.y <= 0)
            size = {p.sprite->pixels.w / p.sprite->pixelsPerUnit,
                    p.sprite->pixels.h / p.sprite->pixelsPerUnit};
        float w = size.x * std::fabs(p.scale.x), h = size.y * std::fabs(p.scale.y);
        // The size uses the absolute scale, so a negative scale must come back as a flip; together
        // with the renderer's own flip it cancels out. The pivot is mirrored too: 0.25 becomes
        // 0.75.
        bool fx = p.sr->flipX != (p.scale.x < 0), fy = p.sr->flipY != (p.scale.y < 0);
        engine::Vec2 pivot{fx ? 1 - p.sprite->pivot.x : p.sprite->pivot.x,
                           fy ? 1 - p.sprite->pivot.y : p.sprite->pivot.y};
        // The pivot lands where the renderer's object stands; the rectangle grows from there.
        engine::Vec2 at = frame.toScreen.Apply(p.pos);
        float sw = w * screenScale.x, sh = h * screenScale.y;
        engine::Rect dst{at.x - pivot.x * sw, at.y - pivot.y * sh, sw, sh};
        engine::DrawOptions opt;
        opt.rotation = p.rotation + frameRotation;
        opt.pivot = pivot;
        opt.flipX = fx;
        opt.flipY = fy;
        engine::Color t = p.sr->color();
        opt.tint = {t.r * c.r, t.g * c.g, t.b * c.b, t.a * c.a};
        ctx.renderer.DrawSprite(*p.sprite, dst, opt);
        ++lastDrawn_;
    }
}
