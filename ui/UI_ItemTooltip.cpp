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

int32_t UI_ItemTooltip::ItemUnder(const engine::GameObject* element) {
    for (const engine::GameObject* o = element; o; o = o->parent()) {
        if (auto* slot = o->GetComponent<UI_ItemListItem>()) return slot->itemData.HasData() ? slot->itemData.id : -1;
        if (auto* slot = o->GetComponent<UI_PackerItem>()) return slot->itemData.HasData() ? slot->itemData.id : -1;
        if (auto* recipe = o->GetComponent<UI_CompositeItem>()) return recipe->compositeConfig.ResultID;
        if (auto* recipe = o->GetComponent<UI_CompositeViewItem>()) return recipe->compositeConfig.ResultID;
    }
    return -1;
}

engine::GameObject* UI_ItemTooltip::ViewAt(engine::GameObject* root, engine::Vec2 screen) {
    for (const auto& child : root->children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rt = engine::RectTransform::Of(*child);
        const bool view = child->GetComponent<UI_CompositeItem>() || child->GetComponent<UI_CompositeViewItem>() ||
                          child->GetComponent<UI_PackerItem>() ||
                          child->GetComponent<UI_ItemListItem>();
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
    int32_t id = ItemUnder(hit);
    // A scrolling list catches the pointer over its rows (to drag them); look for the row below.
    if (id < 0 && hit && hit->GetComponent<UIScrollArea>()) id = ItemUnder(ViewAt(hit, mouse));
    if (id < 0) {
        Hide();
        return;
    }
    Show(id, mouse);
}

void UI_ItemTooltip::Show(int32_t itemId, engine::Vec2 screen) {
    auto* rt = engine::RectTransform::Of(*gameObject());
    if (!rt) return;
    if (itemId != shown_) {
        GameLanuncher* l = GameLanuncher::Ins();
        auto* language = l ? l->GetService<LanguageService>() : nullptr;
        if (!language) return;
        if (nameText_) nameText_->SetText(language->GetLanguage(kNameTextBase + itemId));
        if (descText_) descText_->SetText(language->GetLanguage(kDescriptionTextBase + itemId));
        shown_ = itemId;
    }
    for (const auto& child : gameObject()->children()) child->SetActive(true);
    // Above and to the right of the pointer; flipped to stay on the screen near its right and top edges.
    const engine::UiFrame parent = engine::RectTransform::FrameOf(gameObject()->parent());
    const engine::Rect screenRect = engine::RectTransform::ScreenFrame().local;
    const engine::Vec2 size = rt->size();
    const engine::Vec2 scale = parent.ScreenScale();
    const engine::Vec2 px{size.x * scale.x, size.y * scale.y};
    const float gap = kOffset * scale.x;
    engine::Vec2 corner{screen.x + gap, screen.y + gap};
    if (corner.x + px.x > screenRect.x + screenRect.w) corner.x = screen.x - gap - px.x;
    if (corner.y + px.y > screenRect.y + screenRect.h) corner.y = screen.y - gap - px.y;
    corner.x = std::max(corner.x, screenRect.x);
    corner.y = std::max(corner.y, screenRect.y);
    // The panel's pivot is its centre.
    const engine::Vec2 centre{corner.x + px.x * 0.5f, corner.y + px.y * 0.5f};
    rt->SetLocalPosition(parent.toScreen.Inverse().Apply(centre));
}

void UI_ItemTooltip::Hide() {
    shown_ = -1;
    for (const auto& child : gameObject()->children()) child->SetActive(false);
}
