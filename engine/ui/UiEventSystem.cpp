/*
 * Turns each frame's touches or mouse state into press, drag, release and click calls on interface
 * objects. Process feeds every pointer through Down, Move and Up, which share one PointerState per
 * pointer id from press to release. Down fixes the press, click and drag targets, so later events
 * go to those objects even when the pointer has moved elsewhere. Hover and keyboard focus are
 * tracked apart from the pointers, and the focused field gets its input after pointer handling.
 */
#include "engine/ui/UiEventSystem.h"

#include <set>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"

namespace engine {

// Goes by active state and handled kinds only. A Toggle reports the same kinds when it is not
// interactable, so a tap on it stops there and does not reach a parent.
GameObject* FindPointerTarget(GameObject* obj, unsigned kind) {
    for (GameObject* o = obj; o; o = o->parent())
        for (auto& comp : o->components()) {
            auto* t = dynamic_cast<PointerTarget*>(comp.get());
            if (t && t->isActiveAndEnabled() && !t->IsDestroying() && (t->HandledPointerEvents() & kind)) return o;
        }
    return nullptr;
}

namespace {
// Calls fn on every target of `obj` that takes `kind`; the list is taken first, so a handler may
// destroy or add components safely.
template <class Fn>
void Send(GameObject* obj, unsigned kind, Fn fn) {
    if (!obj) return;
    std::vector<Ref<PointerTarget>> targets;
    for (auto& comp : obj->components())
        if (auto* t = dynamic_cast<PointerTarget*>(comp.get());
            t && t->isActiveAndEnabled() && !t->IsDestroying() && (t->HandledPointerEvents() & kind))
            targets.emplace_back(t);
    for (auto& r : targets)
        if (PointerTarget* t = r.Get()) fn(*t);
}
}  // namespace

GameObject* UiEventSystem::RaycastTopmost(Vec2 screen) const { return module_.Raycast(screen); }

PointerEventData UiEventSystem::MakeData(int id, Vec2 p, const PointerState& s, GameObject* hit) const {
    PointerEventData d;
    d.pointerId = id;
    d.position = p;
    d.pressPosition = s.pressPosition;
    // Measured from the last handled position, so callers must build the data before they update
    // lastPosition.
    d.delta = p - s.lastPosition;
    d.hit = hit;
    return d;
}

void UiEventSystem::SetFocus(InputField* f) {
    InputField* old = focused_.Get();
    if (old == f) return;
    // Stored before the old field is deactivated, so a ClearFocus for the old field during that
    // call leaves the new focus alone.
    focused_ = f;
    if (old) old->DeactivateInputField();
}

void UiEventSystem::ClearFocus(InputField* f) {
    if (focused_.Get() == f) focused_.Reset();
}

void UiEventSystem::Down(int id, Vec2 p) {
    GameObject* hit = RaycastTopmost(p);
    if (InputField* f = focused_.Get()) {
        GameObject* fo = f->gameObject();
        // A press on the focused field or one of its children keeps the focus; a press anywhere
        // else, or on nothing, ends the edit.
        if (!hit || !(hit == fo || hit->IsChildOf(fo))) f->DeactivateInputField();
    }
    PointerState s;
    s.pressPosition = s.lastPosition = p;
    GameObject* press = FindPointerTarget(hit, kPointerDown);
    GameObject* click = FindPointerTarget(hit, kPointerClick);
    // An object that takes only clicks still counts as pressed, so that Move can tell whether a
    // drag belongs to another object. It gets no OnPointerDown, because the Send below uses the
    // local press.
    s.press = press ? press : click;
    s.click = click;
    s.drag = FindPointerTarget(hit, kPointerDrag);
    pointers_[id] = s;
    PointerEventData d = MakeData(id, p, s, hit);
    Send(press, kPointerDown, [&](PointerTarget& t) { t.OnPointerDown(d); });
}

void UiEventSystem::Move(int id, Vec2 p) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerState& s = it->second;
    if (p == s.lastPosition) return;
    // Distance is taken from the press point, so slow movement adds up over frames. With a
    // threshold of 10, a press at (0, 0) becomes a drag at (6, 8). If the pressed object is also
    // the drag target, its press and possible click survive.
    if (s.drag && !s.dragging && Vec2::Distance(p, s.pressPosition) >= dragThreshold) {
        s.dragging = true;
        PointerEventData d = MakeData(id, p, s, RaycastTopmost(p));
        GameObject* dragObj = s.drag.Get();
        // A drag taken by another object than the pressed one ends that press without a click.
        if (s.press.Get() != dragObj) {
            Send(s.press.Get(), kPointerUp, [&](PointerTarget& t) { t.OnPointerUp(d); });
            s.press.Reset();
            s.click.Reset();
        }
        Send(dragObj, kPointerDrag, [&](PointerTarget& t) { t.OnBeginDrag(d); });
    }
    if (s.dragging) {
        PointerEventData d = MakeData(id, p, s, RaycastTopmost(p));
        Send(s.drag.Get(), kPointerDrag, [&](PointerTarget& t) { t.OnDrag(d); });
    }
    // Updated last, so OnBeginDrag and OnDrag in one call see the same delta. It also advances
    // below the threshold, so that earlier travel is not part of the first drag delta.
    s.lastPosition = p;
}

void UiEventSystem::Up(int id, Vec2 p, bool canceled) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    // Handles the final position first, which may still start a drag and so drop the click.
    Move(id, p);
    PointerState s = it->second;
    // The copy above carries the targets on; the entry is gone before the release handlers run.
    pointers_.erase(it);
    GameObject* hit = RaycastTopmost(p);
    PointerEventData d = MakeData(id, p, s, hit);
    // The release goes before the click: a pressed control restores its normal sprite here, and
    // Toggle may then set its on or off sprite. The other way round, the restore would overwrite
    // it. A canceled pointer still gets the release and the end of its drag, but no click.
    Send(s.press.Get(), kPointerUp, [&](PointerTarget& t) { t.OnPointerUp(d); });
    if (!canceled && s.click && FindPointerTarget(hit, kPointerClick) == s.click.Get())
        Send(s.click.Get(), kPointerClick, [&](PointerTarget& t) { t.OnPointerClick(d); });
    if (s.dragging) Send(s.drag.Get(), kPointerDrag, [&](PointerTarget& t) { t.OnEndDrag(d); });
}

void UiEventSystem::Process(const Input& input) {
    if (input.touchCount() > 0) {
        std::set<int> present;
        for (const Touch& t : input.touches()) {
            present.insert(t.fingerId);
            switch (t.phase) {
                case TouchPhase::Began: Down(t.fingerId, t.position); break;
                case TouchPhase::Moved: Move(t.fingerId, t.position); break;
                case TouchPhase::Stationary: break;
                case TouchPhase::Ended:
                case TouchPhase::Canceled:
                    // A touch that began and ended within one frame arrives as ended only.
                    if (!pointers_.count(t.fingerId)) Down(t.fingerId, t.position);
                    Up(t.fingerId, t.position, t.phase == TouchPhase::Canceled);
                    break;
            }
        }
        // Fingers that vanished without an end (and a mouse press left over) are canceled.
        std::vector<int> gone;
        // Ids are collected first because Up erases from the map being walked.
        for (auto& [id, s] : pointers_)
            if (!present.count(id)) gone.push_back(id);
        for (int id : gone) Up(id, pointers_[id].lastPosition, true);
        Hover(nullptr);
    } else {
        Vec2 m = input.mousePosition();
        Hover(RaycastTopmost(m));
        std::vector<int> fingers;
        for (auto& [id, s] : pointers_)
            if (id != -1) fingers.push_back(id);
        for (int id : fingers) Up(id, pointers_[id].lastPosition, true);
        // Press and release are tested separately, so a button that goes down and up within one
        // frame still makes a click.
        if (input.GetMouseButtonDown(0)) Down(-1, m);
        else if (input.GetMouseButton(0)) Move(-1, m);
        if (input.GetMouseButtonUp(0)) Up(-1, m, false);  // nothing when the press was not seen
    }
    // Runs after the pointers, so a field that gained focus from this frame's events already
    // receives its keys.
    if (InputField* f = focused_.Get()) {
        if (!f->isActiveAndEnabled()) f->DeactivateInputField();
        else f->ProcessKeyboard(input);
    }
}

void UiEventSystem::Hover(GameObject* hit) {
    // Hover follows the object that would take a press, so the mouse over a child graphic, such as
    // a button's label, lights the control above it.
    GameObject* target = hit ? FindPointerTarget(hit, kPointerDown) : nullptr;
    auto* now = target ? target->GetComponent<Selectable>() : nullptr;
    Selectable* before = hovered_.Get();
    if (now == before) return;
    if (before) before->SetHovered(false);
    if (now) now->SetHovered(true);
    hovered_ = now ? Ref<Selectable>(now) : Ref<Selectable>();
}

GameObject* UiEventSystem::SimulateTap(Vec2 screen) {
    const int kScriptPointer = -1000;
    Down(kScriptPointer, screen);
    // Looked up before the release, since a click handler may hide or remove the element.
    GameObject* hit = RaycastTopmost(screen);
    Up(kScriptPointer, screen, false);
    return hit;
}

}  // namespace engine
