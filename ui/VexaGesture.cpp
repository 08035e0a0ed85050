/*
 * Follows the first touch through three areas and opens UI_Ownership after the right series of
 * swipes. Update first lets the current state count a swipe, then handles the moment the touch
 * enters the centre square, where the states advance and the series can finish. isInRedArea arms a
 * swipe, while isClick remembers that the touch was already inside, so a resting finger counts as
 * one entry.
 */
#include "ui/VexaGesture.h"

#include "core/GameLanuncher.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "ui/UIManager.h"
#include "ui/UI_Ownership.h"

BW_REGISTER_COMPONENT(VexaGesture);

void VexaGesture::Awake() {
    SetScreen(engine::Screen::width, engine::Screen::height);
}

void VexaGesture::SetScreen(int w, int h) {
    // On a 1920 × 1080 screen side is 810: the square spans x 810 to 1110 and y 780 to 1080, with
    // the left strip from 0 and the right one from 1110.
    int side = (w - kSquare) / 2;
    rect = {w / 2 - kSquare / 2, h - kSquare, kSquare, kSquare};
    leftRect = {0, h - kSquare, side, kSquare};
    rightRect = {w / 2 + kSquare / 2, h - kSquare, side, kSquare};
}

engine::Vec2 VexaGesture::GetInputPos() const {
    const engine::Input& input = engine::CurrentInput();
    return input.touchCount() > 0 ? input.GetTouch(0).position : input.mousePosition();
}

// A swipe takes two steps: the square arms it, and reaching the side strip uses it up and returns
// true for that one frame. Staying in the strip therefore counts nothing more until the square is
// touched again.
bool VexaGesture::Slide(bool inSide) {
    if (!isInRedArea) {
        if (IsPointInRedArea()) isInRedArea = true;
        return false;
    }
    if (inSide) {
        isInRedArea = false;
        return true;
    }
    return false;
}

bool VexaGesture::SlideLeft() {
    return Slide(IsPointInLeftRedArea());
}

bool VexaGesture::SlideRight() {
    return Slide(isPointInRightRedArea());
}

void VexaGesture::Reset() {
    conuterLeft = 0;
    counterRight = 0;
    clickTimes = 0;
    curState = state::wait;
    isInRedArea = false;
}

void VexaGesture::Update() {
    const engine::Input& input = engine::CurrentInput();
    // A finger on the screen is the held pointer; a lifted one ends the hold.
    bool held = input.touchCount() > 0 && input.GetTouch(0).phase != engine::TouchPhase::Ended &&
                input.GetTouch(0).phase != engine::TouchPhase::Canceled;
    if (!held) {
        // Lifting the finger forgets that it was inside, so the next tap in the square is a new
        // entry; the swipe counts and the state are kept.
        isClick = false;
        return;
    }
    switch (curState) {
        case state::leftSlide:
            if (SlideLeft()) {
                ++conuterLeft;
                clickTimes = 0;
            }
            break;
        case state::rightSlide:
            if (SlideRight()) {
                ++counterRight;
                clickTimes = 0;
            }
            break;
        case state::wait:
            if (IsPointInRedArea()) {
                curState = state::leftSlide;
                // The touch is already in the square, so the first swipe is armed at once.
                isInRedArea = true;
            }
            break;
        case state::click: break;
    }
    bool inside = IsPointInRedArea();
    if (isClick) {
        isClick = inside;
        return;
    }
    isClick = inside;
    if (!inside) return;
    // Each counted swipe sets clickTimes back to 0. Without one, the entries see 0, 1, 2, 3 and
    // then 4, so the fifth starts over.
    int32_t before = clickTimes++;
    if (before >= 4) {
        Reset();
        return;
    }
    if (curState == state::leftSlide) {
        // The change to the right side waits for the return to the square after the second left
        // swipe; SlideLeft has armed the next swipe earlier in this same frame.
        if (conuterLeft != 2) return;
        curState = state::rightSlide;
    } else if (curState != state::rightSlide) {
        return;
    }
    if (counterRight == 2) {
        Reset();
        if (GameLanuncher* l = GameLanuncher::Ins())
            if (auto* ui = l->GetManager<UIManager>()) ui->OpenWindows<UI_Ownership>();
    }
}
