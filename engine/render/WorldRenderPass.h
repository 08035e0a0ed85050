#pragma once
// The world pass: draws every enabled SpriteRenderer of an active object that the main camera sees,
// back to front by sorting layer, sorting order and creation, except those on the interface layer
// ("UI"), which the interface draws. Runs at RenderPipeline::kWorldOrder.
#include "engine/core/Math.h"

namespace engine {

class Camera;
class Renderer;
class SpriteRenderer;
struct Sprite;

class WorldRenderPass {
  public:
    static constexpr const char* kPassName = "world";
    struct Stats {
        int candidates = 0; // renderers with a sprite looked at: the flat list, the static ones near the view
        int drawn = 0;      // of those, inside the view
    };

    // Registers the pass with the pipeline (again, if the pipeline was cleared).
    static void Install();
    // Draws the world as `camera` sees it; nothing without a camera.
    static void Draw(Renderer& r, const Camera* camera);
    static const Stats& lastStats();
    // Light over the world (multiplied into every sprite from the "Far" layer up; the sky behind stays
    // as drawn). White by default.
    static void SetAmbient(Color c);
    static Color ambient();

    // World rectangle a renderer covers (its turned bounds), false when it has no sprite.
    static bool WorldBounds(SpriteRenderer& sr, Renderer& r, Rect& out);
};

} // namespace engine
