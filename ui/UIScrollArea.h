#pragma once
// A vertical scrolling list window: dragging anywhere inside it (also from a button in the list)
// or turning the mouse wheel over it moves its content up and down, within the content's height.
// Put it on the viewport object together with a RectMask and an image that catches the finger.
//
// Template fields:
//   "content": path of the moving child, anchored to the viewport's top edge ("Content")
//   "wheelStep": canvas units per wheel notch (120)
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

class UIScrollArea : public engine::PointerTarget {
  public:
    BW_COMPONENT(UIScrollArea)
    UIScrollArea() { SetTicks(kUpdate); }
    void Deserialize(const nlohmann::json& j) override;
    void Awake() override;
    void Update() override;

    unsigned HandledPointerEvents() const override { return engine::kPointerDrag; }
    void OnDrag(const engine::PointerEventData& e) override;

    // The content's height in canvas units; the scroll is kept within it.
    void SetContentHeight(float height);
    void ScrollTo(float offset);
    float ScrollOffset() const;
    float MaxOffset() const;

    float wheelStep = 120;

  private:
    std::string contentPath_ = "Content";
    engine::RectTransform* content_ = nullptr;
};
