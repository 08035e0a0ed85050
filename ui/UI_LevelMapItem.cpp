/*
 * Draws one level cell and lets it be clicked unless it is locked. Awake looks up the controls
 * once and has to run before Show, which skips a control whose Ref is empty. Show can be called
 * repeatedly: each call overwrites what the last one drew and replaces the click listener.
 */
#include "engine/assets/ComponentRegistry.h"
#include "ui/UI_LevelMapItem.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

BW_REGISTER_COMPONENT(UI_LevelMapItem);

namespace {
// A missing object and a missing component both end as an empty Ref, so callers need one test.
template <class T>
engine::Ref<T> Part(engine::GameObject* self, const char* name) {
    engine::GameObject* o = self->FindDeep(name);
    return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
}
}  // namespace

void UI_LevelMapItem::Awake() {
    engine::GameObject* self = gameObject();
    button = engine::Ref<engine::Button>(self->GetComponent<engine::Button>());
    background = engine::Ref<engine::Image>(self->GetComponent<engine::Image>());
    numberText = Part<engine::Text>(self, "numberText");
    nameText = Part<engine::Text>(self, "nameText");
    thumbImage = Part<engine::Image>(self, "thumbImage");
    lockIcon = engine::Ref<engine::GameObject>(self->FindDeep("lockIcon"));
    currentMark = engine::Ref<engine::GameObject>(self->FindDeep("currentMark"));
}

// Two digits with a leading zero: level 7 gives levelthumb_07.
std::string UI_LevelMapItem::ThumbSprite(int level) { return fmt::format("levelthumb_{:02}", level); }

void UI_LevelMapItem::Show(int number, State shown, const std::string& name, std::function<void()> onPick) {
    level = number;
    state = shown;
    bool locked = shown == State::Locked;
    if (auto* t = numberText.Get()) t->SetText(std::to_string(number));
    if (auto* t = nameText.Get()) t->SetText(locked ? std::string() : name);
    if (auto* img = thumbImage.Get()) {
        img->SetSprite(ThumbSprite(number));
        // Both cases are written, because a cell drawn as locked earlier must regain its full
        // picture once the level opens.
        img->color.a = locked ? 0.25f : 1.0f;
    }
    if (auto* bg = background.Get())
        bg->SetSprite(shown == State::Current ? "button_green" : locked ? "button_grey" : "button_blue");
    if (auto* o = lockIcon.Get()) o->SetActive(locked);
    if (auto* o = currentMark.Get()) o->SetActive(shown == State::Current);
    if (auto* b = button.Get()) {
        b->SetInteractable(!locked);
        // The map calls Show at each opening; without this the listeners would pile up and one
        // click would pick several times.
        b->onClick.RemoveAllListeners();
        if (!locked && onPick) b->onClick.AddListener(std::move(onPick), gameObject()->Life());
    }
}
