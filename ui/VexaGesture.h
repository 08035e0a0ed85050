#pragma once
// A hidden swipe on the top strip of the screen that opens the ownership notice: from the top centre
// square swipe twice into the strip on its left and then twice into the strip on its right, coming
// back into the square before each swipe and once more at the end. Five entries into the square
// without a swipe start it over. Only touches count; the areas are fixed from the screen size when the
// component is created, in pixels from the lower-left corner like every input position.
#include <cstdint>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

struct GestureRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool Contains(engine::Vec2 p) const {
        return p.x >= static_cast<float>(x) && p.x < static_cast<float>(x + width) && p.y >= static_cast<float>(y) &&
               p.y < static_cast<float>(y + height);
    }
};

class VexaGesture : public engine::Component {
  public:
    BW_COMPONENT(VexaGesture)
    VexaGesture() { SetTicks(kUpdate); }
    void Awake() override;
    void Update() override;

    enum class state : int32_t { leftSlide = 0, click = 1, rightSlide = 2, wait = 3 };

    // Side of the top centre square and height of the strip.
    static constexpr int kSquare = 300;

    GestureRect rect;
    GestureRect leftRect;
    GestureRect rightRect;
    state curState = state::wait;
    bool isInRedArea = false;
    bool isClick = false;
    int32_t conuterLeft = 0;
    int32_t clickTimes = 0;
    int32_t counterRight = 0;

    // The areas for a screen of w × h pixels.
    void SetScreen(int w, int h);
    engine::Vec2 GetInputPos() const;
    bool IsPointInRedArea() const { return rect.Contains(GetInputPos()); }
    bool IsPointInLeftRedArea() const { return leftRect.Contains(GetInputPos()); }
    bool isPointInRightRedArea() const { return rightRect.Contains(GetInputPos()); }
    bool SlideLeft();
    bool SlideRight();
    void Reset();

  private:
    bool Slide(bool inSide);
};
