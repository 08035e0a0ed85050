/*
 * Lets a gamepad work the game's windows, its HUD and the guide overlay. Each frame PreUpdate
 * picks one route, stores it in PadRouting::Current() and runs the matching handler: Menu moves a
 * focus between buttons and taps them, Play calls the HUD's own functions, and Guide turns buttons
 * into touches on the overlay's cut-outs. Draw later reads that route and frames the focus, the
 * cut-out or the player's cursor cell. Touches begun by Guide outlive the frame, so leaving that
 * route must go through LiftGuideFinger.
 */
#include "ui/PadControl.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/GameLanuncher.h"
#include "core/PadBindings.h"
#include "creatures/Player.h"
#include "creatures/PlayerManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiModule.h"
#include "guide/UI_GuideMenu.h"
#include "ui/UIManager.h"
#include "ui/UIScrollArea.h"
#include "ui/UI_GamePause.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_Packer.h"
#include "ui/UI_Settings.h"

using engine::Rect;
using engine::Vec2;

namespace {
constexpr const char* kPassName = "padFocus";

Rect ScreenRect() {
    return {0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
}

// Climbs from the object itself to the nearest window above it; null when the control belongs to
// no window.
UIBase* OwnerWindow(engine::GameObject* o) {
    for (; o; o = o->parent())
        if (auto* w = o->GetComponent<UIBase>()) return w;
    return nullptr;
}

bool Shown(const engine::Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

std::string Lower(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// A close or back control: its name or the name of something between it and its window says so.
bool IsCloseControl(const PadControl::Target& t) {
    // The walk stops below the window, so the window's own name never counts. Callers must pass a
    // target that has a window.
    for (engine::GameObject* o = t.control->gameObject(); o && o != t.window->gameObject(); o = o->parent()) {
        std::string n = Lower(o->name());
        if (n.find("close") != std::string::npos || n.find("back") != std::string::npos) return true;
    }
    return false;
}

void Frame(engine::Renderer& r, Rect box, float thick) {
    // A dark rim under a bright one, so the frame shows on light and dark backgrounds alike.
    auto ring = [&r](Rect b, float t, engine::Color c) {
        r.FillRect({b.x - t, b.y - t, b.w + 2 * t, t}, c);
        r.FillRect({b.x - t, b.y + b.h, b.w + 2 * t, t}, c);
        r.FillRect({b.x - t, b.y, t, b.h}, c);
        r.FillRect({b.x + b.w, b.y, t, b.h}, c);
    };
    ring({box.x - thick, box.y - thick, box.w + 2 * thick, box.h + 2 * thick}, thick * 0.6f,
         engine::Color{0.1f, 0.08f, 0.05f, 0.85f});
    ring(box, thick, engine::Color{1.0f, 0.86f, 0.25f, 1});
}

float FrameThickness() {
    // One pixel per 200 of the shorter screen side, at least 3: a side of 1080 gives 5, a side of
    // 480 gives 3.
    return std::max(3.0f, std::round(static_cast<float>(std::min(engine::Screen::width, engine::Screen::height)) / 200.0f));
}

// Null until loading is done, which keeps PreUpdate on the None route during start-up.
UIManager* Windows() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l->GetManager<UIManager>() : nullptr;
}

Player* ThePlayer() {
    auto* l = GameLanuncher::Ins();
    auto* pm = l && l->allProgramLoadDone ? l->GetManager<PlayerManager>() : nullptr;
    return pm ? pm->GetPlayer() : nullptr;
}
} // namespace

PadControl& PadControl::Install(engine::Engine& engine) {
    // A second call finds the module already there and returns it, so the draw pass is added once.
    if (auto* m = engine.GetModule<PadControl>()) return *m;
    auto* m = engine.AddModule(std::make_unique<PadControl>());
    engine::RenderPipeline::AddPass(kPassName, engine::RenderPipeline::kOverlayOrder,
                                    [m](engine::Renderer& r) { m->Draw(r); });
    return *m;
}

PadControl::~PadControl() {
    // The pass holds a raw pointer to this module, so it must go before the module does.
    engine::RenderPipeline::RemovePass(kPassName);
    PadRouting::Current() = PadRoute::None;
}

// Lists the controls a finger could press now: enabled, interactable, centred on the screen and
// topmost at that centre. The list keeps the order of the UI walk, which PreUpdate relies on to
// find the front window.
std::vector<PadControl::Target> PadControl::Targets() {
    std::vector<Target> out;
    auto* ui = engine::UiModule::Get();
    if (!ui) return out;
    Rect screen = ScreenRect();
    ui->Walk([&](engine::GameObject& o, const engine::UiFrame& f) {
        auto* s = o.GetComponent<engine::Selectable>();
        if (!s || !s->enabled() || !s->interactable()) return;
        Rect r = f.ScreenBounds();
        Vec2 c = r.Center();
        if (!screen.Contains(c)) return;
        engine::GameObject* hit = ui->events().RaycastTopmost(c);
        // The ray may strike a child, such as a label on the button, and that still counts as
        // hitting the button.
        if (hit != &o && !(hit && hit->IsChildOf(&o))) return; // covered: a finger would miss it
        out.push_back({s, OwnerWindow(&o), r});
    });
    return out;
}

// Returns the index of the best target in direction `dir`, or -1 when none lies that way. Sideways
// distance costs double: going right, a button 100 ahead in line scores 100 and beats one 40 ahead
// but 50 to the side, which scores 140.
int PadControl::Neighbour(const std::vector<Target>& targets, Vec2 from, Vec2 dir) {
    Vec2 d = dir.Normalized();
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        Vec2 to = targets[i].rect.Center() - from;
        float along = to.x * d.x + to.y * d.y;
        // Skips whatever is level with or behind the start, including the focused button itself at
        // distance 0.
        if (along <= 1) continue;
        float across = std::abs(to.x * d.y - to.y * d.x);
        float score = along + 2 * across;
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void PadControl::PreUpdate() {
    PadRoute& route = PadRouting::Current();
    const engine::Input& in = engine::Engine::Get().input;
    UIManager* ui = Windows();
    // Cleared every frame, so only a Guide call from this same frame can have the cut-out framed.
    guideHoleShown_ = false;
    if (!in.padConnected() || !ui) {
        route = PadRoute::None;
        focus_ = nullptr;
        focusWindow_.clear();
        // Without the lift, a pad unplugged while confirm is held would leave its touch down.
        LiftGuideFinger();
        return;
    }
    // The guide is tested before any window, so while it is open the pad reaches only its
    // cut-outs.
    UIBase* overlay = ui->GetWindows<UI_GuideMenu>();
    if (overlay && overlay->isOpening) {
        route = PadRoute::Guide;
        focus_ = nullptr;
        focusWindow_.clear();
        Guide(in, *overlay);
        return;
    }
    LiftGuideFinger();
    // The settings window waiting for a button to bind takes the pad whole: the focus stays on the
    // row it waits for and no button presses anything.
    auto* settings = ui->GetWindows<UI_Settings>();
    if (settings && settings->isOpening && settings->padCapturing()) {
        route = PadRoute::Menu;
        return;
    }

    std::vector<Target> targets = Targets();
    // The last target of the walk decides the front window. A front window other than the HUD
    // takes the pad, and its buttons alone are offered to Menu.
    UIBase* front = targets.empty() ? nullptr : targets.back().window;
    auto* hud = ui->GetWindows<UI_GameProcessing>();
    if (front && front != hud) {
        route = PadRoute::Menu;
        std::vector<Target> mine;
        for (const Target& t : targets)
            if (t.window == front) mine.push_back(t);
        Menu(in, *ui, mine);
        return;
    }
    // Dropping both the focus and the window name makes the next menu start on its main button
    // instead of near an old position.
    focus_ = nullptr;
    focusWindow_.clear();
    route = hud && hud->isOpening ? PadRoute::Play : PadRoute::None;
    if (route == PadRoute::Play) Play(in, *ui);
}

void PadControl::Play(const engine::Input& in, UIManager& ui) {
    auto* hud = ui.GetWindows<UI_GameProcessing>();
    if (!hud) return;
    const PadBindings& b = PadBindings::Current();
    auto pressed = [&](PadAction a) { return b.Pressed(in, a); };
    // The same functions the HUD's buttons call; an action whose button is hidden is not there.
    if (pressed(PadAction::Jump)) hud->PlayerDesiredJump();
    if (pressed(PadAction::Attack)) hud->PlayerAttack();
    if (pressed(PadAction::Eat) && Shown(hud->edibleItemButton)) hud->PlayerEdibleItem();
    if (pressed(PadAction::Sleep) && Shown(hud->sleepButton)) hud->PlayerSleep();
    if (pressed(PadAction::IgniteTNT) && Shown(hud->igniteTNTButton)) hud->IgniteTNT();
    if (pressed(PadAction::Treasure) && Shown(hud->levelTreasureButton)) hud->OpenLevelTreasureMenu();
    if (pressed(PadAction::Bag)) hud->OpenUIPack();
    if (pressed(PadAction::Pause)) hud->OpenGamePause();
    if (pressed(PadAction::SlotLeft)) hud->StepSlot(-1);
    if (pressed(PadAction::SlotRight)) hud->StepSlot(1);
}

Vec2 PadControl::NavigationDirection(const engine::Input& in) {
    using engine::PadAxis;
    using engine::PadButton;
    // Turns an analogue tilt into -1, 0 or 1, so a stick step has the same form as a d-pad step.
    auto axis = [&](PadAxis a) {
        float v = in.GetPadAxis(a);
        return v >= kNavigateTilt ? 1.0f : v <= -kNavigateTilt ? -1.0f : 0.0f;
    };
    Vec2 d{axis(PadAxis::LeftX), axis(PadAxis::LeftY)};
    // The d-pad is read after the stick and overrides it on any axis where it is pressed.
    if (in.GetPadButton(PadButton::DpadLeft)) d.x = -1;
    if (in.GetPadButton(PadButton::DpadRight)) d.x = 1;
    if (in.GetPadButton(PadButton::DpadUp)) d.y = 1;
    if (in.GetPadButton(PadButton::DpadDown)) d.y = -1;
    // One step when a direction is taken, then a steady repeat while it is held.
    float now = engine::Engine::Get().time.unscaledTime;
    Vec2 step;
    // Any change of direction steps at once and restarts the long delay, even from straight to
    // diagonal. Letting go also lands here, but gives no step.
    if (d != lastDirection_) {
        if (d.x != 0 || d.y != 0) step = d;
        repeatAt_ = now + kRepeatDelay;
    } else if ((d.x != 0 || d.y != 0) && now >= repeatAt_) {
        step = d;
        repeatAt_ = now + kRepeatInterval;
    }
    lastDirection_ = d;
    return step;
}

// Settles the focus first, then moves it, then acts on at most one button. `mine` must not be
// empty; PreUpdate ensures this, as the front window comes from a target in the list. That also
// means `current` is valid once the fallbacks below have run.
void PadControl::Menu(const engine::Input& in, UIManager& ui, const std::vector<Target>& mine) {
    std::string window = mine.front().window->ClassName();
    int current = -1;
    for (size_t i = 0; i < mine.size(); ++i)
        if (mine[i].control == focus_.Get()) current = static_cast<int>(i);
    if (current < 0 && focusWindow_ == window) {
        // The focused button went (scrolled away, hidden): the one nearest where it was.
        float best = -1;
        for (size_t i = 0; i < mine.size(); ++i) {
            float d = Vec2::Distance(mine[i].rect.Center(), focusRect_.Center());
            if (best < 0 || d < best) {
                best = d;
                current = static_cast<int>(i);
            }
        }
    }
    if (current < 0) {
        // A new window: start on its biggest button, the one a window makes the main choice; of equal
        // ones the nearest the screen centre.
        Vec2 centre = ScreenRect().Center();
        float bestArea = -1, bestDistance = 0;
        for (size_t i = 0; i < mine.size(); ++i) {
            // Rounding lets buttons of the same size tie despite tiny float differences, so the
            // distance to the centre can decide.
            float area = std::round(mine[i].rect.w * mine[i].rect.h);
            float d = Vec2::Distance(mine[i].rect.Center(), centre);
            if (area > bestArea || (area == bestArea && d < bestDistance)) {
                bestArea = area;
                bestDistance = d;
                current = static_cast<int>(i);
            }
        }
    }
    Vec2 step = NavigationDirection(in);
    if (step.x != 0 || step.y != 0) {
        const Target& from = mine[static_cast<size_t>(current)];
        int next = Neighbour(mine, from.rect.Center(), step);
        // Up or down out of a scrolling list: its own buttons beyond the window come first.
        auto* list = from.window->gameObject()->GetComponentInChildren<UIScrollArea>();
        // True when the step finds nothing or would jump out of the list. A neighbour still
        // visible inside the list is taken without scrolling.
        bool leaves = list && (next < 0 || !mine[static_cast<size_t>(next)].control->gameObject()->IsChildOf(list->gameObject()));
        // A successful scroll has already set the focus and its rectangle, so the rest of the
        // frame is skipped.
        if (step.y != 0 && leaves && ScrollToward(from, step)) return;
        if (next >= 0) current = next;
    }
    const Target& t = mine[static_cast<size_t>(current)];
    focus_ = t.control;
    focusWindow_ = window;
    focusRect_ = t.rect;

    const PadBindings& b = PadBindings::Current();
    auto* events = engine::UiModule::Get() ? &engine::UiModule::Get()->events() : nullptr;
    if (!events) return;
    if (b.Pressed(in, PadAction::Confirm)) {
        // The tap goes to the button's centre, the point Targets found to be uncovered.
        events->SimulateTap(t.rect.Center());
        return;
    }
    // The pause and the bag close on the button that opened them, as Esc and E do on the keyboard.
    UIBase* pause = ui.GetWindows<UI_GamePause>();
    if (b.Pressed(in, PadAction::Pause) && pause && pause->isOpening && t.window == pause) {
        ui.CloseWindows<UI_GamePause>();
        return;
    }
    UIBase* packer = ui.GetWindows<UI_Packer>();
    if (b.Pressed(in, PadAction::Bag) && packer && packer->isOpening && t.window == packer) {
        ui.CloseWindows<UI_Packer>();
        return;
    }
    if (b.Pressed(in, PadAction::Back)) {
        // The first matching control in walk order is tapped, so the window closes through its own
        // button. Only the pause window has a fallback when it has none.
        for (const Target& c : mine)
            if (IsCloseControl(c)) {
                events->SimulateTap(c.rect.Center());
                return;
            }
        if (pause && pause->isOpening && t.window == pause) ui.CloseWindows<UI_GamePause>();
    }
}

// Moves the focus to a list button that is scrolled out of view and scrolls it in. Returns false,
// changing nothing, when the focus is outside the list or no such button lies that way; Menu then
// makes its ordinary move.
bool PadControl::ScrollToward(const Target& from, Vec2 step) {
    auto* list = from.window->gameObject()->GetComponentInChildren<UIScrollArea>();
    auto* view = list ? list->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!view || !from.control->gameObject()->IsChildOf(list->gameObject())) return false;
    // The list's buttons scrolled out of its window, where they would be drawn.
    std::vector<Target> hidden;
    // Targets cannot supply these buttons, because it drops those that are covered or off the
    // screen, so the list is walked directly.
    Rect shown = view->GetScreenRect();
    list->gameObject()->Walk([&](const engine::GameObject& o) {
        auto* s = o.GetComponent<engine::Selectable>();
        auto* rt = o.GetComponent<engine::RectTransform>();
        if (!s || !rt || !o.activeInHierarchy() || !s->enabled() || !s->interactable()) return;
        Rect r = rt->GetScreenRect();
        if (!shown.Contains(r.Center())) hidden.push_back({s, from.window, r});
    });
    int next = Neighbour(hidden, from.rect.Center(), step);
    if (next < 0) return false; // nothing beyond: the focus stays
    const Target& t = hidden[static_cast<size_t>(next)];
    // Scroll just far enough to show it whole; content offsets are canvas units.
    float pixelsPerUnit = view->size().y > 0 ? shown.h / view->size().y : 1;
    // Going down lines up the bottom edges, going up the top edges. With the view's bottom at 100
    // and the button's at 40, the content must rise by 60.
    float pixels = step.y < 0 ? shown.y - t.rect.y : (shown.y + shown.h) - (t.rect.y + t.rect.h);
    list->ScrollTo(list->ScrollOffset() + pixels / pixelsPerUnit);
    focus_ = t.control;
    focusRect_ = t.rect;
    // Moves the stored rectangle to where the scroll should bring the button, so Draw frames it
    // there before the next frame measures it again.
    focusRect_.y += pixels;
    return true;
}

// Plays confirm and attack as two separate touches, with ids kGuideFinger and kGuideFinger + 1, so
// both can be down at once. A finger goes down only on a visible cut-out whose centre is on the
// screen.
void PadControl::Guide(const engine::Input& in, UIBase& window) {
    auto& overlay = static_cast<UI_GuideMenu&>(window);
    // Gives the screen rectangle of a cut-out and tells whether it can be touched; a missing or
    // hidden mask answers false.
    auto hole = [](engine::Image* mask, Rect& out) {
        auto* rt = mask ? mask->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (!rt || !mask->gameObject()->activeInHierarchy()) return false;
        out = rt->GetScreenRect();
        return ScreenRect().Contains(out.Center());
    };
    Rect main, minor;
    guideHoleShown_ = hole(overlay.unMask, main);
    guideHole_ = main;
    engine::Input& feed = engine::Engine::Get().input;
    const PadBindings& b = PadBindings::Current();
    // Confirm is a finger on the main cut-out for as long as it is held: a tap, or the joystick held.
    // Let go and pressed again within one frame, the finger is lifted now and put down on the next.
    bool pressed = b.Pressed(in, PadAction::Confirm), held = b.Held(in, PadAction::Confirm);
    // Testing `held` as well as the release catches a press that began and ended within one frame:
    // the finger goes down on that frame and is lifted on the next.
    if (guideFingerDown_ && (b.Released(in, PadAction::Confirm) || !held)) {
        LiftGuideFinger();
        // Must follow LiftGuideFinger, which clears this flag.
        guideDownAgain_ = pressed && held;
    } else if ((pressed || guideDownAgain_) && guideHoleShown_ && !guideFingerDown_) {
        guideDownAgain_ = false;
        // The position is kept so that the touch ends where it began, even if the cut-out moves
        // meanwhile.
        guideFingerAt_ = main.Center();
        feed.FeedTouch(kGuideFinger, engine::TouchPhase::Began, guideFingerAt_);
        guideFingerDown_ = true; // lifted on a later frame, when confirm is no longer held
    }
    // The second cut-out (the jump button while the player learns to jump) takes the attack button:
    // a finger down there now, lifted on the next frame.
    if (minorFingerDown_) {
        feed.FeedTouch(kGuideFinger + 1, engine::TouchPhase::Ended, minorFingerAt_);
        minorFingerDown_ = false;
    } else if (b.Pressed(in, PadAction::Attack) && hole(overlay.minorMask, minor)) {
        minorFingerAt_ = minor.Center();
        feed.FeedTouch(kGuideFinger + 1, engine::TouchPhase::Began, minorFingerAt_);
        minorFingerDown_ = true;
    }
}

// Ends whichever guide touches are still down and forgets a pending second press. Does nothing
// when none are, so PreUpdate can call it on every frame outside the guide.
void PadControl::LiftGuideFinger() {
    guideDownAgain_ = false;
    if (minorFingerDown_) {
        minorFingerDown_ = false;
        engine::Engine::Get().input.FeedTouch(kGuideFinger + 1, engine::TouchPhase::Ended, minorFingerAt_);
    }
    if (!guideFingerDown_) return;
    guideFingerDown_ = false;
    engine::Engine::Get().input.FeedTouch(kGuideFinger, engine::TouchPhase::Ended, guideFingerAt_);
}

void PadControl::Draw(engine::Renderer& r) const {
    float thick = FrameThickness();
    switch (PadRouting::Current()) {
    case PadRoute::Menu:
        // The focused control may have gone since PreUpdate; then no frame is drawn.
        if (focus_.Get()) Frame(r, focusRect_, thick);
        break;
    case PadRoute::Guide:
        if (guideHoleShown_) Frame(r, guideHole_, thick);
        break;
    case PadRoute::Play: {
        Player* player = ThePlayer();
        engine::Camera* cam = engine::Camera::main();
        if (!player || !cam || !player->padInput().cursorShown()) break;
        Vec2 cell = player->padInput().cursorCell();
        // A cell is centred on its coordinates: cell (3, 2) spans 2.5 to 3.5 across and 1.5 to 2.5
        // up.
        Vec2 a = cam->WorldToScreen(cell - Vec2{0.5f, 0.5f});
        Vec2 b = cam->WorldToScreen(cell + Vec2{0.5f, 0.5f});
        // Minimum and absolute difference give a proper rectangle whichever way the camera maps
        // the two corners.
        Frame(r, {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}, thick * 0.75f);
        break;
    }
    case PadRoute::None:
        break;
    }
}
