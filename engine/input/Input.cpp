/*
 * Collects raw input events between frames and publishes them as one consistent frame. The Feed
 * methods change held state, such as buttons, keys and axes, at once, but store touches, down/up
 * edges, wheel, text and pointer kind as pending. BeginFrame then moves the pending data into the
 * fields that the queries read, so an edge shows for exactly one frame. Events fed after
 * BeginFrame show their edges one frame later.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {

Input* Input::current_ = nullptr;

// Instances form a stack through previous_, with the newest as current. They must be destroyed in
// reverse order of creation, since previous_ is a plain pointer.
Input::Input() {
    previous_ = current_;
    current_ = this;
}
Input::~Input() {
    if (current_ == this) current_ = previous_;
}

namespace {
// Indexed by Key, so the order must follow the enum. The assertion below catches a wrong count but
// not two swapped names.
const char* const kKeyNames[] = {
    "unknown", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s",
    "t", "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "space", "escape", "tab", "enter", "backspace", "left", "right", "up", "down", "shift", "ctrl", "alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12", "delete", "home", "end"};
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(Key::Count));
}  // namespace

// Ignores case and accepts "esc" and "return" as second names. An unlisted name gives
// Key::Unknown, which FeedKey ignores.
Key KeyFromName(const std::string& name) {
    std::string n = name;
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    if (n == "esc") n = "escape";
    if (n == "return") n = "enter";
    for (size_t i = 0; i < static_cast<size_t>(Key::Count); ++i)
        if (n == kKeyNames[i]) return static_cast<Key>(i);
    return Key::Unknown;
}

// Indexes without a range check, so k must be below Key::Count.
std::string KeyName(Key k) { return kKeyNames[static_cast<size_t>(k)]; }

namespace {
const char* const kPadButtonNames[] = {"a",          "b",           "x",          "y",           "back",
                                       "guide",      "start",       "leftstick",  "rightstick",  "leftshoulder",
                                       "rightshoulder", "dpup",     "dpdown",     "dpleft",      "dpright",
                                       "lefttrigger", "righttrigger"};
static_assert(sizeof(kPadButtonNames) / sizeof(kPadButtonNames[0]) == static_cast<size_t>(PadButton::Count));
const char* const kPadAxisNames[] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};
static_assert(sizeof(kPadAxisNames) / sizeof(kPadAxisNames[0]) == static_cast<size_t>(PadAxis::Count));
// Pull at which a trigger starts to read as a button; a value equal to it counts as pressed.
constexpr float kTriggerPressed = 0.5f;

std::string Lower(std::string n) {
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
    return n;
}
}  // namespace

// Count stands for no button, and FeedPadButton ignores it.
PadButton PadButtonFromName(const std::string& name) {
    std::string n = Lower(name);
    for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i)
        if (n == kPadButtonNames[i]) return static_cast<PadButton>(i);
    return PadButton::Count;
}

std::string PadButtonName(PadButton b) {
    auto i = static_cast<size_t>(b);
    return i < static_cast<size_t>(PadButton::Count) ? kPadButtonNames[i] : "none";
}

PadAxis PadAxisFromName(const std::string& name) {
    std::string n = Lower(name);
    for (size_t i = 0; i < static_cast<size_t>(PadAxis::Count); ++i)
        if (n == kPadAxisNames[i]) return static_cast<PadAxis>(i);
    return PadAxis::Count;
}

void Input::BeginFrame() {
    // Touches that ended last frame are gone; the rest rest unless they moved again.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Events are applied in the order fed, so a finger that goes down and up between two frames
    // shows once, as Ended.
    for (const Touch& p : pendingTouches_) {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (p.phase == TouchPhase::Began) {
            // A finger id that begins again replaces its old touch, which keeps ids unique in the
            // list.
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back(p);
        } else if (it != touches_.end()) {
            // Several moves in one frame add up: from x = 10 to 14 to 20 leaves a delta of 10.
            it->deltaPosition = it->deltaPosition + (p.position - it->position);
            it->position = p.position;
            // A touch that began this frame stays Began even if it also moved or ended? It ends.
            if (p.phase == TouchPhase::Ended || p.phase == TouchPhase::Canceled || it->phase != TouchPhase::Began)
                it->phase = p.phase;
        }
    }
    pendingTouches_.clear();
    // A press and release between two frames set both edges, so a quick click shows as down and up
    // although the button no longer reads as held.
    mouseDown_ = pendingDown_;
    mouseUp_ = pendingUp_;
    pendingDown_ = {};
    pendingUp_ = {};
    keysDown_ = pendKeysDown_;
    keysUp_ = pendKeysUp_;
    pendKeysDown_ = {};
    pendKeysUp_ = {};
    padDown_ = pendPadDown_;
    padUp_ = pendPadUp_;
    pendPadDown_ = {};
    pendPadUp_ = {};
    wheelFrame_ = wheel_;
    wheel_ = 0;
    textFrame_ = std::move(text_);
    // A moved-from string has an unspecified value, so it is cleared before new text is appended.
    text_.clear();
    // A frame without pointer input keeps the last known device.
    if (pendingPointer_ != PointerDevice::None) lastPointer_ = pendingPointer_;
    pendingPointer_ = PointerDevice::None;
}

void Input::FeedTouch(int fingerId, TouchPhase phase, Vec2 position) {
    pendingTouches_.push_back({fingerId, position, {}, phase});
    pendingPointer_ = PointerDevice::Touch;
}

void Input::FeedMouseButton(int button, bool down, Vec2 position) {
    mousePos_ = position;
    // A finger already seen this frame keeps precedence. Position and device are taken before the
    // range check, so an unsupported button still updates them.
    if (pendingPointer_ != PointerDevice::Touch) pendingPointer_ = PointerDevice::Mouse;
    if (button < 0 || button >= 3) return;
    // The edge needs a change of the held state, so a repeated down gives no second press.
    if (down && !mouse_[button]) pendingDown_[button] = true;
    if (!down && mouse_[button]) pendingUp_[button] = true;
    mouse_[button] = down;
}

void Input::FeedMouseMove(Vec2 position) {
    // A real mouse that moves; the same place fed again (a window regaining focus) tells nothing.
    if (position != mousePos_ && pendingPointer_ != PointerDevice::Touch) pendingPointer_ = PointerDevice::Mouse;
    // Stored after the comparison above, which needs the old position.
    mousePos_ = position;
}

// Key repeat from a back end gives no new edge, because the key already reads as held.
void Input::FeedKey(Key key, bool down) {
    auto i = static_cast<size_t>(key);
    if (key == Key::Unknown || i >= keys_.size()) return;
    if (down && !keys_[i]) pendKeysDown_[i] = true;
    if (!down && keys_[i]) pendKeysUp_[i] = true;
    keys_[i] = down;
}

}  // namespace engine

namespace engine {

void Input::FeedPadButton(PadButton b, bool down) {
    size_t i = PadIndex(b);
    if (i >= kPadButtons) return;
    if (down && !pad_[i]) pendPadDown_[i] = true;
    if (!down && pad_[i]) pendPadUp_[i] = true;
    pad_[i] = down;
}

// Sticks are clamped to -1..1 and triggers to 0..1. A trigger also feeds its button: going from
// 0.6 to 0.4 crosses the threshold and gives a release edge.
void Input::FeedPadAxis(PadAxis a, float value) {
    auto i = static_cast<size_t>(a);
    if (i >= axes_.size()) return;
    bool trigger = a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
    axes_[i] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
    if (trigger)
        FeedPadButton(a == PadAxis::TriggerLeft ? PadButton::LeftTrigger : PadButton::RightTrigger,
                      axes_[i] >= kTriggerPressed);
}

// A negative count reads as 0. The buttons are let go through FeedPadButton, so those held give a
// release edge on the next BeginFrame.
void Input::FeedPadConnected(int count) {
    padCount_ = std::max(0, count);
    if (padCount_ > 0) return;
    // The last pad went away: nothing stays held (a walk would go on for ever).
    for (size_t i = 0; i < kPadButtons; ++i)
        FeedPadButton(static_cast<PadButton>(i), false);
    axes_ = {};
}

}  // namespace engine
