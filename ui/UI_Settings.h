#pragma once
// The settings window, from the main menu and the pause window. The General page steps the sound
// levels, fullscreen, window size, interface size, language (read at the next start) and the touch
// controls; the Keys page rebinds every action: a press on an action's key waits for the next key,
// a reserved key is refused, a key another action holds is swapped with it, and the line at the
// bottom says which. The Controller page does the same for the game controller's buttons: a press on
// an action's button (mouse, or the pad's own focus and confirm) waits for the next pad button; Esc
// or the pad's back button leaves the wait. Every change is in force at once and kept in the store as
// the player's choice.
//
// Controls found by object name: closeButton, generalTab, keysTab, padTab, generalPage, keysPage,
// padPage, messageText, resetKeysButton, resetPadButton, languageNote, reservedText,
// reservedPadText, padStatusText; per setting <name>Prev, <name>Next, <name>Value for master, music,
// effects, fullscreen, windowSize, uiScale, language, touch; per action key_<action> (with its Label)
// and alt_<action>, the action named as in the stored key table; per pad action pad_<action> (with
// its Label), named as in the stored controller table.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/KeyBindings.h"
#include "core/PadBindings.h"
#include "ui/UIGameWindow.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class LanguageService;

class UI_Settings : public UIGameWindow {
  public:
    BW_CLASS_NAME(UI_Settings)
    UI_Settings() { SetTicks(kUpdate); }  // reads the awaited key
    void Init() override;
    void OnOpen() override;
    void OnClose() override;
    void Update() override;

    // Window sizes offered in a window (fullscreen takes the display's).
    static constexpr int kWindowSizes[][2] = {{960, 540}, {1280, 720}, {1600, 900}, {1920, 1080}};
    static constexpr float kUiScales[] = {0.75f, 0.9f, 1.0f, 1.1f, 1.25f, 1.5f};
    static constexpr float kVolumeStep = 0.1f;

    enum class Page { General, Keys, Pad };
    void ShowPage(Page page);
    // Steps a setting of the General page by -1 or +1.
    void Step(const std::string& setting, int direction);
    // Waits for the next key press for `action` (the window's key button).
    void BeginCapture(KeyAction action);
    // What a key pressed during the wait does; answers the line shown.
    std::string Capture(engine::Key key);
    void ResetKeys();
    // The same for the controller: waits for the next pad button for `action`.
    void BeginPadCapture(PadAction action);
    // What a pad button pressed during the wait does; answers the line shown. The menu back
    // button leaves the wait.
    std::string CapturePad(engine::PadButton button);
    void CancelPadCapture();
    void ResetPad();
    bool capturing() const { return capturing_.has_value(); }
    // While true the pad speaks to this window alone: its focus does not move, nothing is pressed.
    bool padCapturing() const { return padCapturing_.has_value(); }
    std::optional<PadAction> padCaptureAction() const { return padCapturing_; }
    const std::string& message() const { return message_; }

    // The HUD's key hint line and the help page's keyboard lines, from the bindings in force.
    static std::string KeyHintLine(const LanguageService* texts);
    static std::vector<std::pair<std::string, std::string>> HelpKeyLines(const LanguageService* texts);
    // How a controller button is written on screen ("A", "LB", "D-pad up").
    static std::string PadButtonLabel(engine::PadButton b, const LanguageService* texts);

  private:
    struct Row {
        std::string name;
        engine::Text* value = nullptr;
    };
    std::string ActionName(KeyAction a) const;
    std::string PadActionName(PadAction a) const;
    std::string ReservedKeyUse(const std::string& why) const;
    std::string PadLabel(engine::PadButton b) const { return PadButtonLabel(b, languageService); }
    void EndCaptures();
    std::string Text(int id, std::vector<std::string> args = {}) const;
    void Refresh();
    void Show(const std::string& line);
    bool StoreSetting(const std::string& field, const nlohmann::json& value);

    std::vector<Row> rows_;
    std::vector<engine::Text*> keyLabels_, altTexts_, padLabels_;
    engine::GameObject* generalPage_ = nullptr;
    engine::GameObject* keysPage_ = nullptr;
    engine::GameObject* padPage_ = nullptr;
    engine::Image* generalTab_ = nullptr;
    engine::Image* keysTab_ = nullptr;
    engine::Image* padTab_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::Text* reservedText_ = nullptr;
    engine::Text* padStatusText_ = nullptr;
    std::optional<KeyAction> capturing_;
    std::optional<PadAction> padCapturing_;
    long long padCaptureFrame_ = 0;  // the press that began the wait is not its answer
    bool padShownConnected_ = false;
    std::string message_;
};
