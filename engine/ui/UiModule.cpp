/*
 * Draws, visits and hit-tests the object trees under the root canvases. Each traversal goes from
 * parent to child, computing a child's frame from its parent's and applying layouts on the way, so
 * frames are worked out anew every time. Drawing runs from a render pass and pointer events from
 * PreUpdate; drawnSinceLayOut_ joins the two, so that a frame without drawing is still laid out
 * before the next events. Ensure installs the module and connects it to the engine's input, and
 * the destructor undoes that connection.
 */
#include "engine/ui/UiModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/InputScript.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/util/Log.h"

namespace engine {

namespace {

// The element's parts: from its RectTransform's cache, or looked up for a plain object.
const UiParts& PartsOf(GameObject& o, RectTransform* rt, UiParts& scratch) {
    if (rt) return rt->Parts();
    // The result may refer to scratch, so the caller must keep scratch alive while it uses the
    // parts. A component fills one slot: of several layouts the first is kept, of several masks or
    // input fields the last.
    scratch = {};
    for (auto& c : o.components()) {
        if (auto* g = dynamic_cast<Graphic*>(c.get())) scratch.graphics.push_back(g);
        else if (auto* l = dynamic_cast<LayoutGroup*>(c.get()); l && !scratch.layout) scratch.layout = l;
        else if (auto* m = dynamic_cast<RectMask*>(c.get())) scratch.mask = m;
        else if (auto* f = dynamic_cast<InputField*>(c.get())) scratch.field = f;
    }
    return scratch;
}

// Null counts as unusable, so optional parts can be passed in unchecked.
bool Usable(const Component* c) { return c && c->enabled() && !c->IsDestroying(); }

// The frame of a non-root element, with its layout applied to its children and its mask's clip.
UiFrame NodeFrame(GameObject& o, const UiParts& parts, RectTransform* rt, const UiFrame& parent) {
    UiFrame f = rt ? rt->ComputeFrame(parent) : parent;
    // The layout needs this element's finished frame and must run before the children's frames are
    // computed from it.
    if (Usable(parts.layout)) parts.layout->Apply(f);
    if (Usable(parts.mask)) {
        Rect b = f.ScreenBounds();
        // Nested masks can only narrow the clip. It also holds for this element's own graphics, as
        // DrawNode sets it before drawing them.
        f.clip = f.clip ? IntersectRect(*f.clip, b) : b;
    }
    (void)o;
    return f;
}

// Roots do not pass through NodeFrame, so their layout is applied here.
UiFrame RootFrame(Canvas& c) {
    UiFrame f = c.RootFrame();
    if (auto* lg = c.gameObject()->GetComponent<LayoutGroup>(); Usable(lg)) lg->Apply(f);
    return f;
}

bool Visible(const GameObject& o) { return o.activeSelf() && !o.IsDestroying(); }

// clip repeats what was last sent to the renderer, so SetClip is called only on a change. It
// starts as none, which takes the renderer to be unclipped when the pass begins.
struct DrawState {
    UiDrawContext ctx;
    std::optional<Rect> clip;
    double time;
};

void DrawNode(GameObject& o, const UiParts& parts, const UiFrame& f, DrawState& st) {
    if (f.clip != st.clip) {
        st.clip = f.clip;
        st.ctx.renderer.SetClip(st.clip);
    }
    // The bounds are tested at most once, and not at all without a usable graphic. Culling skips
    // only this element's graphics: children may lie outside their parent and are still visited.
    bool culled = false, cullChecked = false;
    for (Graphic* g : parts.graphics) {
        if (!Usable(g)) continue;
        // Closed windows wait off screen; their graphics are not sent to the renderer.
        if (!cullChecked) {
            culled = !f.ScreenBounds().Overlaps(st.ctx.screen);
            cullChecked = true;
        }
        if (!culled) g->Draw(st.ctx, f);
    }
    InputField* field = parts.field;  // read before the children reuse any scratch parts
    for (auto& child : o.children()) {
        if (!Visible(*child)) continue;
        RectTransform* crt = RectTransform::Of(*child);
        UiParts scratch;
        const UiParts& cp = PartsOf(*child, crt, scratch);
        DrawNode(*child, cp, NodeFrame(*child, cp, crt, f), st);
    }
    if (Usable(field) && field->isFocused()) {
        // The caret comes after the children to lie over them, and they may have left another clip
        // behind.
        if (f.clip != st.clip) {
            st.clip = f.clip;
            st.ctx.renderer.SetClip(st.clip);
        }
        field->DrawCaret(st.ctx, st.time);
    }
}

// The visitor sees a parent before its children and siblings in order, so a later call is for
// something drawn further in front. Only children are tested for visibility; RootCanvases has
// already filtered the roots.
void WalkNode(GameObject& o, const UiFrame& f, const UiModule::Visitor& fn) {
    fn(o, f);
    for (auto& child : o.children()) {
        if (!Visible(*child)) continue;
        RectTransform* crt = RectTransform::Of(*child);
        UiParts scratch;
        WalkNode(*child, NodeFrame(*child, PartsOf(*child, crt, scratch), crt, f), fn);
    }
}

}  // namespace

UiModule::UiModule() : events_(*this) {
    // The pass looks the module up at each draw instead of capturing this, so it does nothing once
    // the module is gone.
    RenderPipeline::AddPass("Interface", RenderPipeline::kInterfaceOrder, [](Renderer& r) {
        if (UiModule* m = UiModule::Get()) m->Draw(r);
    });
    // The command is registered once per process, while modules may come and go with their
    // engines; it too asks for the current one when it runs.
    static bool commandRegistered = false;
    if (!commandRegistered) {
        commandRegistered = true;
        // "press NAME": a tap at the centre of the frontmost visible control of that name.
        InputScript::RegisterGlobalCommand("press", [](const std::vector<std::string>& args) {
            UiModule* m = UiModule::Get();
            if (args.size() != 1 || !m) return false;
            GameObject* target = nullptr;
            Rect where;
            Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
            // The walk goes back to front, so the last match kept is the frontmost. Matches with
            // an empty rectangle or an off-screen centre do not replace an earlier one.
            m->Walk([&](GameObject& o, const UiFrame& f) {
                if (o.name() != args[0]) return;
                Rect b = f.ScreenBounds();
                if (b.w > 0 && b.h > 0 && screen.Contains(b.Center())) {
                    target = &o;
                    where = b;
                }
            });
            if (!target) {
                Log::Error("press {}: no visible control of that name", args[0]);
                return false;
            }
            GameObject* hit = m->events().RaycastTopmost(where.Center());
            // A hit on a descendant counts, such as a label on a button; anything else in front
            // makes the command fail instead of tapping the wrong control.
            if (hit != target && !(hit && hit->IsChildOf(target))) {
                Log::Error("press {}: a finger at its centre would hit {}", args[0],
                           hit ? "'" + hit->name() + "'" : std::string("nothing"));
                return false;
            }
            m->events().SimulateTap(where.Center());
            return true;
        });
    }
}

UiModule::~UiModule() {
    // The callback set by Ensure holds a bare pointer to this module, so it must not outlive it.
    // input_ is null when the module was not installed through Ensure.
    if (input_) input_->pointerOverUi = nullptr;
}

UiModule* UiModule::Get() { return Engine::Exists() ? Engine::Get().GetModule<UiModule>() : nullptr; }

UiModule* UiModule::Ensure() {
    if (!Engine::Exists()) return nullptr;
    Engine& e = Engine::Get();
    if (auto* m = e.GetModule<UiModule>()) return m;
    UiModule* m = e.AddModule(std::make_unique<UiModule>());
    m->input_ = &e.input;
    e.input.pointerOverUi = [m](Vec2 p) { return m->events().IsPointerOverUI(p); };
    return m;
}

void UiModule::AddCanvas(Canvas* c) {
    // Dead references are dropped here, so the list does not keep growing. A canvas added twice
    // keeps its first place.
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

std::vector<Canvas*> UiModule::RootCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_) {
        Canvas* c = r.Get();
        if (!c || c->IsDestroying() || !c->isActiveAndEnabled() || !c->IsRootCanvas()) continue;
        out.push_back(c);
    }
    // The sort is stable, so equal orders stay as registered: A, B, C with orders 1, 0, 1 come out
    // as B, A, C.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void UiModule::PreUpdate() {
    // The last frame was not drawn: lay it out as drawing would have.
    if (!drawnSinceLayOut_) LayOut();
    // Cleared for the new frame; Draw sets it again.
    drawnSinceLayOut_ = false;
    events_.Process(Engine::Get().input);
}

void UiModule::LayOut() {
    // Computing the frames applies the layouts, so a visitor that does nothing is enough.
    Walk([](GameObject&, const UiFrame&) {});
}

void UiModule::Draw(Renderer& r) {
    DrawState st{{r, {0, 0, static_cast<float>(r.width()), static_cast<float>(r.height())}}, std::nullopt,
                 Engine::Exists() ? Engine::Get().time.unscaledTime : 0.0};
    for (Canvas* c : RootCanvases()) {
        GameObject& o = *c->gameObject();
        UiParts scratch;
        DrawNode(o, PartsOf(o, RectTransform::Of(o), scratch), RootFrame(*c), st);
    }
    // The clip is lifted so that it does not cut what is drawn after this pass.
    if (st.clip) r.SetClip(std::nullopt);
    drawnSinceLayOut_ = true;
}

void UiModule::Walk(const Visitor& fn) {
    for (Canvas* c : RootCanvases()) WalkNode(*c->gameObject(), RootFrame(*c), fn);
}

// Runs in the reverse of the drawing order, last child first and the element itself after its
// children, so the first hit is the topmost. f is the frame of o itself, with its layout already
// applied.
GameObject* UiModule::HitNode(GameObject& o, const UiFrame& f, Vec2 p) {
    auto& kids = o.children();
    for (size_t i = kids.size(); i-- > 0;) {
        GameObject& child = *kids[i];
        if (!Visible(child)) continue;
        RectTransform* crt = RectTransform::Of(child);
        UiParts scratch;
        const UiParts& cp = PartsOf(child, crt, scratch);
        if (GameObject* h = HitNode(child, NodeFrame(child, cp, crt, f), p)) return h;
    }
    RectTransform* rt = RectTransform::Of(o);
    UiParts scratch;
    const UiParts& parts = PartsOf(o, rt, scratch);
    bool inside = false, checked = false;
    for (Graphic* g : parts.graphics) {
        if (!g->raycastTarget || !Usable(g)) continue;
        if (!checked) {
            inside = f.ContainsScreenPoint(p);
            checked = true;
        }
        if (inside && g->IsRaycastLocationValid(p, f)) return &o;
    }
    return nullptr;
}

GameObject* UiModule::Raycast(Vec2 screen) {
    auto canvases = RootCanvases();
    for (size_t i = canvases.size(); i-- > 0;)
        if (GameObject* h = HitNode(*canvases[i]->gameObject(), RootFrame(*canvases[i]), screen)) return h;
    return nullptr;
}

}  // namespace engine
