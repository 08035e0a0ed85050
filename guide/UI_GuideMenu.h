#pragma once
// The tutorial overlay: a dark cover over the whole screen, above the HUD and the backpack, with up
// to two holes. Each hole has an animated finger on it; touches inside a hole reach what lies below,
// touches elsewhere are caught by the cover. The main hole carries the current instruction, the
// second one an extra target (the jump button while the player learns to jump). Taps that end
// inside a hole are counted; when a hole's taps are used up its callback tells the tutorial. A tips
// bubble shows the step's instruction and a skip button ends the tutorial.
//
// All positions (holes, fingers, bubble) are anchored positions in canvas units from the screen
// centre.
//
// Template fields (besides the window fields): "circeSp" (sprite that makes a hole round,
// "guide_circle"), "tipsStr" (text id of the tip of each step, entry n - 1 at step n), "tipsPos"
// ([[x, y], ...], the bubble's place at each step). Objects found by name: tipsRT, tipsText,
// skipButton, fingerRT, minorFingerRT (each with a GuideFinger), unMask, minorMask (Images).
#include <cstdint>
#include <string>
#include <vector>

#include "core/CallBack.h"
#include "engine/core/Math.h"
#include "ui/UIGameWindow.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class GuideFinger;
class GuideService;

class UI_GuideMenu : public UIGameWindow {
public:
    BW_CLASS_NAME(UI_GuideMenu)
    static constexpr float kHitRadius = 0.52f;  // of the hole's width, around its centre
    static constexpr float kAway = 5000;        // a put-away pointer's place, off the screen

    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnOpen() override;
    void OnClose() override;

    engine::RectTransform* tipsRT = nullptr;
    engine::Text* tipsText = nullptr;
    engine::Button* skipButton = nullptr;
    engine::RectTransform* fingerRT = nullptr;
    engine::RectTransform* minorFingerRT = nullptr;
    GuideFinger* fingerAnim = nullptr;
    GuideFinger* minorFingerAnim = nullptr;
    engine::Image* unMask = nullptr;
    engine::Image* minorMask = nullptr;
    std::string circeSp = "guide_circle";
    CallBack<> unMaskOnClick;
    CallBack<> minorMaskOnClick;
    std::vector<int32_t> tipsStr;
    std::vector<engine::Vec2> tipsPos;
    GuideService* guideService = nullptr;
    engine::Vec2 tipsStartPos{};
    engine::RectTransform* canvasRtm = nullptr;
    int32_t maskClickCount = 0;
    int32_t minorMaskClickCount = 0;

    void SetMask(int32_t fingerAnimId, int32_t shape, engine::Vec2 position, engine::Vec2 sizeDelta,
                 int32_t clickCloseCount, CallBack<> cb);
    void SetMinorMask(int32_t fingerAnimId, int32_t shape, engine::Vec2 position, engine::Vec2 sizeDelta,
                      int32_t clickCloseCount, CallBack<> cb);
    void SetMaskPosition(engine::Vec2 position);
    void SetMaskToDefult();
    void SetMinorMaskToDefult();
    void SetMinorClickCount(int32_t value) { minorMaskClickCount = value; }
    void UnSubMaskFollow();
    static std::string GetFingerAnimationClip(int32_t value);
    engine::Vec2 FixScreenPoint(engine::Vec2 point) const;
    // Screen pixels (origin lower left) to canvas units from the centre of a canvas of that size.
    static engine::Vec2 ScreenToOverlay(engine::Vec2 point, engine::Vec2 canvasSize);
    void SkipButtonOnClick();

    // One frame of tap counting for the main (minor false) or the second cut-out.
    void OnUpdateMaskClick(bool minor);
    // Whether a cut-out is examined this frame: taps still expected and a callback to call.
    bool Expects(bool minor) const;
    // The cut-out's centre and width (canvas units).
    engine::Vec2 MaskPosition(bool minor) const;
    engine::Vec2 MaskSize(bool minor) const;
    bool MinorShown() const;
    // A pop-up window (pause, a question) is open: the overlay is hidden meanwhile.
    bool PopupOpen() const;

private:
    void PlaceMask(engine::Image* mask, engine::RectTransform* finger, engine::Vec2 position);
    void ShapeMask(engine::Image* mask, int32_t shape, engine::Vec2 sizeDelta);
    void ShowTips();
};
