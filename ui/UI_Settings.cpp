#include "ui/UI_Settings.h"

#include <algorithm>
#include <cmath>

#include "core/GameSettings.h"
#include "core/PlayerSettings.h"
#include "data/LanguageService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "engine/util/PlayerPrefs.h"

BW_REGISTER_COMPONENT(UI_Settings);

namespace {
constexpr int kAutoId = 812, kAlwaysId = 813, kNeverId = 814;
constexpr int kPressKeyId = 817, kBoundId = 818, kSwappedId = 819, kReservedId = 820;
constexpr int kReservedLineId = 821, kReservedLineDebugId = 822, kResetDoneId = 823, kOnId = 824, kOffId = 825;
constexpr int kNoChangeId = 828, kFirstActionId = 830;
constexpr int kHintLineId = 848, kHelpMoveId = 829, kHelpAttackId = 827, kHelpSlotsId = 849;
const char* const kRows[] = {"master", "music", "effects", "fullscreen", "windowSize", "uiScale", "language", "touch"};

std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

KeyAction Slot(int i) { return static_cast<KeyAction>(static_cast<int>(KeyAction::Slot1) + i); }
}  // namespace

std::string UI_Settings::Text(int id, std::vector<std::string> args) const {
    if (!languageService) return {};
    return args.empty() ? languageService->GetLanguage(id) : languageService->GetLanguage(id, args);
}

std::string UI_Settings::ActionName(KeyAction a) const { return Text(kFirstActionId + static_cast<int>(a)); }

void UI_Settings::Init() {
    UIGameWindow::Init();
    // Esc reaches the window as a press of this button (the window manager's Esc table).
    BindButton("closeButton", [this] {
        if (capturing_) Capture(engine::Key::Escape);
        else CloseSelf();
    });
    BindButton("generalTab", [this] { ShowPage(false); });
    BindButton("keysTab", [this] { ShowPage(true); });
    BindButton("resetKeysButton", [this] { ResetKeys(); });
    generalPage_ = FindInWindow("generalPage");
    keysPage_ = FindInWindow("keysPage");
    generalTab_ = Bind<engine::Image>("generalTab");
    keysTab_ = Bind<engine::Image>("keysTab");
    messageText_ = Bind<engine::Text>("messageText");
    reservedText_ = Bind<engine::Text>("reservedText");
    for (const char* name : kRows) {
        std::string n = name;
        BindButton(n + "Prev", [this, n] { Step(n, -1); });
        BindButton(n + "Next", [this, n] { Step(n, +1); });
        rows_.push_back({n, Bind<engine::Text>(n + "Value")});
    }
    for (int i = 0; i < kKeyActionCount; ++i) {
        auto a = static_cast<KeyAction>(i);
        std::string n = KeyActionName(a);
        BindButton("key_" + n, [this, a] { BeginCapture(a); });
        engine::GameObject* button = FindInWindow("key_" + n);
        engine::GameObject* label = button ? button->Find("Label") : nullptr;
        keyLabels_.push_back(label ? label->GetComponent<engine::Text>() : nullptr);
        altTexts_.push_back(Bind<engine::Text>("alt_" + n));
    }
}

void UI_Settings::OnOpen() {
    UIGameWindow::OnOpen();
    capturing_.reset();
    Show("");
    ShowPage(false);
    Refresh();
}

void UI_Settings::OnClose() {
    UIGameWindow::OnClose();
    capturing_.reset();
}

void UI_Settings::ShowPage(bool keys) {
    if (generalPage_) generalPage_->SetActive(!keys);
    if (keysPage_) keysPage_->SetActive(keys);
    if (generalTab_) generalTab_->SetSprite(keys ? "button_grey" : "button_green");
    if (keysTab_) keysTab_->SetSprite(keys ? "button_green" : "button_grey");
    capturing_.reset();
    Show("");
    Refresh();
}

void UI_Settings::Show(const std::string& line) {
    message_ = line;
    if (messageText_) messageText_->SetText(line);
}

void UI_Settings::Refresh() {
    const GameSettings& s = GameSettings::Get();
    for (Row& r : rows_) {
        if (!r.value) continue;
        std::string v;
        if (r.name == "master") v = Percent(s.masterVolume);
        else if (r.name == "music") v = Percent(s.musicVolume);
        else if (r.name == "effects") v = Percent(s.effectsVolume);
        else if (r.name == "fullscreen") v = Text(s.fullscreen ? kOnId : kOffId);
        else if (r.name == "windowSize") v = std::to_string(s.windowWidth) + " × " + std::to_string(s.windowHeight);
        else if (r.name == "uiScale") v = Percent(s.uiScale);
        else if (r.name == "language") {
            Language l = s.language.value_or(languageService ? languageService->currentLanguage : Language::EN);
            v = l == Language::CN ? "中文" : "English";
        } else if (r.name == "touch") {
            v = Text(s.touchControls == TouchControlsMode::Shown    ? kAlwaysId
                     : s.touchControls == TouchControlsMode::Hidden ? kNeverId
                                                                    : kAutoId);
        }
        r.value->SetText(v);
    }
    const KeyBindings& keys = KeyBindings::Get();
    for (int i = 0; i < kKeyActionCount; ++i) {
        auto a = static_cast<KeyAction>(i);
        if (keyLabels_[static_cast<size_t>(i)])
            keyLabels_[static_cast<size_t>(i)]->SetText(capturing_ == a ? "…" : KeyBindings::DisplayName(keys.key(a)));
        if (altTexts_[static_cast<size_t>(i)]) {
            engine::Key alt = keys.key(a, 1);
            altTexts_[static_cast<size_t>(i)]->SetText(alt == engine::Key::Unknown ? "" : KeyBindings::DisplayName(alt));
        }
    }
    if (reservedText_) reservedText_->SetText(Text(s.debugKeys ? kReservedLineDebugId : kReservedLineId));
}

bool UI_Settings::StoreSetting(const std::string& field, const nlohmann::json& value) {
    GameSettings& s = GameSettings::Get();
    bool ok = PlayerSettings::Get().Set(engine::PlayerPrefs::Store(), s, field, value);
    if (ok) PlayerSettings::ApplyLive(s);
    return ok;
}

void UI_Settings::Step(const std::string& setting, int direction) {
    const GameSettings& s = GameSettings::Get();
    auto volume = [&](float v) { return std::clamp(std::round((v + direction * kVolumeStep) * 10) / 10, 0.0f, 1.0f); };
    if (setting == "master") StoreSetting("masterVolume", volume(s.masterVolume));
    else if (setting == "music") StoreSetting("musicVolume", volume(s.musicVolume));
    else if (setting == "effects") StoreSetting("effectsVolume", volume(s.effectsVolume));
    else if (setting == "fullscreen") StoreSetting("fullscreen", !s.fullscreen);
    else if (setting == "windowSize") {
        constexpr int n = static_cast<int>(std::size(kWindowSizes));
        int at = -1;
        for (int i = 0; i < n; ++i)
            if (kWindowSizes[i][0] == s.windowWidth && kWindowSizes[i][1] == s.windowHeight) at = i;
        // A size from the command line or settings.json that is not a step starts from the nearest below.
        if (at < 0) {
            at = 0;
            for (int i = 0; i < n; ++i)
                if (kWindowSizes[i][0] <= s.windowWidth) at = i;
            if (direction > 0) --at;
        }
        int next = std::clamp(at + direction, 0, n - 1);
        StoreSetting("windowWidth", kWindowSizes[next][0]);
        StoreSetting("windowHeight", kWindowSizes[next][1]);
    } else if (setting == "uiScale") {
        constexpr int n = static_cast<int>(std::size(kUiScales));
        int at = 2;
        for (int i = 0; i < n; ++i)
            if (std::fabs(kUiScales[i] - s.uiScale) < 0.01f) at = i;
        StoreSetting("uiScale", kUiScales[std::clamp(at + direction, 0, n - 1)]);
    } else if (setting == "language") {
        Language now = s.language.value_or(languageService ? languageService->currentLanguage : Language::EN);
        StoreSetting("language", now == Language::CN ? "EN" : "CN");
    } else if (setting == "touch") {
        const TouchControlsMode order[] = {TouchControlsMode::Auto, TouchControlsMode::Shown, TouchControlsMode::Hidden};
        int at = 0;
        for (int i = 0; i < 3; ++i)
            if (s.touchControls == order[i]) at = i;
        StoreSetting("touchControls", TouchControlsModeName(order[(at + direction + 3) % 3]));
    } else {
        engine::Log::Error("UI_Settings: no setting {}", setting);
    }
    Refresh();
}

void UI_Settings::BeginCapture(KeyAction action) {
    capturing_ = action;
    Show(Text(kPressKeyId, {ActionName(action)}));
    Refresh();
}

std::string UI_Settings::Capture(engine::Key key) {
    if (!capturing_) return message_;
    KeyAction a = *capturing_;
    capturing_.reset();
    KeyBindings& keys = KeyBindings::Get();
    std::string line;
    if (key == engine::Key::Escape) {
        line = Text(kNoChangeId);
    } else {
        std::string why;
        bool debugKeys = GameSettings::Get().debugKeys;
        auto c = keys.Bind(a, 0, key, debugKeys);
        using R = KeyBindings::Change::Result;
        if (c.result == R::Reserved) {
            KeyBindings::IsReserved(key, debugKeys, &why);
            line = Text(kReservedId, {KeyBindings::DisplayName(key), why});
        } else if (c.result == R::Unchanged) {
            line = Text(kNoChangeId);
        } else if (c.result == R::Swapped && c.other != a) {
            line = Text(kSwappedId, {ActionName(a), KeyBindings::DisplayName(key), ActionName(c.other),
                                     KeyBindings::DisplayName(c.otherKey)});
        } else {
            line = Text(kBoundId, {ActionName(a), KeyBindings::DisplayName(key)});
        }
        if (c.result == R::Bound || c.result == R::Swapped)
            PlayerSettings::Get().StoreKeys(engine::PlayerPrefs::Store(), keys);
    }
    Show(line);
    Refresh();
    return line;
}

void UI_Settings::ResetKeys() {
    capturing_.reset();
    KeyBindings::Get().ResetToDefaults();
    PlayerSettings::Get().StoreKeys(engine::PlayerPrefs::Store(), KeyBindings::Get());
    Show(Text(kResetDoneId));
    Refresh();
}

void UI_Settings::Update() {
    if (!isOpening) return;
    const engine::Input& input = engine::Engine::Get().input;
    if (!capturing_) return;
    for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
        if (k != static_cast<int>(engine::Key::Escape) && input.GetKeyDown(static_cast<engine::Key>(k))) {
            Capture(static_cast<engine::Key>(k));
            return;
        }
}

std::string UI_Settings::KeyHintLine(const LanguageService* texts) {
    const KeyBindings& k = KeyBindings::Get();
    auto one = [&](KeyAction a) { return KeyBindings::DisplayName(k.key(a)); };
    std::vector<std::string> args{one(KeyAction::MoveLeft) + "/" + one(KeyAction::MoveRight), one(KeyAction::Jump),
                                  one(KeyAction::ClimbUp) + "/" + one(KeyAction::ClimbDown),  one(KeyAction::Attack),
                                  one(Slot(0)) + "-" + one(Slot(6)),                           one(KeyAction::Bag),
                                  one(KeyAction::Eat), one(KeyAction::Sleep), one(KeyAction::IgniteTNT),
                                  one(KeyAction::Treasure)};
    return texts ? texts->GetLanguage(kHintLineId, args) : std::string();
}

std::vector<std::pair<std::string, std::string>> UI_Settings::HelpKeyLines(const LanguageService* texts) {
    const KeyBindings& k = KeyBindings::Get();
    auto text = [&](int id, std::vector<std::string> args) { return texts ? texts->GetLanguage(id, args) : std::string(); };
    return {{"l462", text(kHelpMoveId, {k.Shown(KeyAction::MoveLeft) + " · " + k.Shown(KeyAction::MoveRight),
                                        k.Shown(KeyAction::ClimbUp) + " · " + k.Shown(KeyAction::ClimbDown),
                                        k.Shown(KeyAction::Jump)})},
            {"l463", text(kHelpAttackId, {k.Shown(KeyAction::Attack)})},
            {"l464", text(kHelpSlotsId, {KeyBindings::DisplayName(k.key(Slot(0))), KeyBindings::DisplayName(k.key(Slot(6))),
                                         k.Shown(KeyAction::Bag)})}};
}
