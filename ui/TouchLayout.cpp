/*
 * Settles touch or mouse by precedence: a running tutorial wins, then a forced setting, then the
 * last pointer used, then the start device. The "Now" methods gather the live values for that
 * choice.
 */
#include "ui/TouchLayout.h"

namespace {
// Handing out a reference lets SetStartDevice write the same static that the other methods read;
// it is Touch until set.
engine::PointerDevice& Start() {
    static engine::PointerDevice device = engine::PointerDevice::Touch;
    return device;
}
} // namespace

bool TouchLayout::ShowTouchControls(TouchControlsMode mode, engine::PointerDevice lastUsed,
                                    engine::PointerDevice startDevice, bool tutorialRunning) {
    if (tutorialRunning) return true;
    switch (mode) {
        case TouchControlsMode::Shown: return true;
        case TouchControlsMode::Hidden: return false;
        case TouchControlsMode::Auto: break;
    }
    engine::PointerDevice device = lastUsed == engine::PointerDevice::None ? startDevice : lastUsed;
    // Testing against Mouse means a start device of None shows the controls too.
    return device != engine::PointerDevice::Mouse;
}

bool TouchLayout::ShowTouchControlsNow(bool tutorialRunning) {
    // With no current input the device counts as None, so the start device decides.
    const engine::Input* input = engine::Input::Current();
    return ShowTouchControls(GameSettings::Get().touchControls,
                             input ? input->lastPointerDevice() : engine::PointerDevice::None, Start(),
                             tutorialRunning);
}

bool TouchLayout::UsingMouseNow() {
    const engine::Input* input = engine::Input::Current();
    engine::PointerDevice last = input ? input->lastPointerDevice() : engine::PointerDevice::None;
    return (last == engine::PointerDevice::None ? Start() : last) == engine::PointerDevice::Mouse;
}

void TouchLayout::SetStartDevice(engine::PointerDevice device) {
    Start() = device;
}

engine::PointerDevice TouchLayout::StartDevice() {
    return Start();
}
