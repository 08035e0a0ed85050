#pragma once
// The passes that draw one frame, in order: the world (order 0) first, the interface (order 100) over
// it, overlays after. Subsystems register their pass; the back end runs the pipeline once per frame.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Renderer;

class RenderPipeline {
public:
    using Pass = std::function<void(Renderer&)>;
    static constexpr int kWorldOrder = 0;
    static constexpr int kInterfaceOrder = 100;
    static constexpr int kOverlayOrder = 200;

    // Registers (or replaces) a pass by name.
    static void AddPass(const std::string& name, int order, Pass pass);
    static void RemovePass(const std::string& name);
    static void Clear();
    // Clears to `clear` and runs every pass in order.
    static void RenderFrame(Renderer& r, Color clear);
};

}  // namespace engine
