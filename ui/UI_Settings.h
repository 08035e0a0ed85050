#pragma once
// The settings window, from the main menu and the pause window. The General page steps the sound
// levels, fullscreen, window size, interface size, language (read at the next start) and the touch
// controls; the Keys page rebinds every action: a press on an action's key waits for the next key,
// a reserved key is refused, a key another action holds is swapped with it, and the line at the
// bottom says which. Every change is in force at once and kept in the store as the player's choice.
//
// Controls found by object name: closeButton, generalTab, keysTab, generalPage, keysPage,
// messageText, resetKeysButton, languageNote; per setting <name>Prev, <name>Next, <name>Value for
// master, music, effects, fullscreen, windowSize, uiScale, language, touch; per action key_<action>
// (with its Label) and alt_<action>, the action named as in the stored key table.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/KeyBindings.h"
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

    void ShowPage(bool keys);
    // Steps a setting of the General page by -1 or +1.
    void Step(const std::string& setting, int direction);
    // Waits for the next key press for `action` (the window's key button).
    void BeginCapture(KeyAction action);
    // What a key pressed during the wait does; answers the line shown.
    std::string Capture(engine::Key key);
    void ResetKeys();
    bool capturing() const { return capturing_.has_value(); }
    const std::string& message() const { return message_; }

    // The HUD's key hint line and the help page's keyboard lines, from the bindings in force.
    static std::string KeyHintLine(const LanguageService* texts);
    static std::vector<std::pair<std::string, std::string>> HelpKeyLines(const LanguageService* texts);

  private:
    struct Row {
        std::string name;
        engine::Text* value = nullptr;
    };
    std::string ActionName(KeyAction a) const;
    std::string Text(int id, std::vector<std::string> args = {}) const;
    void Refresh();
    void Show(const std::string& line);
    bool StoreSetting(const std::string& field, const nlohmann::json& value);

    std::vector<Row> rows_;
    std::vector<engine::Text*> keyLabels_, altTexts_;
    engine::GameObject* generalPage_ = nullptr;
    engine::GameObject* keysPage_ = nullptr;
    engine::Image* generalTab_ = nullptr;
    engine::Image* keysTab_ = nullptr;
    engine::Text* messageText_ = nullptr;
    engine::Text* reservedText_ = nullptr;
    std::optional<KeyAction> capturing_;
    std::string message_;
};
