#pragma once
// Draws a figure made of world sprites (a skin figure) inside the interface: every sprite renderer
// under this element's object is drawn at its transform relative to the element's pivot, one local
// unit to one canvas unit, in sorting order. So a figure placed here at scale 160 stands 160 canvas
// units per world unit. Put the figure's renderers on the interface sorting layer ("UI") so the
// world pass leaves them alone.
//
// Template fields: only the graphic fields ("color" tints the figure). It never catches the pointer.
#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

class UIFigureView : public engine::Graphic {
  public:
    BW_COMPONENT(UIFigureView)
    UIFigureView() { raycastTarget = false; }
    void Deserialize(const nlohmann::json& j) override;
    void Draw(engine::UiDrawContext& ctx, const engine::UiFrame& frame) override;
    // Sprites drawn by the last Draw (for checks).
    int lastDrawn() const { return lastDrawn_; }

  private:
    int lastDrawn_ = 0;
};
