// The tutorial in scripted runs: its snapshot section and a tap on the cut-out it points at.
//
//   tapguide [minor]   a finger tap at the centre of the main (or the second) pointer's cut-out;
//                      fails when the overlay is not open or that pointer is put away
//   holdguide down|up  a finger put down at the centre of the main pointer's cut-out and held there
//                      (the joystick), or lifted again; down fails while a finger is held
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "data/UserData.h"
#include "data/UserDataService.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/Snapshot.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/util/Log.h"
#include "guide/GuideFinger.h"
#include "guide/GuideService.h"
#include "guide/UI_GuideMenu.h"
#include "ui/UIManager.h"

bool ScriptFingerTap(engine::Vec2 at);
int ScriptFingerDown(engine::Vec2 at);

namespace {

GuideService* Guide() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l->GetService<GuideService>() : nullptr;
}

UI_GuideMenu* OpenOverlay() {
    auto* l = GameLanuncher::Ins();
    auto* m = l && l->allProgramLoadDone ? l->GetManager<UIManager>() : nullptr;
    auto* menu = m ? m->GetWindows<UI_GuideMenu>() : nullptr;
    return menu && menu->isOpening ? menu : nullptr;
}

// The centre of a pointer's cut-out on the screen, or none when it is away or hidden.
bool HoleCentre(UI_GuideMenu& menu, bool minor, engine::Vec2& at) {
    engine::Image* mask = minor ? menu.minorMask : menu.unMask;
    auto* rt = mask ? mask->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt || !mask->gameObject()->activeInHierarchy()) return false;
    at = rt->GetScreenRect().Center();
    return at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(engine::Screen::width) &&
           at.y <= static_cast<float>(engine::Screen::height);
}

nlohmann::json PointerJson(UI_GuideMenu& menu, bool minor) {
    engine::Image* mask = minor ? menu.minorMask : menu.unMask;
    GuideFinger* finger = minor ? menu.minorFingerAnim : menu.fingerAnim;
    engine::Vec2 at;
    bool shown = HoleCentre(menu, minor, at);
    engine::Vec2 size = menu.MaskSize(minor);
    return {{"shown", shown},
            {"screen", shown ? nlohmann::json{{"x", at.x}, {"y", at.y}} : nlohmann::json(nullptr)},
            {"position", {{"x", menu.MaskPosition(minor).x}, {"y", menu.MaskPosition(minor).y}}},
            {"shape", mask && !mask->sprite.empty() ? "circle" : "rect"},
            {"size", {{"w", size.x}, {"h", size.y}}},
            {"taps", minor ? menu.minorMaskClickCount : menu.maskClickCount},
            {"waitsForTaps", menu.Expects(minor)},
            {"finger", finger && finger->IsPlaying() ? nlohmann::json(finger->clip()) : nlohmann::json(nullptr)}};
}

nlohmann::json GuideSection() {
    GuideService* g = Guide();
    if (!g || !g->userData) return nullptr;
    nlohmann::json j{{"storedStep", g->userData->guideStep},
                     {"complete", g->userData->guideComplete},
                     {"runningStep", g->guideSteping},
                     {"updating", g->IsUpdating()}};
    UI_GuideMenu* menu = OpenOverlay();
    j["overlayOpen"] = menu != nullptr;
    if (menu) {
        j["main"] = PointerJson(*menu, false);
        j["minor"] = PointerJson(*menu, true);
        j["tips"] = menu->tipsText ? nlohmann::json(menu->tipsText->text()) : nlohmann::json(nullptr);
    }
    return j;
}

bool TapGuide(const std::vector<std::string>& args) {
    if (args.size() > 1 || (args.size() == 1 && args[0] != "minor")) return false;
    bool minor = args.size() == 1;
    UI_GuideMenu* menu = OpenOverlay();
    engine::Vec2 at;
    if (!menu || !HoleCentre(*menu, minor, at)) {
        engine::Log::Error("tapguide: the tutorial shows no {} pointer", minor ? "second" : "main");
        return false;
    }
    return ScriptFingerTap(at);
}

struct HeldFinger {
    const engine::Engine* engine = nullptr;  // a finger of an earlier run is gone
    int id = -1;
    engine::Vec2 at;
};
HeldFinger& Held() {
    static HeldFinger held;
    return held;
}

bool HoldGuide(const std::vector<std::string>& args) {
    if (args.size() != 1 || (args[0] != "down" && args[0] != "up") || !engine::Engine::Exists()) return false;
    HeldFinger& held = Held();
    engine::Input& input = engine::Engine::Get().input;
    if (held.engine != &engine::Engine::Get()) held = {&engine::Engine::Get(), -1, {}};
    if (args[0] == "up") {
        if (held.id >= 0) input.FeedTouch(held.id, engine::TouchPhase::Ended, held.at);
        held.id = -1;
        return true;
    }
    // The joystick takes the first touch in its area, even one lifted in the same frame: lift first.
    if (held.id >= 0) {
        engine::Log::Error("holdguide down: a finger is held already; lift it first (holdguide up)");
        return false;
    }
    UI_GuideMenu* menu = OpenOverlay();
    engine::Vec2 at;
    if (!menu || !HoleCentre(*menu, false, at)) {
        engine::Log::Error("holdguide: the tutorial shows no pointer");
        return false;
    }
    held.id = ScriptFingerDown(at);
    held.at = at;
    return true;
}

}  // namespace

void RegisterGuideScript() {
    engine::Snapshot::AddSection("guide", GuideSection);
    engine::InputScript::RegisterGlobalCommand("tapguide", TapGuide);
    engine::InputScript::RegisterGlobalCommand("holdguide", HoldGuide);
}
