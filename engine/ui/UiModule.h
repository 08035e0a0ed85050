#pragma once
// The interface's place in the engine loop. It keeps the canvases, processes pointer events at the
// start of each frame, answers "is the pointer over the interface" for the input, and registers the
// interface drawing pass. A Canvas installs it on the current engine when it wakes.
//
// Layouts are placed whenever the interface is drawn, hit or walked. A frame that was not drawn (a
// headless run) is laid out at the start of the next one all the same, so a layout that is switched
// off later leaves its children where a window would have left them.
#include <functional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class Renderer;

class UiModule : public EngineModule {
public:
    UiModule();
    ~UiModule() override;

    // The module of the current engine, installed on first use; none without an engine.
    static UiModule* Ensure();
    // The module of the current engine if installed.
    static UiModule* Get();

    void AddCanvas(Canvas* c);
    // Live root canvases whose objects are active, in drawing order (back to front).
    std::vector<Canvas*> RootCanvases() const;

    void PreUpdate() override;
    void Draw(Renderer& r);
    // Applies every enabled layout of the active interface, without drawing.
    void LayOut();

    UiEventSystem& events() { return events_; }
    const UiEventSystem& events() const { return events_; }

    // Visits every active element in drawing order with its frame, laying out as it goes.
    using Visitor = std::function<void(GameObject&, const UiFrame&)>;
    void Walk(const Visitor& fn);
    // Topmost element catching the pointer at a screen point.
    GameObject* Raycast(Vec2 screen);

private:
    GameObject* HitNode(GameObject& obj, const UiFrame& parent, Vec2 p);
    std::vector<Ref<Canvas>> canvases_;
    UiEventSystem events_;
    Input* input_ = nullptr;  // whose pointer-over-interface question this module answers
    bool drawnSinceLayOut_ = false;
};

}  // namespace engine
