/*
 * Turns anchors, pivot and offsets into a UiFrame: a local rectangle around the pivot plus a
 * transform to the screen. FrameOf climbs to the root canvas or the screen and computes frames on
 * the way back down, while tree walks can pass a known parent frame straight to ComputeFrame.
 * Computing a frame also writes: it syncs the object's local position with anchoredPosition and
 * may run the parent's layout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiJson.h"

namespace engine {

BW_REGISTER_COMPONENT(RectTransform);

void RectTransform::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    bool stretch = false;
    // Applied first, so explicit anchors or sizeDelta in the same template override the shorthand.
    if (uijson::Field(j, "stretch", stretch) && stretch) Stretch();
    uijson::Vec2Field(j, "anchorMin", anchorMin);
    uijson::Vec2Field(j, "anchorMax", anchorMax);
    uijson::Vec2Field(j, "pivot", pivot);
    uijson::Vec2Field(j, "anchoredPosition", anchoredPosition);
    uijson::Vec2Field(j, "sizeDelta", sizeDelta);
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
}

// The point in the anchor box at the pivot's fraction. For a parent spanning -100 to 100 with
// anchors 0 and 1, a pivot of 0.25 gives -50; when the anchors meet, the pivot has no influence.
Vec2 RectTransform::AnchorReference(const Rect& p) const {
    Vec2 lo{p.x + p.w * anchorMin.x, p.y + p.h * anchorMin.y};
    Vec2 hi{p.x + p.w * anchorMax.x, p.y + p.h * anchorMax.y};
    return {Lerp(lo.x, hi.x, pivot.x), Lerp(lo.y, hi.y, pivot.y)};
}

UiFrame RectTransform::ScreenFrame() {
    UiFrame f;
    f.local = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    return f;
}

UiFrame RectTransform::ComputeFrame(const UiFrame& parent) {
    const Rect& p = parent.local;
    Vec2 anchorSize{p.w * (anchorMax.x - anchorMin.x), p.h * (anchorMax.y - anchorMin.y)};
    Vec2 size = anchorSize + sizeDelta;
    Vec2 ref = AnchorReference(p);
    Vec2 pivotPos = ref + anchoredPosition;

    GameObject* obj = gameObject();
    float rotation = 0;
    Vec2 scale{1, 1};
    if (obj) {
        // Someone moved the object directly: take its local position as the new pivot place.
        Vec3 lp = obj->localPosition();
        // syncedLocal_ is the position written last time, so a difference means outside code moved
        // the object. With the reference at 50 and anchoredPosition 10, the object sits at 60;
        // moving it to 80 makes anchoredPosition 30. Before the first sync there is nothing to
        // compare with, and anchoredPosition wins.
        if (synced_ && (lp.x != syncedLocal_.x || lp.y != syncedLocal_.y)) {
            anchoredPosition = Vec2{lp.x, lp.y} - ref;
            pivotPos = {lp.x, lp.y};
        }
        // Written only when it differs, and the object's own z is kept.
        if (!synced_ || pivotPos.x != lp.x || pivotPos.y != lp.y) obj->SetLocalPosition({pivotPos.x, pivotPos.y, lp.z});
        syncedLocal_ = pivotPos;
        synced_ = true;
        rotation = obj->localRotation();
        Vec3 s = obj->localScale();
        scale = {s.x, s.y};
    }

    UiFrame f;
    f.toScreen = parent.toScreen * Affine2::TRS(pivotPos, rotation, scale);
    // The origin is the pivot: a 100 by 40 element with a centred pivot gets {-50, -20, 100, 40}.
    f.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    f.clip = parent.clip;
    return f;
}

// Recursion ends at a root canvas or above the topmost object. An object with no RectTransform
// passes its parent's frame through unchanged.
UiFrame RectTransform::FrameOf(const GameObject* obj) {
    if (!obj) return ScreenFrame();
    if (auto* c = obj->GetComponent<Canvas>(); c && c->IsRootCanvas()) return c->RootFrame();
    if (auto* rt = obj->GetComponent<RectTransform>()) {
        const GameObject* parent = obj->parent();
        // The parent's frame comes first because the layout needs it, and the layout runs before
        // ComputeFrame because it rewrites the anchors, size and position read there.
        UiFrame pf = FrameOf(parent);
        // A child of a layout is where the layout puts it, even before the interface is drawn.
        if (parent)
            if (auto* lg = parent->GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Apply(pf);
        return rt->ComputeFrame(pf);
    }
    return FrameOf(obj->parent());
}

UiFrame RectTransform::Frame() const { return FrameOf(gameObject()); }

Vec2 RectTransform::GetLocalPosition() const {
    UiFrame parent = FrameOf(gameObject() ? gameObject()->parent() : nullptr);
    return AnchorReference(parent.local) + anchoredPosition;
}

void RectTransform::SetLocalPosition(Vec2 p) {
    UiFrame parent = FrameOf(gameObject() ? gameObject()->parent() : nullptr);
    // Changes only anchoredPosition; the object's own local position follows at the next
    // ComputeFrame.
    anchoredPosition = p - AnchorReference(parent.local);
}

void RectTransform::SetSize(Vec2 size) {
    UiFrame parent = FrameOf(gameObject() ? gameObject()->parent() : nullptr);
    Vec2 anchorSize{parent.local.w * (anchorMax.x - anchorMin.x), parent.local.h * (anchorMax.y - anchorMin.y)};
    // Inverse of the size sum in ComputeFrame: in a parent 200 wide with anchors 0 and 1, asking
    // for 150 stores -50.
    sizeDelta = size - anchorSize;
}

Canvas* RectTransform::canvas() const { return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr; }

}  // namespace engine

namespace engine {

RectTransform* RectTransform::Of(const GameObject& obj) {
    for (auto& c : obj.components())
        if (const Component& comp = *c; typeid(comp) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

const UiParts& RectTransform::Parts() {
    const auto& comps = gameObject()->components();
    bool same = comps.size() == partsKey_.size();
    for (size_t i = 0; same && i < comps.size(); ++i) {
        const Component& comp = *comps[i];
        // The address alone is not enough, since a new component may be allocated where a removed
        // one was. Order counts too, so reordered components cause a rebuild.
        same = partsKey_[i].first == &comp && partsKey_[i].second == &typeid(comp);
    }
    if (same) return parts_;
    partsKey_.clear();
    parts_ = {};
    for (auto& c : comps) {
        const Component& comp = *c;
        partsKey_.emplace_back(&comp, &typeid(comp));
        // Graphics are collected in component order. Of several layouts the first is kept, while
        // of several masks or input fields the last one wins.
        if (auto* g = dynamic_cast<Graphic*>(c.get())) parts_.graphics.push_back(g);
        else if (auto* l = dynamic_cast<LayoutGroup*>(c.get())) parts_.layout = parts_.layout ? parts_.layout : l;
        else if (auto* m = dynamic_cast<RectMask*>(c.get())) parts_.mask = m;
        else if (auto* f = dynamic_cast<InputField*>(c.get())) parts_.field = f;
    }
    return parts_;
}

}  // namespace engine
