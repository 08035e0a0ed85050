/*
 * Keeps an editable UTF-8 string and mirrors it into a label and a placeholder object. Text set by
 * code passes through Assign and typed text through ProcessKeyboard; both filter it with
 * AppendLimited, then call UpdateLabel before onValueChanged fires. Focus begins in
 * ActivateInputField and ends in DeactivateInputField, which tell the UiModule's event system as
 * well. Awake has to resolve the label and placeholder references before UpdateLabel can show
 * anything.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRef.h"

namespace engine {

BW_REGISTER_COMPONENT(InputField);

namespace {
// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é" (C3 A9) counts as
// one.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}
// Drops continuation bytes until a lead byte has gone too: for "é", A9 is removed and the loop
// goes on, then C3 is removed and it stops. An empty string stays empty.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;  // reached the lead byte
    }
}
// Appends code points of `add` while the limit allows; control characters are dropped.
void AppendLimited(std::string& s, const std::string& add, int limit) {
    size_t have = CodePoints(s);
    for (size_t i = 0; i < add.size();) {
        unsigned char c = static_cast<unsigned char>(add[i]);
        // The lead byte gives the sequence length: C3 >> 5 is 6, so 2 bytes; E2 >> 4 is E, so 3. A
        // byte that fits no pattern is taken as one.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        // A sequence cut off at the end of the input is dropped rather than copied in part.
        if (i + len > add.size()) break;
        if (limit > 0 && have >= static_cast<size_t>(limit)) break;
        if (c >= 0x20 && c != 0x7F) {
            s.append(add, i, len);
            ++have;
        }
        i += len;
    }
}
}  // namespace

void InputField::Deserialize(const nlohmann::json& j) {
    Selectable::Deserialize(j);
    uijson::Field(j, "text", text_);
    uijson::Field(j, "textComponent", textPath_);
    uijson::Field(j, "placeholder", placeholderPath_);
    uijson::Field(j, "readOnly", readOnly);
    uijson::Field(j, "characterLimit", characterLimit);
    uijson::ColorField(j, "caretColor", caretColor);
}

void InputField::Awake() {
    Selectable::Awake();
    label_ = FindUiComponent<Text>(gameObject(), textPath_);
    placeholder_ = FindUiRef(gameObject(), placeholderPath_);
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (!focused_) return;
    // Hidden: the editing ends as usual. Being destroyed: nobody is left to hear about it.
    if (IsDestroying() || gameObject()->IsDestroying()) {
        focused_ = false;
        if (UiModule* m = UiModule::Get()) m->events().ClearFocus(this);
        return;
    }
    DeactivateInputField();
}

void InputField::SetText(const std::string& t) { Assign(t, true); }
void InputField::SetTextWithoutNotify(const std::string& t) { Assign(t, false); }

void InputField::Assign(std::string t, bool notify) {
    std::string limited;
    AppendLimited(limited, t, characterLimit);
    // Compared after filtering, so text that differs only in dropped characters raises no event.
    if (limited == text_) return;
    text_ = std::move(limited);
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
    if (auto* l = label_.Get()) l->SetText(text_);
    if (auto* p = placeholder_.Get()) p->SetActive(text_.empty() && !focused_);
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (interactable()) ActivateInputField();
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled()) return;
    focused_ = true;
    // DrawCaret measures the blink from this moment, so its timeSeconds must come from the same
    // clock.
    focusTime_ = Engine::Exists() ? Engine::Get().time.unscaledTime : 0;
    if (UiModule* m = UiModule::Get()) m->events().SetFocus(this);
    UpdateLabel();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the calls below, so a handler that ends the editing again returns at the
    // guard and onEndEdit does not fire twice.
    focused_ = false;
    if (UiModule* m = UiModule::Get()) m->events().ClearFocus(this);
    UpdateLabel();
    // The handler receives a reference; a copy keeps its argument unchanged if it calls SetText on
    // this field.
    std::string copy = text_;
    onEndEdit.Invoke(copy);
}

void InputField::ProcessKeyboard(const Input& input) {
    if (!focused_) return;
    if (!readOnly && interactable()) {
        // Typing and backspace are worked out on a copy, so one frame gives at most one
        // onValueChanged. Backspace acts after the typed text and can remove a letter that arrived
        // in the same frame.
        std::string t = text_;
        if (!input.textInput().empty()) AppendLimited(t, input.textInput(), characterLimit);
        if (input.GetKeyDown(Key::Backspace)) PopCodePoint(t);
        if (t != text_) {
            text_ = std::move(t);
            UpdateLabel();
            onValueChanged.Invoke(text_);
        }
    }
    if (input.GetKeyDown(Key::Enter)) DeactivateInputField();
}

void InputField::DrawCaret(UiDrawContext& ctx, double timeSeconds) {
    if (!focused_ || readOnly) return;
    // Blinks twice a second, starting visible.
    if (std::fmod(timeSeconds - focusTime_, 1.0) >= 0.5) return;
    Text* l = label_.Get();
    auto* rt = l ? l->gameObject()->GetComponent<RectTransform>() : gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    UiFrame f = rt->Frame();
    Rect box = f.UnrotatedScreenRect();
    TextStyle st = l ? l->StyleFor(f) : TextStyle{};
    float w = text_.empty() ? 0 : ctx.renderer.MeasureText(text_, st).x;
    float x = box.x;
    TextAlign align = l ? l->align : TextAlign::Left;
    // The caret stands at the end of the text. Centred text 60 wide in a box 200 wide ends at (200
    // + 60) / 2 = 130; right-aligned text ends at the box's right edge.
    if (align == TextAlign::Center) x = box.x + (box.w + w) * 0.5f;
    else if (align == TextAlign::Right) x = box.x + box.w;
    else x = box.x + w;
    float h = st.size * 1.1f;
    float width = std::max(2.0f, st.size * 0.08f);
    // The std::min keeps the caret inside the right edge when the text fills or overruns the box.
    ctx.renderer.FillRect({std::min(x, box.x + box.w - width), box.y + (box.h - h) * 0.5f, width, h}, caretColor);
}

}  // namespace engine
