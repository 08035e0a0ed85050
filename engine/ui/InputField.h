#pragma once
// A single-line text field. A tap focuses it; while focused, typed text is added, backspace takes the
// last letter away and enter ends the editing (so does a press anywhere else), which fires onEndEdit
// with the text. A read-only field can be focused but not changed.
//
// Template fields (besides the Selectable fields):
//   "text": string                 ("")
//   "textComponent": path          the label showing the text ("Text")
//   "placeholder": path            shown while the field is empty and not focused ("Placeholder")
//   "readOnly": bool               (false)
//   "characterLimit": int          most letters (code points) kept; 0 for no limit (0)
//   "caretColor": colour           (white)
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Input;
class Text;
struct UiDrawContext;

class InputField : public Selectable {
public:
    BW_COMPONENT(InputField)
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void OnDisable() override;

    UiEvent<const std::string&> onEndEdit;
    UiEvent<const std::string&> onValueChanged;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool readOnly = false;
    int characterLimit = 0;
    Color caretColor = Color::White();

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    // Ends the editing and fires onEndEdit (nothing when not focused).
    void DeactivateInputField();
    // Typing while focused (the event system calls it once a frame).
    void ProcessKeyboard(const Input& input);
    void DrawCaret(UiDrawContext& ctx, double timeSeconds);

    unsigned HandledPointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick; }
    void OnPointerClick(const PointerEventData&) override;

private:
    void Assign(std::string t, bool notify);
    void UpdateLabel();
    std::string text_;
    std::string textPath_ = "Text", placeholderPath_ = "Placeholder";
    Ref<Text> label_;
    Ref<GameObject> placeholder_;
    bool focused_ = false;
    double focusTime_ = 0;
};

}  // namespace engine
