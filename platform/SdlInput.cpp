/*
 * Translates SDL events into the engine's input calls. Feed is the entry point and sorts events by
 * type; the other methods convert points, axes, buttons and keys or keep track of devices. Two
 * maps carry state between events: open controllers by SDL instance id, with the buttons each one
 * holds, and fingers by SDL id, with their small touch numbers. Positions leave here in pixels
 * from the lower left corner, so SetSizes must have the current sizes before pointer events are
 * fed.
 */
#include "platform/SdlInput.h"

#include <algorithm>

#include "engine/util/Log.h"

// Has to run while the controller subsystem is still up. Clearing the map makes a second call do
// nothing.
void SdlInput::ClosePads() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad.controller);
    pads_.clear();
}

void SdlInput::PadAdded(int deviceIndex, engine::Input& input) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index can shift as devices come and go, while the instance id stays with the pad
    // until it is unplugged, so the map is keyed by the id.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (pads_.count(id)) return; // announced twice (at start and by the event queue)
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        engine::Log::Error("cannot open game controller {}: {}", deviceIndex, SDL_GetError());
        return;
    }
    pads_[id] = Pad{c, {}};
    input.FeedPadConnected(static_cast<int>(pads_.size()));
    const char* name = SDL_GameControllerName(c);
    engine::Log::Info("game controller connected: {}", name ? name : "(no name)");
}

void SdlInput::PadRemoved(SDL_JoystickID id, engine::Input& input) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    // What this pad held is let go; the other pads keep theirs.
    for (size_t b = 0; b < it->second.held.size(); ++b)
        if (it->second.held[b]) input.FeedPadButton(static_cast<engine::PadButton>(b), false);
    SDL_GameControllerClose(it->second.controller);
    pads_.erase(it);
    // Axis values are not kept per pad, so all of them go to zero here. A stick still tilted on
    // another pad counts again from its next motion event.
    for (int a = 0; a < static_cast<int>(engine::PadAxis::Count); ++a)
        input.FeedPadAxis(static_cast<engine::PadAxis>(a), 0);
    input.FeedPadConnected(static_cast<int>(pads_.size()));
    engine::Log::Info("game controller disconnected ({} left)", pads_.size());
}

// Count stands for a button with no engine counterpart. Feed must drop it before using the result
// as an index into held.
engine::PadButton SdlInput::PadButtonFromSdl(int b) {
    using engine::PadButton;
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
    default: return PadButton::Count;
    }
}

engine::PadAxis SdlInput::PadAxisFromSdl(int a) {
    using engine::PadAxis;
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return PadAxis::LeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return PadAxis::RightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return PadAxis::RightY;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return PadAxis::TriggerLeft;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return PadAxis::TriggerRight;
    default: return PadAxis::Count;
    }
}

// Negative and positive readings have different limits, so each side gets its own divisor: -32768
// gives -1 and 32767 gives 1. A left stick pushed fully down reads 32767 and comes out as -1.
float SdlInput::PadAxisValue(engine::PadAxis axis, int raw) {
    float v = static_cast<float>(raw) / (raw < 0 ? 32768.0f : 32767.0f);
    // SDL's sticks point down for positive y; the engine's y is up.
    if (axis == engine::PadAxis::LeftY || axis == engine::PadAxis::RightY) v = -v;
    return std::clamp(v, -1.0f, 1.0f);
}

// The floor of 1 keeps PointToPixels from dividing by zero when a size is reported as 0.
void SdlInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    pixelW_ = std::max(1, pixelW);
    pixelH_ = std::max(1, pixelH);
}

// Scales window points to pixels and flips y. In a 1280x720 window with 2560x1440 pixels, (320,
// 180) becomes (640, 1440 - 360) = (640, 1080).
engine::Vec2 SdlInput::PointToPixels(float x, float y) const {
    float sx = static_cast<float>(pixelW_) / static_cast<float>(windowW_);
    float sy = static_cast<float>(pixelH_) / static_cast<float>(windowH_);
    return {x * sx, static_cast<float>(pixelH_) - y * sy};
}

// Returns the finger's touch number, or -1 for an unknown finger when create is false.
int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest id not in use, as phones number their touches.
    int slot = 0;
    // Tries numbers from 0 up until one is free. With 0, 1 and 2 down, lifting 1 means the next
    // finger gets 1 again while the others keep theirs.
    for (;;) {
        bool taken = false;
        for (auto& [k, v] : fingers_)
            taken = taken || v == slot;
        if (!taken) break;
        ++slot;
    }
    fingers_[id] = slot;
    return slot;
}

// Returns true for each event type handled here, even when the event itself is dropped, and false
// for the rest.
bool SdlInput::Feed(const SDL_Event& e, engine::Input& input) {
    using engine::TouchPhase;
    switch (e.type) {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window.
        engine::Vec2 p{e.tfinger.x * static_cast<float>(pixelW_),
                       (1.0f - e.tfinger.y) * static_cast<float>(pixelH_)};
        // Only a finger going down may claim a number.
        int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) return true; // motion of a finger that went down before we looked
        TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        input.FeedTouch(slot, phase, p);
        // Forgotten only after the Ended phase is fed, which frees the number for the next finger.
        if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // SDL marks mouse events made from touches with this id; feeding them would count a touch
        // twice.
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                : e.button.button == SDL_BUTTON_RIGHT  ? 1
                : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                       : -1;
        engine::Vec2 p = PointToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Other buttons have no engine number, but their position still moves the pointer.
        if (b < 0)
            input.FeedMouseMove(p);
        else
            input.FeedMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, p);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        input.FeedMouseMove(PointToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        return true;
    case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
        // With a flipped wheel SDL reports the opposite sign, so it is turned back here.
        input.FeedMouseWheel(e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f));
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Held keys repeat; the engine wants the edges only.
        if (e.key.repeat) return true;
        input.FeedKey(KeyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
        return true;
    case SDL_TEXTINPUT:
        input.FeedText(e.text.text);
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // For this event which is a device index; for the removal, button and axis events it is
        // the instance id.
        PadAdded(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        PadRemoved(e.cdevice.which, input);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        engine::PadButton b = PadButtonFromSdl(e.cbutton.button);
        auto it = pads_.find(e.cbutton.which);
        // Drops unmapped buttons and pads that were never opened, before held is indexed.
        if (b == engine::PadButton::Count || it == pads_.end()) return true;
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        it->second.held[static_cast<size_t>(b)] = down;
        input.FeedPadButton(b, down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        engine::PadAxis a = PadAxisFromSdl(e.caxis.axis);
        if (a == engine::PadAxis::Count || !pads_.count(e.caxis.which)) return true;
        input.FeedPadAxis(a, PadAxisValue(a, e.caxis.value));
        return true;
    }
    default:
        return false;
    }
}

// Scancodes name places on the keyboard, not letters, so a key keeps its meaning under another
// layout. The three ranges need engine::Key to hold A to Z, Num1 to Num9 and F1 to F12 as unbroken
// runs in SDL's order: D is three past A in both.
engine::Key SdlInput::KeyFromScancode(SDL_Scancode sc) {
    using engine::Key;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL counts 1..9 then 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
    case SDL_SCANCODE_0:
        return Key::Num0;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        return Key::Enter;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    // Left and right modifiers share one engine key, so the game cannot tell them apart.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return Key::LeftAlt;
    case SDL_SCANCODE_DELETE:
        return Key::Delete;
    case SDL_SCANCODE_HOME:
        return Key::Home;
    case SDL_SCANCODE_END:
        return Key::End;
    default:
        // Feed still passes these on, as Key::Unknown.
        return Key::Unknown;
    }
}
