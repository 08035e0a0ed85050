#pragma once
// Input state of the current frame: touches, mouse, keyboard, game controller. Back ends feed it between frames;
// tests and scripts feed it directly. Screen coordinates are pixels with the origin at the lower-left
// corner of the screen and y pointing up.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// The kind of pointer the player used last: a finger or a mouse (none until either is seen).
enum class PointerDevice { None, Mouse, Touch };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key {
    Unknown, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Space, Escape, Tab, Enter, Backspace, Left, Right, Up, Down, LeftShift, LeftCtrl, LeftAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Delete, Home, End,
    Count
};
Key KeyFromName(const std::string& name);
std::string KeyName(Key k);

// Game controller buttons in the positions of the common layout (A is the lower face button). The
// triggers are axes; they also read as buttons once pulled past half way, so a binding can name them.
enum class PadButton {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, LeftTrigger, RightTrigger,
    Count
};
// Sticks run -1..1 with y up (pushed away from the player is +1); triggers run 0..1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };
// Names as in scripts and bindings: a, b, x, y, back, guide, start, leftstick, rightstick,
// leftshoulder, rightshoulder, dpup, dpdown, dpleft, dpright, lefttrigger, righttrigger;
// axes leftx, lefty, rightx, righty, lefttrigger, righttrigger. Unknown names answer Count.
PadButton PadButtonFromName(const std::string& name);
std::string PadButtonName(PadButton b);
PadAxis PadAxisFromName(const std::string& name);

class Input {
public:
    static Input* Current() { return current_; }
    Input();
    ~Input();

    // Frame boundary: ended touches leave, began ones become stationary, down/up edges clear.
    void BeginFrame();

    // Feeding (back ends, scripts, tests).
    void FeedTouch(int fingerId, TouchPhase phase, Vec2 position);
    void FeedMouseButton(int button, bool down, Vec2 position);
    void FeedMouseMove(Vec2 position);
    void FeedMouseWheel(float dy) {
        wheel_ += dy;
        if (pendingPointer_ != PointerDevice::Touch) pendingPointer_ = PointerDevice::Mouse;
    }
    void FeedKey(Key key, bool down);
    void FeedText(const std::string& utf8) { text_ += utf8; }
    // Controllers: all connected pads read as one. A pad that goes away lets go of what it held.
    void FeedPadButton(PadButton b, bool down);
    void FeedPadAxis(PadAxis a, float value);
    void FeedPadConnected(int count);

    // Queries.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int i) const { return touches_[static_cast<size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }
    bool GetMouseButton(int b) const { return b >= 0 && b < 3 && mouse_[b]; }
    bool GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }
    Vec2 mousePosition() const { return mousePos_; }
    float mouseWheel() const { return wheelFrame_; }
    bool GetKey(Key k) const { return keys_[static_cast<size_t>(k)]; }
    bool GetKeyDown(Key k) const { return keysDown_[static_cast<size_t>(k)]; }
    bool GetKeyUp(Key k) const { return keysUp_[static_cast<size_t>(k)]; }
    const std::string& textInput() const { return textFrame_; }
    // The pointer of the last frame in which one was used; a finger wins over a mouse within a frame.
    PointerDevice lastPointerDevice() const { return lastPointer_; }
    bool padConnected() const { return padCount_ > 0; }
    int padCount() const { return padCount_; }
    bool GetPadButton(PadButton b) const { return PadIndex(b) < kPadButtons && pad_[PadIndex(b)]; }
    bool GetPadButtonDown(PadButton b) const { return PadIndex(b) < kPadButtons && padDown_[PadIndex(b)]; }
    bool GetPadButtonUp(PadButton b) const { return PadIndex(b) < kPadButtons && padUp_[PadIndex(b)]; }
    float GetPadAxis(PadAxis a) const {
        return static_cast<size_t>(a) < axes_.size() ? axes_[static_cast<size_t>(a)] : 0.0f;
    }

    // Whether a screen point lies over an interface element that takes pointer input (set by the UI).
    std::function<bool(Vec2)> pointerOverUi;
    bool IsPointerOverUI(Vec2 screenPos) const { return pointerOverUi && pointerOverUi(screenPos); }

private:
    static Input* current_;
    Input* previous_ = nullptr;
    std::vector<Touch> touches_;
    std::vector<Touch> pendingTouches_;
    std::array<bool, 3> mouse_{}, mouseDown_{}, mouseUp_{};
    std::array<bool, 3> pendingDown_{}, pendingUp_{};
    Vec2 mousePos_;
    float wheel_ = 0, wheelFrame_ = 0;
    std::array<bool, static_cast<size_t>(Key::Count)> keys_{}, keysDown_{}, keysUp_{};
    std::array<bool, static_cast<size_t>(Key::Count)> pendKeysDown_{}, pendKeysUp_{};
    std::string text_, textFrame_;
    PointerDevice pendingPointer_ = PointerDevice::None, lastPointer_ = PointerDevice::None;

    static constexpr size_t kPadButtons = static_cast<size_t>(PadButton::Count);
    static size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
    int padCount_ = 0;
    std::array<bool, kPadButtons> pad_{}, padDown_{}, padUp_{}, pendPadDown_{}, pendPadUp_{};
    std::array<float, static_cast<size_t>(PadAxis::Count)> axes_{};
};

}  // namespace engine
