/*
 * Connects the settings window's controls to the live settings, the key and pad bindings and the
 * stored preferences. Init binds controls by name. After that a press steps a setting or starts a
 * wait, and Update feeds the next key or pad button to Capture or CapturePad. Changes go to the
 * live object, then to PlayerPrefs, and Refresh repaints the rows from the live objects, so the
 * labels hold no state of their own. At most one of the two waits is pending, and leaving a page
 * or the window ends it.
 */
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
// Text ids for LanguageService. Some are bases to count from: an action's name is kFirstActionId
// plus its enum value, so KeyAction value 3 reads text 833. Reordering KeyAction therefore renames
// actions on screen.
constexpr int kAutoId = 812, kAlwaysId = 813, kNeverId = 814;
constexpr int kPressKeyId = 817, kBoundId = 818, kSwappedId = 819, kReservedId = 820;
constexpr int kReservedLineId = 821, kReservedLineDebugId = 822, kResetDoneId = 823, kOnId = 824, kOffId = 825;
constexpr int kNoChangeId = 828, kFirstActionId = 830;
constexpr int kHintLineId = 848, kHelpMoveId = 829, kHelpAttackId = 827, kHelpSlotsId = 849, kHelpPadId = 521;
constexpr int kPressPadId = 858, kPauseReasonId = 859, kSystemReasonId = 860, kFixedId = 861, kMenuFocusId = 862;
constexpr int kNoPadChangeId = 863, kPadResetDoneId = 864, kNoPadId = 866, kPadConnectedId = 867, kDpadUpId = 868;
// Names of the pad actions on the Controller page, ordered like PadAction; the play actions the
// keyboard shares keep the key page's names.
constexpr int kPadActionIds[] = {834, 851, 835, 837, 838, 839, 836, 840, 852, 853, 854, 855, 856};
// PadActionName indexes the table by PadAction, so a new action without a text id must stop the
// build. The check covers the length only, not the order.
static_assert(std::size(kPadActionIds) == PadBindings::kCount);
const char* const kRows[] = {"master", "music", "effects", "fullscreen", "windowSize", "uiScale", "language", "touch"};

// Rounds to the nearest whole percent: 0.756 reads 76%, where a plain cast would cut it to 75%.
std::string Percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }

// Counts from zero, so Slot(0) is Slot1 and Slot(6) lies six further on. This needs the slot
// actions to stay consecutive in KeyAction.
KeyAction Slot(int i) { return static_cast<KeyAction>(static_cast<int>(KeyAction::Slot1) + i); }
}  // namespace

// Gives an empty string when there is no language service, so callers can pass the result straight
// to a label.
std::string UI_Settings::Text(int id, std::vector<std::string> args) const {
    if (!languageService) return {};
    return args.empty() ? languageService->GetLanguage(id) : languageService->GetLanguage(id, args);
}

std::string UI_Settings::ActionName(KeyAction a) const { return Text(kFirstActionId + static_cast<int>(a)); }

std::string UI_Settings::ReservedKeyUse(const std::string& why) const {
    // The key table names the uses in English for its log lines; the window says them in the
    // player's language.
    static const std::pair<const char*, int> kUses[] = {{"pause and back", 872},
                                                        {"fullscreen", 873},
                                                        {"fullscreen (Alt+Enter)", 874},
                                                        {"screenshot", 875},
                                                        {"debug keys", 876}};
    for (const auto& [use, id] : kUses)
        if (why == use) return Text(id);
    // A use that is not in the table is shown as the key table words it. The match is on the exact
    // string, so rewording a use there loses its translation here.
    return why;
}

// A value outside the table gives an empty name instead of reading past its end.
std::string UI_Settings::PadActionName(PadAction a) const {
    auto i = static_cast<size_t>(a);
    return i < PadBindings::kCount ? Text(kPadActionIds[i]) : std::string();
}

std::string UI_Settings::PadButtonLabel(engine::PadButton b, const LanguageService* texts) {
    using engine::PadButton;
    // As printed on most pads; only the d-pad is put in words.
    static const char* const kLabels[] = {"A",  "B",  "X",  "Y", "Back", "Guide", "Start", "LS", "RS",
                                          "LB", "RB", "",   "",  "",     "",      "LT",    "RT"};
    // The labels are indexed by the button's enum value, so the list needs one entry per button,
    // blank ones included.
    static_assert(std::size(kLabels) == static_cast<size_t>(PadButton::Count));
    auto i = static_cast<size_t>(b);
    if (i >= std::size(kLabels)) return "-";
    if (*kLabels[i]) return kLabels[i];
    // The blank labels take consecutive text ids counted from DpadUp: the button one after it
    // reads 869. Without texts the engine's own button name stands in.
    int id = kDpadUpId + static_cast<int>(b) - static_cast<int>(PadButton::DpadUp);
    return texts ? texts->GetLanguage(id) : engine::PadButtonName(b);
}

void UI_Settings::Init() {
    UIGameWindow::Init();
    // Esc reaches the window as a press of this button (the window manager's Esc table).
    BindButton("closeButton", [this] {
        // A pending wait takes the press before the window does: the first Esc leaves the wait and
        // the next one closes. Update skips Esc in its key scan, so this is how Esc gets to
        // Capture.
        if (capturing_) Capture(engine::Key::Escape);
        else if (padCapturing_) CancelPadCapture();
        else CloseSelf();
    });
    BindButton("generalTab", [this] { ShowPage(Page::General); });
    BindButton("keysTab", [this] { ShowPage(Page::Keys); });
    BindButton("padTab", [this] { ShowPage(Page::Pad); });
    BindButton("resetKeysButton", [this] { ResetKeys(); });
    BindButton("resetPadButton", [this] { ResetPad(); });
    generalPage_ = FindInWindow("generalPage");
    keysPage_ = FindInWindow("keysPage");
    padPage_ = FindInWindow("padPage");
    // Each tab object is used twice: its button switches the page, and its image is kept here so
    // ShowPage can recolour it.
    generalTab_ = Bind<engine::Image>("generalTab");
    keysTab_ = Bind<engine::Image>("keysTab");
    padTab_ = Bind<engine::Image>("padTab");
    messageText_ = Bind<engine::Text>("messageText");
    reservedText_ = Bind<engine::Text>("reservedText");
    padStatusText_ = Bind<engine::Text>("padStatusText");
    for (const char* name : kRows) {
        // The handlers copy the name, since the loop's string is gone by the time a button is
        // pressed. Step compares this same name, and so does Refresh through the row.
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
        // A missing label is stored as null rather than skipped, so that the position in
        // keyLabels_ stays equal to the action's value. Refresh indexes by it and checks for null.
        keyLabels_.push_back(label ? label->GetComponent<engine::Text>() : nullptr);
        altTexts_.push_back(Bind<engine::Text>("alt_" + n));
    }
    // padLabels_ follows the row order of the default table, and Refresh reads the current table
    // at the same index. Both tables must list the actions in the same order.
    for (const PadBinding& row : PadBindings::Defaults()) {
        PadAction a = row.action;
        std::string n = std::string("pad_") + row.name;
        BindButton(n, [this, a] { BeginPadCapture(a); });
        engine::GameObject* button = FindInWindow(n);
        engine::GameObject* label = button ? button->Find("Label") : nullptr;
        padLabels_.push_back(label ? label->GetComponent<engine::Text>() : nullptr);
    }
}

// Drops both waits without a message or a repaint. A caller whose window stays up must call
// Refresh, or the waiting button keeps its "…".
void UI_Settings::EndCaptures() {
    capturing_.reset();
    padCapturing_.reset();
}

// The window comes up on the General page with a blank message line, whatever it showed when it
// was last closed.
void UI_Settings::OnOpen() {
    UIGameWindow::OnOpen();
    EndCaptures();
    Show("");
    ShowPage(Page::General);
    Refresh();
}

void UI_Settings::OnClose() {
    UIGameWindow::OnClose();
    // A wait left pending would keep capturing() or padCapturing() true for a window that is no
    // longer open.
    EndCaptures();
}

// Switches on the chosen page, switches off the other two and colours the tabs to match. The
// pending wait ends because the button it belongs to may now be hidden.
void UI_Settings::ShowPage(Page page) {
    auto show = [page](engine::GameObject* o, engine::Image* tab, Page mine) {
        if (o) o->SetActive(page == mine);
        if (tab) tab->SetSprite(page == mine ? "button_green" : "button_grey");
    };
    show(generalPage_, generalTab_, Page::General);
    show(keysPage_, keysTab_, Page::Keys);
    show(padPage_, padTab_, Page::Pad);
    EndCaptures();
    Show("");
    Refresh();
}

// Keeps the line in message_ even when the template has no text for it, so message() and the
// capture methods can still return it.
void UI_Settings::Show(const std::string& line) {
    message_ = line;
    if (messageText_) messageText_->SetText(line);
}

// Rebuilds the shown values from the settings and bindings in force. It leaves the message line
// alone, so a method can call Show first and Refresh after it.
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
            // The player's stored choice comes first, then the language the service is running in,
            // then English. Step uses the same order, so its toggle starts from what the row
            // shows.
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
        // An empty capturing_ equals no action, so the "…" appears just on the button that is
        // waiting.
        if (keyLabels_[static_cast<size_t>(i)])
            keyLabels_[static_cast<size_t>(i)]->SetText(capturing_ == a ? "…" : KeyBindings::DisplayName(keys.key(a)));
        if (altTexts_[static_cast<size_t>(i)]) {
            // Index 1 is the action's second key. An action without one gets a blank text, not the
            // name of the unknown key.
            engine::Key alt = keys.key(a, 1);
            altTexts_[static_cast<size_t>(i)]->SetText(alt == engine::Key::Unknown ? "" : KeyBindings::DisplayName(alt));
        }
    }
    // The reserved keys depend on whether debug keys are on, so the line is chosen again at each
    // repaint.
    if (reservedText_) reservedText_->SetText(Text(s.debugKeys ? kReservedLineDebugId : kReservedLineId));
    const PadBindings& pad = PadBindings::Current();
    for (size_t i = 0; i < PadBindings::kCount; ++i)
        if (padLabels_[i]) {
            PadAction a = pad.table()[i].action;
            padLabels_[i]->SetText(padCapturing_ == a ? "…" : PadLabel(pad.ButtonFor(a)));
        }
    // Remembers the connection state being shown. Update compares against it and repaints when
    // they differ, which also brings the two back in step.
    padShownConnected_ = engine::Engine::Get().input.padConnected();
    if (padStatusText_) padStatusText_->SetText(Text(padShownConnected_ ? kPadConnectedId : kNoPadId));
}

// The live effect is applied only if Set accepts the value. The result tells the caller whether it
// did.
bool UI_Settings::StoreSetting(const std::string& field, const nlohmann::json& value) {
    GameSettings& s = GameSettings::Get();
    bool ok = PlayerSettings::Get().Set(engine::PlayerPrefs::Store(), s, field, value);
    if (ok) PlayerSettings::ApplyLive(s);
    return ok;
}

void UI_Settings::Step(const std::string& setting, int direction) {
    const GameSettings& s = GameSettings::Get();
    // Rounding to tenths keeps repeated steps from building up float error and pulls odd values
    // onto the grid: 0.73 plus a step is 0.83, stored as 0.8. At 1.0 a further step gives 1.1,
    // which is clamped back to 1.0.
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
        // The list does not wrap: Prev at 960 × 540 and Next at 1920 × 1080 stay where they are.
        int next = std::clamp(at + direction, 0, n - 1);
        StoreSetting("windowWidth", kWindowSizes[next][0]);
        StoreSetting("windowHeight", kWindowSizes[next][1]);
    } else if (setting == "uiScale") {
        constexpr int n = static_cast<int>(std::size(kUiScales));
        // Index 2 is scale 1.0, the starting point when the current scale matches no entry. The
        // 0.01 tolerance below absorbs float differences and is well under the smallest gap in the
        // table.
        int at = 2;
        for (int i = 0; i < n; ++i)
            if (std::fabs(kUiScales[i] - s.uiScale) < 0.01f) at = i;
        StoreSetting("uiScale", kUiScales[std::clamp(at + direction, 0, n - 1)]);
    } else if (setting == "language") {
        // With two languages the direction does not matter: Prev and Next both switch to the other
        // one, as they do for fullscreen.
        Language now = s.language.value_or(languageService ? languageService->currentLanguage : Language::EN);
        StoreSetting("language", now == Language::CN ? "EN" : "CN");
    } else if (setting == "touch") {
        const TouchControlsMode order[] = {TouchControlsMode::Auto, TouchControlsMode::Shown, TouchControlsMode::Hidden};
        int at = 0;
        for (int i = 0; i < 3; ++i)
            if (s.touchControls == order[i]) at = i;
        // This list wraps. Adding 3 keeps the index from going negative, as % keeps the sign in
        // C++: Prev from Auto is (0 - 1 + 3) % 3 = 2, Hidden, and Next from Hidden is 6 % 3 = 0,
        // Auto.
        StoreSetting("touchControls", TouchControlsModeName(order[(at + direction + 3) % 3]));
    } else {
        engine::Log::Error("UI_Settings: no setting {}", setting);
    }
    // Runs after a refused value too, so the row shows what is in force and not what was asked
    // for.
    Refresh();
}

// Starting a key wait cancels a pad wait. Pressing another action's button during a wait moves the
// wait to that action.
void UI_Settings::BeginCapture(KeyAction action) {
    padCapturing_.reset();
    capturing_ = action;
    Show(Text(kPressKeyId, {ActionName(action)}));
    Refresh();
}

// Without a pending wait the key is ignored and the current message is returned. Otherwise the
// wait ends whatever the outcome, so a refused key needs a new press on the action's button.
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
        // Slot 0 is the action's first key, the one its button shows. The second key is not
        // offered for capture in this window.
        auto c = keys.Bind(a, 0, key, debugKeys);
        using R = KeyBindings::Change::Result;
        if (c.result == R::Reserved) {
            // Asked again only to fill in why, because the result of Bind does not carry the
            // reason.
            KeyBindings::IsReserved(key, debugKeys, &why);
            line = Text(kReservedId, {KeyBindings::DisplayName(key), ReservedKeyUse(why)});
        } else if (c.result == R::Unchanged) {
            // A swap whose other side is the same action is reported as a plain binding, since no
            // other action lost its key.
            line = Text(kNoChangeId);
        } else if (c.result == R::Swapped && c.other != a) {
            line = Text(kSwappedId, {ActionName(a), KeyBindings::DisplayName(key), ActionName(c.other),
                                     KeyBindings::DisplayName(c.otherKey)});
        } else {
            line = Text(kBoundId, {ActionName(a), KeyBindings::DisplayName(key)});
        }
        // Refused and unchanged keys leave the bindings as they were, so nothing is written for
        // them.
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
    // The defaults are written out as well, replacing the earlier choice in the store.
    PlayerSettings::Get().StoreKeys(engine::PlayerPrefs::Store(), KeyBindings::Get());
    Show(Text(kResetDoneId));
    Refresh();
}

// A fixed action starts no wait. It gets a message naming its button, and any wait already pending
// is dropped.
void UI_Settings::BeginPadCapture(PadAction action) {
    capturing_.reset();
    if (PadBindings::IsFixed(action)) {
        padCapturing_.reset();
        Show(Text(kFixedId, {PadActionName(action), PadLabel(PadBindings::Current().ButtonFor(action))}));
    } else {
        padCapturing_ = action;
        // The pad press that activated this button still counts as down in this frame. Update
        // skips the frame noted here, or that press would be bound at once.
        padCaptureFrame_ = engine::Engine::Get().time.frameCount;
        Show(Text(kPressPadId, {PadActionName(action), PadLabel(PadBindings::Current().ButtonFor(PadAction::Back))}));
    }
    Refresh();
}

void UI_Settings::CancelPadCapture() {
    // With no wait pending the message line must stay as it is, so nothing is shown or repainted.
    if (!padCapturing_) return;
    padCapturing_.reset();
    Show(Text(kNoPadChangeId));
    Refresh();
}

std::string UI_Settings::CapturePad(engine::PadButton button) {
    if (!padCapturing_) return message_;
    PadAction a = *padCapturing_;
    // The back button is tested before the wait is cleared, because CancelPadCapture does nothing
    // once padCapturing_ is empty. It also means that the button now bound to Back cannot be given
    // to another action here.
    PadBindings& pad = PadBindings::Current();
    // The menus' back button leaves the wait, as it leaves a window.
    if (button == pad.ButtonFor(PadAction::Back)) {
        CancelPadCapture();
        return message_;
    }
    padCapturing_.reset();
    auto c = pad.Bind(a, button);
    using R = PadBindings::Change::Result;
    using Why = PadBindings::Refused;
    std::string line;
    if (c.result == R::Refused && c.why == Why::Reserved) {
        // Start is explained by its pause use. Other reserved buttons get the general system
        // reason.
        line = Text(kReservedId, {PadLabel(button), Text(button == engine::PadButton::Start ? kPauseReasonId : kSystemReasonId)});
    } else if (c.result == R::Refused && c.why == Why::MenuFocus) {
        line = Text(kMenuFocusId, {PadLabel(button), PadActionName(a)});
    } else if (c.result == R::Refused) {
        // The remaining refusals are reported as a fixed action, together with the button it
        // keeps.
        line = Text(kFixedId, {PadActionName(a), PadLabel(pad.ButtonFor(a))});
    } else if (c.result == R::Unchanged) {
        line = Text(kNoPadChangeId);
    } else if (c.result == R::Swapped) {
        // Names both sides of the exchange: the action with its new button, then the other action
        // with the button it received.
        line = Text(kSwappedId, {PadActionName(a), PadLabel(button), PadActionName(c.other), PadLabel(c.otherButton)});
    } else {
        line = Text(kBoundId, {PadActionName(a), PadLabel(button)});
    }
    if (c.result == R::Bound || c.result == R::Swapped) PlayerSettings::Get().StorePad(engine::PlayerPrefs::Store(), pad);
    Show(line);
    Refresh();
    return line;
}

void UI_Settings::ResetPad() {
    EndCaptures();
    PadBindings::Current().ResetToDefaults();
    PlayerSettings::Get().StorePad(engine::PlayerPrefs::Store(), PadBindings::Current());
    Show(Text(kPadResetDoneId));
    Refresh();
}

// Polls for the awaited input and takes at most one press per frame. If two keys go down together,
// the one with the lower enum value wins.
void UI_Settings::Update() {
    if (!isOpening) return;
    const engine::Input& input = engine::Engine::Get().input;
    if (input.padConnected() != padShownConnected_) Refresh();  // plugged in or pulled out
    if (capturing_) {
        for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
            if (k != static_cast<int>(engine::Key::Escape) && input.GetKeyDown(static_cast<engine::Key>(k))) {
                Capture(static_cast<engine::Key>(k));
                return;
            }
    }
    // Compares for a different frame, so the wait starts listening on the next one.
    if (padCapturing_ && engine::Engine::Get().time.frameCount != padCaptureFrame_) {
        for (int b = 0; b < static_cast<int>(engine::PadButton::Count); ++b)
            if (input.GetPadButtonDown(static_cast<engine::PadButton>(b))) {
                CapturePad(static_cast<engine::PadButton>(b));
                return;
            }
    }
}

// Fills the hint text from first keys only. The order of args must match the placeholders of the
// text. Slots appear as a range from the first to the seventh, so rebinding a slot between them
// does not change the line.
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

// Pairs fixed names such as l462 with their filled-in lines. Without texts the four pairs are
// still returned, with empty lines.
std::vector<std::pair<std::string, std::string>> UI_Settings::HelpKeyLines(const LanguageService* texts) {
    const KeyBindings& k = KeyBindings::Get();
    auto text = [&](int id, std::vector<std::string> args) { return texts ? texts->GetLanguage(id, args) : std::string(); };
    // The controller line takes its buttons in the order of PadAction.
    std::vector<std::string> padButtons;
    for (const PadBinding& row : PadBindings::Current().table()) padButtons.push_back(PadButtonLabel(row.button, texts));
    return {{"l462", text(kHelpMoveId, {k.Shown(KeyAction::MoveLeft) + " · " + k.Shown(KeyAction::MoveRight),
                                        k.Shown(KeyAction::ClimbUp) + " · " + k.Shown(KeyAction::ClimbDown),
                                        k.Shown(KeyAction::Jump)})},
            {"l463", text(kHelpAttackId, {k.Shown(KeyAction::Attack)})},
            {"l464", text(kHelpSlotsId, {KeyBindings::DisplayName(k.key(Slot(0))), KeyBindings::DisplayName(k.key(Slot(6))),
                                         k.Shown(KeyAction::Bag)})},
            {"l521", text(kHelpPadId, padButtons)}};
}
