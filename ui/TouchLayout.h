#pragma once
// Whether the HUD shows its on-screen joystick, jump and attack buttons. They follow the pointer the
// player used last: a finger shows them, a mouse hides them (a click where they would be then reaches
// the world). Before any pointer is used the program's own kind decides: a desktop window starts with
// the mouse; a headless run (tests, scripts) starts with fingers, as a phone does. The setting
// "touchControls" can force either way, and the tutorial, which points at them, always shows them.
#include "core/GameSettings.h"
#include "engine/input/Input.h"

class TouchLayout {
  public:
    static bool ShowTouchControls(TouchControlsMode mode, engine::PointerDevice lastUsed,
                                  engine::PointerDevice startDevice, bool tutorialRunning);
    // The same for this moment: the settings, the current input and the given tutorial state.
    static bool ShowTouchControlsNow(bool tutorialRunning);

    // The pointer in use is a mouse (the last one used, or the start device before any): the HUD's
    // key hint line is for it.
    static bool UsingMouseNow();

    // The pointer assumed until one is used (the desktop window sets the mouse).
    static void SetStartDevice(engine::PointerDevice device);
    static engine::PointerDevice StartDevice();
};
