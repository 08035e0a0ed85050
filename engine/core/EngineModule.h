#pragma once
// The base of a subsystem that plugs into the engine's loop, apart from the engine so that a module's
// header need not bring the engine, its scene and its assets with it.

namespace engine {

class Engine;

// A subsystem that plugs into the loop (physics, interface). Hooks run in registration order.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void PreUpdate() {}               // at the start of the frame, before timers and updates read input
    virtual void FixedStep(float /*dt*/) {}   // after the components' FixedUpdate
    virtual void FrameUpdate() {}             // after the components' Update
    virtual void LateUpdate() {}              // after the components' LateUpdate
    virtual void EndOfFrame() {}              // after destroyed objects were removed
};

}  // namespace engine
