/*
 * Turns the screen size into a scale and a centred frame for an interface tree. Template values
 * are read and repaired first, and waking ensures a RectTransform before handing the canvas to the
 * UiModule. Size, point conversion and root frame are all worked out from scaleFactor() on each
 * call, so they follow a resized screen at once.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiJson.h"
#include "engine/ui/UiModule.h"
#include "engine/util/Log.h"

namespace engine {

BW_REGISTER_COMPONENT(Canvas);

void Canvas::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    uijson::Vec2Field(j, "referenceResolution", referenceResolution);
    uijson::Field(j, "matchWidthOrHeight", matchWidthOrHeight);
    uijson::Field(j, "sortingOrder", sortingOrder);
    // A zero or negative side would break the division and logarithm in scaleFactor().
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0) referenceResolution = {1920, 1080};
    matchWidthOrHeight = Clamp01(matchWidthOrHeight);
    std::string mode;
    if (uijson::Field(j, "screenMatchMode", mode)) {
        if (mode == "expand")
            screenMatchMode = MatchMode::Expand;
        else if (mode == "matchWidthOrHeight")
            screenMatchMode = MatchMode::MatchWidthOrHeight;
        else
            Log::Error("Canvas: unknown screenMatchMode '{}'; following matchWidthOrHeight", mode);
    }
}

void Canvas::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
    if (UiModule* m = UiModule::Ensure()) m->AddCanvas(this);
}

// Blends in log2 so that opposite ratios cancel: twice the width, half the height and a match of
// 0.5 average 1 and -1 to 0, a scale of 1.
float Canvas::scaleFactor() const {
    float lw = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
    float lh = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
    float s = screenMatchMode == MatchMode::Expand ? std::exp2(std::min(lw, lh))
                                                   : std::exp2(Lerp(lw, lh, matchWidthOrHeight));
    s *= interfaceScale;
    // size() and ScreenToCanvas() divide by this, so it stays above zero even when the screen has
    // no size.
    return s > 1e-6f ? s : 1e-6f;
}

Vec2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

bool Canvas::IsRootCanvas() const {
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

UiFrame Canvas::RootFrame() const {
    Vec2 sz = size();
    float s = scaleFactor();
    UiFrame f;
    f.toScreen = Affine2::Translate({Screen::width * 0.5f, Screen::height * 0.5f}) * Affine2::Scale({s, s});
    f.local = {-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y};
    return f;
}

}  // namespace engine
