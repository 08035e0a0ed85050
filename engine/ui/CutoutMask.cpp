/*
 * Fills a rectangle with the graphic's colour except where other elements mark holes. Template
 * paths become object references on waking. Drawing and pointer tests then both ask CurrentHoles()
 * for fresh screen rectangles, so holes follow elements that move or are switched off. Draw() cuts
 * the cover into horizontal bands and, in each, fills what the holes leave over.
 */
#include "engine/ui/CutoutMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(CutoutMask);

namespace {
// An unknown name is logged and treated as auto, so the hole itself is kept.
CutoutMask::Shape ShapeFromName(const std::string& s) {
    if (s == "rect") return CutoutMask::Shape::Rect;
    if (s == "circle") return CutoutMask::Shape::Circle;
    if (s != "auto") Log::Error("CutoutMask: unknown hole shape '{}'", s);
    return CutoutMask::Shape::Auto;
}
}  // namespace

void CutoutMask::Deserialize(const nlohmann::json& j) {
    Graphic::Deserialize(j);
    const auto* it = FindField(j, "holes");
    // Without an array the present holes stay; an empty array clears them.
    if (!it || !it->is_array()) return;
    holes_.clear();
    for (auto& h : *it) {
        if (h.is_string()) holes_.push_back({h.get<std::string>(), Shape::Auto, {}});
        else if (h.is_object() && h.contains("path") && h["path"].is_string())
            holes_.push_back({h["path"].get<std::string>(), ShapeFromName(h.value("shape", std::string("auto"))), {}});
        else Log::Error("CutoutMask: a hole needs a path");
    }
}

void CutoutMask::Awake() {
    // A path that finds nothing leaves a null reference in the list, which CurrentHoles() skips.
    for (auto& h : holes_) {
        // Holes are usually siblings of the cover: look from the parent first.
        GameObject* o = gameObject()->parent() ? FindUiRef(gameObject()->parent(), h.path) : nullptr;
        if (!o) o = FindUiRef(gameObject(), h.path);
        if (!o) Log::Error("CutoutMask on '{}': no hole object '{}'", gameObject()->name(), h.path);
        h.obj = o;
    }
}

void CutoutMask::AddHole(GameObject* obj, Shape shape) { holes_.push_back({obj ? obj->name() : "", shape, obj}); }
void CutoutMask::ClearHoles() { holes_.clear(); }

// A round hole takes its radius from the smaller side, as Draw() does: a 100 by 60 rectangle at
// the origin gives radius 30 about (50, 30), so (10, 30) is outside although the rectangle
// contains it.
bool CutoutMask::Hole::Contains(Vec2 p) const {
    if (!circle) return rect.Contains(p);
    Vec2 c = rect.Center();
    float r = std::min(rect.w, rect.h) * 0.5f;
    return (p - c).SqrLength() <= r * r;
}

std::vector<CutoutMask::Hole> CutoutMask::CurrentHoles() const {
    std::vector<Hole> out;
    for (auto& h : holes_) {
        GameObject* o = h.obj.Get();
        if (!o || !o->activeInHierarchy()) continue;
        auto* rt = o->GetComponent<RectTransform>();
        if (!rt) continue;
        bool circle = h.shape == Shape::Circle;
        if (h.shape == Shape::Auto) {
            auto* img = o->GetComponent<Image>();
            // Auto looks only at whether a sprite name is set, not at whether that sprite exists.
            circle = img && !img->sprite.empty();
        }
        Rect r = rt->GetScreenRect();
        if (r.w > 0 && r.h > 0) out.push_back({r, circle});
    }
    return out;
}

bool CutoutMask::IsRaycastLocationValid(Vec2 screen, const UiFrame&) const {
    for (auto& h : CurrentHoles())
        if (h.Contains(screen)) return false;
    return true;
}

void CutoutMask::Draw(UiDrawContext& ctx, const UiFrame& frame) {
    Color c = DrawColor();
    if (c.a <= 0) return;
    Rect area = IntersectRect(frame.ScreenBounds(), ctx.screen);
    if (area.w <= 0 || area.h <= 0) return;
    auto holes = CurrentHoles();
    std::erase_if(holes, [&](const Hole& h) { return !h.rect.Overlaps(area); });
    Renderer& r = ctx.renderer;
    if (holes.empty()) {
        r.FillRect(area, c);
        return;
    }
    // Horizontal bands: cut at every hole edge, and in thin rows across round holes. In each band
    // the cover is filled outside the union of the holes' spans at the band's middle.
    constexpr float kRow = 2.0f;
    // An area from y 0 to 100 with a square hole from 20 to 50 gives cuts 0, 20, 50 and 100: three
    // bands, of which only the middle one is split.
    std::vector<float> cuts{area.y, area.y + area.h};
    for (auto& h : holes) {
        // Holes that miss the area are already erased, so y0 does not exceed y1, as the std::clamp
        // calls below require.
        float y0 = std::max(area.y, h.rect.y), y1 = std::min(area.y + area.h, h.rect.y + h.rect.h);
        cuts.push_back(y0);
        cuts.push_back(y1);
        if (h.circle) {
            Vec2 ctr = h.rect.Center();
            float rad = std::min(h.rect.w, h.rect.h) * 0.5f;
            // Steps need not land on the circle's top, so both ends are added as cuts of their own
            // below.
            for (float y = std::max(y0, ctr.y - rad); y < std::min(y1, ctr.y + rad); y += kRow) cuts.push_back(y);
            cuts.push_back(std::clamp(ctr.y - rad, y0, y1));
            cuts.push_back(std::clamp(ctr.y + rad, y0, y1));
        }
    }
    // Whole pixels: two bands meeting inside a pixel row would both darken it, a visible seam.
    for (float& y : cuts) y = std::round(y);
    std::sort(cuts.begin(), cuts.end());
    // Edges of different holes often round to the same row, and one cut there is enough.
    cuts.erase(std::unique(cuts.begin(), cuts.end(), [](float a, float b) { return std::fabs(a - b) < 0.01f; }), cuts.end());

    std::vector<std::pair<float, float>> spans;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        float y0 = cuts[i], y1 = cuts[i + 1];
        if (y1 <= y0) continue;
        // Sampling the middle keeps the test off the band's edges, where a neighbouring hole may
        // just begin or end.
        float ym = (y0 + y1) * 0.5f;
        spans.clear();
        for (auto& h : holes) {
            if (ym < h.rect.y || ym > h.rect.y + h.rect.h) continue;
            if (!h.circle) {
                spans.push_back({std::round(h.rect.x), std::round(h.rect.x + h.rect.w)});
                continue;
            }
            Vec2 ctr = h.rect.Center();
            float rad = std::min(h.rect.w, h.rect.h) * 0.5f;
            float dy = ym - ctr.y;
            if (std::fabs(dy) >= rad) continue;
            // Half the chord at this height: radius 10 at 6 pixels from the centre gives sqrt(100
            // - 36) = 8.
            float half = std::sqrt(rad * rad - dy * dy);
            spans.push_back({std::round(ctr.x - half), std::round(ctr.x + half)});
        }
        // Order by left edge lets one sweep merge overlaps: spans 10 to 30 and 20 to 50 in an area
        // 0 to 100 fill only 0 to 10 and 50 to 100.
        std::sort(spans.begin(), spans.end());
        float x = area.x;
        for (auto& [s0, s1] : spans) {
            if (s0 > x) r.FillRect({x, y0, std::min(s0, area.x + area.w) - x, y1 - y0}, c);
            // A span lying inside an earlier one must not move x back, or part of a hole would be
            // filled.
            x = std::max(x, s1);
            if (x >= area.x + area.w) break;
        }
        if (x < area.x + area.w) r.FillRect({x, y0, area.x + area.w - x, y1 - y0}, c);
    }
}

}  // namespace engine
