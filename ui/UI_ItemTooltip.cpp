/*
 * Finds what lies under the resting mouse and describes it in a small panel. On each update a
 * raycast gives the topmost object, TipUnder climbs from it through its parents to a known view,
 * and ViewAt searches downwards when the climb yields nothing. Show rewrites the texts when the
 * tip differs from shown_ and then places the panel anew; an empty tip leads to Hide. Hiding
 * switches off the children and not the object itself, so Update keeps running.
 */
#include "ui/UI_ItemTooltip.h"

#include <algorithm>

#include "core/GameLanuncher.h"
#include "data/LanguageService.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/util/Log.h"
#include "ui/UIScrollArea.h"
#include "ui/UI_CompositeItem.h"
#include "ui/UI_CompositeViewItem.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_PackerItem.h"

BW_REGISTER_COMPONENT(UI_ItemTooltip);

void UI_ItemTooltip::Start() {
    if (auto* n = gameObject()->FindDeep("nameText")) nameText_ = n->GetComponent<engine::Text>();
    if (auto* d = gameObject()->FindDeep("descText")) descText_ = d->GetComponent<engine::Text>();
    if (!nameText_ || !descText_) engine::Log::Error("UI_ItemTooltip: the template lacks nameText or descText");
    Hide();
}

RewardTip UI_ItemTooltip::TipUnder(const engine::GameObject* element) {
    auto item = [](int32_t id) { return RewardTip{id, {}, {}}; };
    for (const engine::GameObject* o = element; o; o = o->parent()) {
        // An occupied slot gives its item id and an empty one -1. The climb ends at this slot
        // either way, so an empty slot does not take the tip of a view further up.
        if (auto* slot = o->GetComponent<UI_ItemListItem>()) return item(slot->itemData.HasData() ? slot->itemData.id : -1);
        if (auto* slot = o->GetComponent<UI_PackerItem>()) return item(slot->itemData.HasData() ? slot->itemData.id : -1);
        if (auto* recipe = o->GetComponent<UI_CompositeItem>()) return item(recipe->compositeConfig.ResultID);
        if (auto* recipe = o->GetComponent<UI_CompositeViewItem>()) return item(recipe->compositeConfig.ResultID);
        if (auto* reward = o->GetComponent<UI_TurntableItem>()) return reward->tip;
    }
    return {};
}

engine::GameObject* UI_ItemTooltip::ViewAt(engine::GameObject* root, engine::Vec2 screen) {
    for (const auto& child : root->children()) {
        // An inactive child is skipped together with its whole subtree.
        if (!child->activeInHierarchy()) continue;
        auto* rt = engine::RectTransform::Of(*child);
        const bool view = child->GetComponent<UI_CompositeItem>() || child->GetComponent<UI_CompositeViewItem>() ||
                          child->GetComponent<UI_PackerItem>() || child->GetComponent<UI_ItemListItem>() ||
                          child->GetComponent<UI_TurntableItem>();
        // Depth first in child order, the first match wins. A view that does not contain the point
        // is still searched for views inside it.
        if (view && rt && rt->ContainsScreenPoint(screen)) return child.get();
        if (engine::GameObject* deeper = ViewAt(child.get(), screen)) return deeper;
    }
    return nullptr;
}

void UI_ItemTooltip::Update() {
    const engine::Input* input = engine::Input::Current();
    engine::UiModule* ui = engine::UiModule::Get();
    if (!input || !ui || input->touchCount() > 0 || input->GetMouseButton(0) || input->GetMouseButton(1)) {
        Hide();
        return;
    }
    const engine::Vec2 mouse = input->mousePosition();
    engine::GameObject* hit = ui->events().RaycastTopmost(mouse);
    RewardTip tip = TipUnder(hit);
    // A scrolling list catches the pointer over its rows (to drag them), and a reward view's picture
    // lets it through to the panel behind; look for the view below.
    if (tip.Empty() && hit) tip = TipUnder(ViewAt(hit, mouse));
    if (tip.Empty()) {
        Hide();
        return;
    }
    Show(tip, mouse);
}

void UI_ItemTooltip::Show(const RewardTip& tip, engine::Vec2 screen) {
    auto* rt = engine::RectTransform::Of(*gameObject());
    if (!rt) return;
    // shown_ tells whether the texts are current: a resting pointer costs no lookup, and Hide
    // resets it, so the next Show fetches the texts again.
    if (!(tip == shown_)) {
        GameLanuncher* l = GameLanuncher::Ins();
        auto* language = l ? l->GetService<LanguageService>() : nullptr;
        // Leaves before shown_ is set, so the lookup is tried again on the next update.
        if (!language) return;
        const bool item = tip.item >= 0;
        // The tip's own name wins over the item's text. Item 102 without one reads text 1102 here
        // and 3102 for the description.
        shownName_ = !tip.name.empty() ? tip.name : item ? language->GetLanguage(kNameTextBase + tip.item) : "";
        const std::string desc =
            !tip.desc.empty() ? tip.desc : item ? language->GetLanguage(kDescriptionTextBase + tip.item) : "";
        if (nameText_) nameText_->SetText(shownName_);
        if (descText_) descText_->SetText(desc);
        shown_ = tip;
    }
    for (const auto& child : gameObject()->children()) child->SetActive(true);
    // Above and to the right of the pointer; flipped to stay on the screen near its right and top edges.
    const engine::UiFrame parent = engine::RectTransform::FrameOf(gameObject()->parent());
    const engine::Rect screenRect = engine::RectTransform::ScreenFrame().local;
    const engine::Vec2 size = rt->size();
    // The panel's size and kOffset are canvas units while the pointer is in pixels, so both are
    // scaled before they are compared with the screen's edges. At scale 2 the gap of 24 becomes 48
    // pixels.
    const engine::Vec2 scale = parent.ScreenScale();
    const engine::Vec2 px{size.x * scale.x, size.y * scale.y};
    const float gap = kOffset * scale.x;
    engine::Vec2 corner{screen.x + gap, screen.y + gap};
    // With a gap of 24, a panel 300 wide and a screen 1920 wide, a pointer at 1700 would put the
    // right edge at 2024, so the corner moves to 1700 - 24 - 300 = 1376.
    if (corner.x + px.x > screenRect.x + screenRect.w) corner.x = screen.x - gap - px.x;
    if (corner.y + px.y > screenRect.y + screenRect.h) corner.y = screen.y - gap - px.y;
    // A flipped panel can pass the left or bottom edge; its lower-left corner is held on the
    // screen, even if a very large panel then overruns the opposite side.
    corner.x = std::max(corner.x, screenRect.x);
    corner.y = std::max(corner.y, screenRect.y);
    // The panel's pivot is its centre.
    const engine::Vec2 centre{corner.x + px.x * 0.5f, corner.y + px.y * 0.5f};
    // The local position is in the parent's space, so the screen point goes back through the
    // parent's transform.
    rt->SetLocalPosition(parent.toScreen.Inverse().Apply(centre));
}

void UI_ItemTooltip::Hide() {
    shown_ = {};
    shownName_.clear();
    for (const auto& child : gameObject()->children()) child->SetActive(false);
}
