#pragma once
// Press and release callbacks for controls that act at the moment of touching (the HUD's jump and
// attack buttons) rather than on a click.
#include "core/CallBack.h"
#include "engine/ui/PointerHandler.h"

class UIPointerHandler : public engine::PointerHandler {
public:
    BW_COMPONENT(UIPointerHandler)
    CallBack<> downCallBack;
    CallBack<> upCallBack;

    void OnPointerDown(const engine::PointerEventData& e) override {
        engine::PointerHandler::OnPointerDown(e);
        if (downCallBack) downCallBack();
    }
    void OnPointerUp(const engine::PointerEventData& e) override {
        engine::PointerHandler::OnPointerUp(e);
        if (upCallBack) upCallBack();
    }
};
