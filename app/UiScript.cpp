// Script commands that work the interface the way a finger does, and the snapshot of what the HUD
// shows.
//
//   press WINDOW/CONTROL   a finger down at the centre of a control of an open window, up on the next
//                          frame, through the interface's real event system (so jump and attack act
//                          on the press, buttons on the release)
//   press NAME             the same for the frontmost visible control of that name in any window
//   drag WINDOW/FROM WINDOW/TO
//                          a finger down on FROM, moved onto TO on the next frame, lifted there on
//                          the frame after (the backpack's drag and drop)
// A control pressed or dragged that a finger at its centre would not hit (covered, or not where it is
// drawn) fails the command and so the run.
// Commands that follow these in the script run in the same frame; add "wait frames 1" after a
// press, "wait frames 3" after a drag, when the next command must see their result.
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Snapshot.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRef.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"
#include "ui/UI_CompositeItem.h"
#include "ui/UI_GameProcessing.h"
#include "ui/UI_ItemListItem.h"
#include "ui/UI_ItemTooltip.h"
#include "ui/UI_Packer.h"

namespace {

// Finger phases queued for the coming frames: each frame's entries are fed at the end of the frame
// before, so they are the input of that frame.
class ScriptedFingers : public engine::EngineModule {
  public:
    struct Feed {
        int finger;
        engine::TouchPhase phase;
        engine::Vec2 at;
    };
    static ScriptedFingers& Of(engine::Engine& e) {
        if (auto* m = e.GetModule<ScriptedFingers>()) return *m;
        return *e.AddModule(std::make_unique<ScriptedFingers>());
    }
    // Finger id for a new scripted touch: one no touch of this or the coming frames uses.
    int FreeFinger(const engine::Input& input) const {
        for (int id = 0;; ++id) {
            bool used = false;
            for (const engine::Touch& t : input.touches())
                used = used || t.fingerId == id;
            for (const auto& frame : frames_)
                for (const Feed& f : frame)
                    used = used || f.finger == id;
            if (!used) return id;
        }
    }
    void Queue(size_t framesAhead, Feed f) {
        if (frames_.size() < framesAhead) frames_.resize(framesAhead);
        frames_[framesAhead - 1].push_back(f);
    }
    void EndOfFrame() override {
        if (frames_.empty()) return;
        engine::Input& input = engine::Engine::Get().input;
        for (const Feed& f : frames_.front())
            input.FeedTouch(f.finger, f.phase, f.at);
        frames_.pop_front();
    }

  private:
    std::deque<std::vector<Feed>> frames_;
};

engine::Rect ScreenRect() {
    return {0, 0, static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)};
}

UIManager* Windows() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l->GetManager<UIManager>() : nullptr;
}

// The screen centre of a control named "WINDOW/CONTROL" or "NAME"; false (logged) when it is not on screen.
bool ControlCentre(const std::string& path, engine::Vec2& at, engine::GameObject** found = nullptr) {
    engine::GameObject* target = nullptr;
    auto slash = path.find('/');
    if (slash != std::string::npos) {
        std::string window = path.substr(0, slash), control = path.substr(slash + 1);
        UIManager* m = Windows();
        UIBase* w = m ? m->GetWindows(window) : nullptr;
        if (!w || !w->isOpening) {
            engine::Log::Error("{}: the window {} is not open", path, window);
            return false;
        }
        // Each part of the path is a child path or a name anywhere below the part before it.
        target = w->gameObject();
        for (size_t start = 0; target && start <= control.size();) {
            size_t end = control.find('/', start);
            if (end == std::string::npos) end = control.size();
            target = engine::FindUiRef(target, control.substr(start, end - start));
            start = end + 1;
        }
    } else if (auto* ui = engine::UiModule::Get()) {
        ui->Walk([&](engine::GameObject& o, const engine::UiFrame& f) {
            if (o.name() == path && ScreenRect().Contains(f.ScreenBounds().Center())) target = &o;
        });
    }
    auto* rt = target ? target->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !target->activeInHierarchy()) {
        engine::Log::Error("{}: no visible control of that name", path);
        return false;
    }
    at = rt->GetScreenRect().Center();
    if (!ScreenRect().Contains(at)) {
        engine::Log::Error("{}: the control is off the screen", path);
        return false;
    }
    if (found) *found = target;
    return true;
}

// The centre of a control that a finger there would hit: the control itself or something inside it
// is the topmost element under that point. Anything else fails the command, as a finger would miss.
bool HitCentre(const char* command, const std::string& path, engine::Vec2& at) {
    engine::GameObject* target = nullptr;
    if (!ControlCentre(path, at, &target)) return false;
    auto* ui = engine::UiModule::Get();
    engine::GameObject* hit = ui ? ui->events().RaycastTopmost(at) : nullptr;
    if (hit == target || (hit && hit->IsChildOf(target))) return true;
    engine::Log::Error("{} {}: a finger at its centre ({:.0f}, {:.0f}) would hit {}", command, path, at.x, at.y,
                       hit ? "'" + hit->name() + "'" : std::string("nothing"));
    return false;
}

} // namespace

// A finger down at a screen point now, held until the caller lifts it; answers its id.
int ScriptFingerDown(engine::Vec2 at) {
    engine::Engine& e = engine::Engine::Get();
    int id = ScriptedFingers::Of(e).FreeFinger(e.input);
    e.input.FeedTouch(id, engine::TouchPhase::Began, at);
    return id;
}

// A finger down at a screen point now and lifted there on the next frame.
bool ScriptFingerTap(engine::Vec2 at) {
    if (!engine::Engine::Exists()) return false;
    engine::Engine& e = engine::Engine::Get();
    ScriptedFingers& fingers = ScriptedFingers::Of(e);
    int id = fingers.FreeFinger(e.input);
    e.input.FeedTouch(id, engine::TouchPhase::Began, at);
    fingers.Queue(1, {id, engine::TouchPhase::Ended, at});
    return true;
}

namespace {

bool Press(const std::vector<std::string>& args) {
    if (args.size() != 1 || !engine::Engine::Exists()) return false;
    engine::Vec2 at;
    if (!HitCentre("press", args[0], at)) return false;
    return ScriptFingerTap(at);
}

bool Drag(const std::vector<std::string>& args) {
    if (args.size() != 2 || !engine::Engine::Exists()) return false;
    engine::Vec2 from, to;
    // The drop lands on whatever is under TO (the backpack's copy of the hotbar covers the HUD's).
    if (!HitCentre("drag", args[0], from) || !ControlCentre(args[1], to)) return false;
    engine::Engine& e = engine::Engine::Get();
    ScriptedFingers& fingers = ScriptedFingers::Of(e);
    int id = fingers.FreeFinger(e.input);
    e.input.FeedTouch(id, engine::TouchPhase::Began, from);
    fingers.Queue(1, {id, engine::TouchPhase::Moved, to});
    fingers.Queue(2, {id, engine::TouchPhase::Ended, to});
    return true;
}

bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}
template <class T> bool Shown(const T* c) {
    return c && Shown(c->gameObject());
}

nlohmann::json SlotsJson(const std::vector<UI_ItemListItem*>& slots) {
    nlohmann::json out = nlohmann::json::array();
    for (const UI_ItemListItem* s : slots)
        out.push_back({{"slot", s->id},
                       {"id", s->itemData.id},
                       {"count", s->itemData.count},
                       {"countText", s->countText ? s->countText->text() : ""},
                       {"selected", Shown(s->frame)}});
    return out;
}

nlohmann::json HudSection() {
    UIManager* m = Windows();
    nlohmann::json j{{"openWindows", m ? nlohmann::json(m->OpenWindowNames()) : nlohmann::json::array()}};
    auto* hud = m ? m->GetWindows<UI_GameProcessing>() : nullptr;
    if (!hud) {
        j["hud"] = nullptr;
        return j;
    }
    auto text = [](const engine::Text* t) {
        return t && Shown(t) ? nlohmann::json(t->text()) : nlohmann::json(nullptr);
    };
    j["hud"] = {{"open", hud->isOpening},
                {"hotbar", SlotsJson(hud->items)},
                {"joystickHeld", hud->isTouchDown},
                {"buttons",
                 {{"eat", Shown(hud->edibleItemButton)},
                  {"sleep", Shown(hud->sleepButton)},
                  {"ignite", Shown(hud->igniteTNTButton)},
                  {"treasure", Shown(hud->levelTreasureButton)},
                  {"sandBoxTips", Shown(hud->sandBoxTipsButton)},
                  {"signBox", Shown(hud->playerInputObject)}}},
                {"levelText", text(hud->levelText)},
                {"worldTime", text(hud->worldTimeText)},
                {"gold", text(hud->goldText)},
                {"randomBlocks", text(hud->randomBlockCountText)},
                {"tips", text(hud->tipsText)},
                {"treasureTime", hud->levelTreasureCloseTime},
                {"health", hud->playerHPImage ? hud->playerHPImage->fillAmount : 0.0f},
                {"hungerPulse", hud->healthCues.Pulsing()},
                {"lowHealthWarning", hud->healthCues.Warning()},
                {"eatPointer", hud->healthCues.PointingAt() == HUDHealthCues::Pointer::EatButton  ? "eat"
                               : hud->healthCues.PointingAt() == HUDHealthCues::Pointer::EatKey   ? "key"
                               : hud->healthCues.PointingAt() == HUDHealthCues::Pointer::FoodSlot ? "slot"
                                                                                                   : "none"}};
    if (engine::GameObject* tip = m->mainCanvas ? m->mainCanvas->gameObject()->FindDeep("ItemTooltip") : nullptr)
        if (auto* t = tip->GetComponent<UI_ItemTooltip>()) {
            j["tooltipItem"] = t->ShownItem();
            j["tooltipName"] = t->ShownName();
        }
    if (auto* packer = m->GetWindows<UI_Packer>()) {
        nlohmann::json recipes = nlohmann::json::array();
        for (const UI_CompositeItem* row : packer->compositeItems)
            if (Shown(row))
                recipes.push_back({{"id", row->compositeConfig.ID},
                                   {"craftable", row->clickButton && row->clickButton->interactable()},
                                   {"countText", row->resultCountText ? row->resultCountText->text() : ""}});
        j["packer"] = {
            {"open", packer->isOpening}, {"dragging", packer->isTouchItemDown}, {"recipes", recipes}};
    }
    return j;
}

} // namespace

// Called once the engine exists, before the start scene is built. The interface module is installed
// first so that its own plain "press" is replaced by this one, not the other way round.
void RegisterUiScript() {
    engine::UiModule::Ensure();
    engine::InputScript::RegisterGlobalCommand("press", Press);
    engine::InputScript::RegisterGlobalCommand("drag", Drag);
    engine::Snapshot::AddSection("hud", HudSection);
}
