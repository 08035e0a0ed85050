/*
 * Keeps the sky behind the game: a day clock, two scenery layers that move up and down with it,
 * the sun and moon, the ambient light, the music mood and a dragon fly-by. Init derives the
 * durations and start positions, and OnStart subscribes to the game state and the frame and
 * physics steps. Entering Processing sets worldTime and starts the layer tweens; from then on the
 * tweens move the layers by themselves, while OnUpdate advances the clock in sandbox mode. The
 * whole object follows the camera on fixed steps. Returning to NotStarted kills the layer tweens
 * and restores white light.
 */
#include "world/BackGroupManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GameSounds.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldRenderPass.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"
#include "world/MapService.h"

BW_REGISTER_COMPONENT(BackGroupManager);

namespace {
// Unknown names return def, and Deserialize passes the current value as def, so a misspelt ease
// keeps the one already set.
engine::Ease EaseFromName(const std::string& n, engine::Ease def) {
    static const std::pair<const char*, engine::Ease> names[] = {
        {"Linear", engine::Ease::Linear},       {"InQuad", engine::Ease::InQuad},   {"OutQuad", engine::Ease::OutQuad},
        {"InOutQuad", engine::Ease::InOutQuad}, {"InSine", engine::Ease::InSine},   {"OutSine", engine::Ease::OutSine},
        {"InOutSine", engine::Ease::InOutSine}, {"InCubic", engine::Ease::InCubic}, {"OutCubic", engine::Ease::OutCubic}};
    for (auto& [name, e] : names)
        if (n == name) return e;
    return def;
}
// Daylight over the world by the hour: full by day, a cool dim by night, fading over two hours at dawn
// and dusk.
engine::Color LightAt(float hour) {
    // Hour 18 gives t = (18 - 17) / 2 = 0.5 and a colour of 0.75, 0.78, 0.89; hour 6 gives the
    // same. The fades meet the fixed parts without a jump, with t = 0 at 7 and 17 and t = 1 at 5
    // and 19.
    const engine::Color day = engine::Color::White();
    const engine::Color night{0.5f, 0.56f, 0.78f, 1};
    float t;  // 0 day .. 1 night
    if (hour >= 7 && hour <= 17) t = 0;
    else if (hour > 17 && hour < 19) t = (hour - 17) / 2;
    else if (hour > 5 && hour < 7) t = (7 - hour) / 2;
    else t = 1;
    return engine::Color::Lerp(day, night, t);
}

engine::SpriteRenderer* DrawerOf(engine::GameObject* o) {
    if (!o) return nullptr;
    if (auto* s = o->GetComponent<engine::SpriteRenderer>()) return s;
    // The true includes inactive children, so a drawer that is switched off in the scene is still
    // found.
    return o->GetComponentInChildren<engine::SpriteRenderer>(true);
}
}  // namespace

void BackGroupManager::Deserialize(const nlohmann::json& j) {
    ManagerBase::Deserialize(j);
    engine::ReadField(j, "oneDayTotalTime", oneDayTotalTime);
    engine::ReadField(j, "backGroupDown", backGroupDown);
    engine::ReadField(j, "followSmooth", followSmooth);
    std::string ease;
    if (engine::ReadField(j, "planetMoveEase", ease)) planetMoveEase = EaseFromName(ease, planetMoveEase);
    ease.clear();
    if (engine::ReadField(j, "dayMoveEase", ease)) dayMoveEase = EaseFromName(ease, dayMoveEase);
}

void BackGroupManager::Init() {
    engine::GameObject* self = gameObject();
    backGroupRoot = self->Find("backGroupRoot");
    planetRoot = self->Find("planetRoot");
    cloudRoot = self->Find("cloudRoot");
    if (!backGroupRoot || !planetRoot) engine::Log::Error("BackGroupManager: the scenery layers are missing");
    if (planetRoot) {
        sun = DrawerOf(planetRoot->GetChild(0));
        moon = DrawerOf(planetRoot->GetChild(1));
    }
    // The x places are recorded once, before any fitting, so FitPlanetsToView scales from the
    // design values each time and its scaling cannot build up.
    planetDesignX_.clear();
    for (size_t i = 0; planetRoot && i < 2; ++i)
        if (engine::GameObject* o = planetRoot->GetChild(i)) planetDesignX_.push_back(o->localPosition().x);
    // A quarter of a day is one rise or one fall of the planet layer, and half a day is one trip
    // of the background. The values come from Deserialize, so it has to run before Init.
    planetMoveDuraction = 0.25f * oneDayTotalTime;
    backGroupMoveDuraction = 0.5f * oneDayTotalTime;
    planetDown = 0.25f * backGroupDown;
    if (planetRoot) {
        engine::Vec3 p = planetRoot->position();
        // The layer's upper end mirrors its lower one: with backGroupDown at -20, planetDown is -5
        // and the layer starts at world height 5. The local position is read afterwards because
        // the tweens work in local space.
        planetRoot->SetPosition({p.x, -planetDown, p.z});
        planetStartPosition = planetRoot->localPosition();
    }
    if (backGroupRoot) backGroupStartPosition = backGroupRoot->localPosition();
    dragon = self->Find("dragon");
    if (dragon) dragon->SetActive(false);
    ShowPlanets(false, false);
}

void BackGroupManager::OnStart() {
    mainCamera = engine::Camera::main();
    auto* l = GameLanuncher::Ins();
    gameService = l->GetService<GameService>();
    mapService = l->GetService<MapService>();
    subs_.Clear();
    // The main menu is open at start-up: its music plays under it.
    GameSounds::SetMood(GameSounds::Mood::Menu);
    if (gameService)
        gameService->SubOnGameStateChange([this](const eGameState& s) { OnGameStateChange(s); }).AddTo(subs_);
    auto& sch = engine::Engine::Get().scheduler;
    // The clock runs only while the game is processing, whereas the camera follow below runs in
    // every state but NotStarted, so the sky stays behind the view after a game has finished.
    sch.EveryFrame([this] {
           if (gameService && gameService->IsProcessing()) OnUpdate();
       }).AddTo(subs_);
    sch.EveryFixedStep([this] {
           if (gameService && !gameService->IsNotStarted()) OnFixedUpdate();
       }).AddTo(subs_);
}

void BackGroupManager::OnDestroy() {
    // The ambient light belongs to the render pass, not to this object, and would keep its night
    // tint after the manager is gone. The subscriptions and tweens are ended because their
    // callbacks hold this.
    engine::WorldRenderPass::SetAmbient(engine::Color::White());
    subs_.Dispose();
    for (auto* t : {&backGroupLoop_, &planetLoop_, &backGroupFix_, &planetFix_, &dragonMove_}) t->Kill();
}

void BackGroupManager::OnGameStateChange(eGameState s) {
    // What plays under the game follows the sky: the menu's tune, the day or the night, and quiet
    // under a result (its own jingle plays there).
    if (s == eGameState::NotStarted) {
        GameSounds::SetMood(GameSounds::Mood::Menu);
        ReSetBackGroup();
        return;
    }
    if (s == eGameState::Finished) GameSounds::SetMood(GameSounds::Mood::Quiet);
    if (s != eGameState::Processing || !gameService) return;
    // Outside the sandbox a random hour only picks how the scenery stands. SetTime hides the sun
    // and the moon, and they stay hidden because OnUpdate returns early in this mode.
    if (!gameService->isSandBox) {
        GameSounds::SetMood(GameSounds::Mood::Day);
        SetTime(static_cast<float>(engine::Random::Range(0, 24)));
        engine::WorldRenderPass::SetAmbient(engine::Color::White());  // levels are always lit
        return;
    }
    int day = 1;
    float time = 0;
    if (mapService && mapService->GetSavedClock(day, time)) {
        // A saved clock beyond the day is not one the game wrote; the time of day it gives is kept.
        if (!std::isfinite(time) || time < 0 || (oneDayTotalTime > 0 && time >= oneDayTotalTime)) {
            // With a day of 600 seconds a saved 1500 becomes 300 and -50 becomes 50; a value that
            // is not finite becomes 0.
            float within = std::isfinite(time) && oneDayTotalTime > 0 ? std::fmod(std::fabs(time), oneDayTotalTime) : 0;
            engine::Log::Error("BackGroupManager: the saved clock {} is not within a day of {} s; {} is used", time,
                               oneDayTotalTime, within);
            time = within;
        }
        // The clock has to be set before the two calls below, which work out the layer positions
        // from it.
        worldDay = std::max(day, 1);
        worldTime = time;
        FixPlanetMove();
        FixDayMove();
    } else {
        // Without a saved clock the sandbox starts at noon of day 1. Noon is the top of both
        // movements, so the plain loops can start from the layers' start positions.
        worldDay = 1;
        worldTime = 0.5f * oneDayTotalTime;
        StartPlanetMove();
        StartDayMove();
    }
}

void BackGroupManager::ShowPlanets(bool sunShown, bool moonShown) {
    if (sun) sun->gameObject()->SetActive(sunShown);
    if (moon) moon->gameObject()->SetActive(moonShown);
}

engine::Color BackGroupManager::Daylight(float hour) { return LightAt(hour); }

void BackGroupManager::SetLocalY(engine::GameObject* o, float y) {
    if (!o) return;
    engine::Vec3 p = o->localPosition();
    o->SetLocalPosition({p.x, y, p.z});
}

// Moves the object's height back and forth between from and to without end, each way taking the
// given seconds. Only y is written, and the rest of the position is read afresh on each step. The
// tween is tied to the object's life and reaches it through a Ref, which SetLocalY checks for
// null.
engine::TweenHandle BackGroupManager::Shuttle(engine::GameObject* o, float from, float to, float seconds, engine::Ease ease) {
    if (!o) return {};
    engine::Ref<engine::GameObject> ref(o);
    return engine::Engine::Get()
        .tweens.Float(from, to, seconds, [this, ref](float y) { SetLocalY(ref.Get(), y); })
        .SetEase(ease)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .LinkTo(o->Life());
}

void BackGroupManager::StartPlanetMove() {
    if (!planetRoot) return;
    planetRoot->SetLocalPosition(planetStartPosition);
    planetLoop_.Kill();
    planetLoop_ = Shuttle(planetRoot, planetStartPosition.y, planetDown, planetMoveDuraction, planetMoveEase);
}

void BackGroupManager::StartDayMove() {
    if (!backGroupRoot) return;
    backGroupRoot->SetLocalPosition(backGroupStartPosition);
    backGroupLoop_.Kill();
    backGroupLoop_ = Shuttle(backGroupRoot, backGroupStartPosition.y, backGroupDown, backGroupMoveDuraction, dayMoveEase);
}

// The layer makes two round trips a day: it rises from 6 to 12 and sinks until 18 with the sun,
// then does the same with the moon from 18 to 6.
bool BackGroupManager::IsPlanetDown() const {
    float h = Hour();
    return (h > 12 && h < 18) || h < 6;
}

// Puts the planet layer where worldTime says and finishes the current rise or fall before the
// endless loop takes over. With a day of 240 s, one movement lasts 60 s; at hour 15 worldTime is
// 150 and f is 30 / 60 = 0.5. With planetDown at -5 and top at 5, x is 5 and y is 0, and the layer
// sinks to -5 in the remaining 30 s. A duration of zero is turned away first, as it would divide
// by zero.
void BackGroupManager::FixPlanetMove() {
    if (!planetRoot || planetMoveDuraction <= 0) return;
    bool down = IsPlanetDown();
    float f = std::fmod(worldTime, planetMoveDuraction) / planetMoveDuraction;
    float x = f * 2 * std::fabs(planetDown);
    float top = planetStartPosition.y;
    float y = down ? top - x : planetDown + x;
    planetRoot->SetLocalPosition({planetStartPosition.x, y, planetStartPosition.z});
    planetFix_.Kill();
    float target = down ? planetDown : top;
    engine::Ref<engine::GameObject> ref(planetRoot);
    planetFix_ = engine::Engine::Get()
                     .tweens.Float(y, target, planetMoveDuraction * (1 - f), [this, ref](float v) { SetLocalY(ref.Get(), v); })
                     .SetEase(planetMoveEase)
                     .LinkTo(planetRoot->Life())
                     .OnComplete([this, down, top] {
                         // The loop begins at the end just reached and heads the other way, so
                         // there is no jump.
                         planetLoop_.Kill();
                         float from = down ? planetDown : top, to = down ? top : planetDown;
                         planetLoop_ = Shuttle(planetRoot, from, to, planetMoveDuraction, planetMoveEase);
                     });
}

// Does for the background what FixPlanetMove does for the planets, with half a day per trip. Here
// r is the part of the way still to go: at hour 15, f is 3 / 12 = 0.25, so with backGroupDown at
// -20 r is 15. If IsSkyDown() holds, y is -20 + 15 = -5 and the last 15 units take three quarters
// of the duration.
void BackGroupManager::FixDayMove() {
    if (!backGroupRoot || backGroupMoveDuraction <= 0) return;
    bool down = IsSkyDown();
    float f = std::fmod(worldTime, backGroupMoveDuraction) / backGroupMoveDuraction;
    float r = std::fabs(backGroupDown) * (1 - f);
    float top = backGroupStartPosition.y;
    float y = down ? backGroupDown + r : top - r;
    backGroupRoot->SetLocalPosition({backGroupStartPosition.x, y, backGroupStartPosition.z});
    backGroupFix_.Kill();
    float target = down ? backGroupDown : top;
    engine::Ref<engine::GameObject> ref(backGroupRoot);
    backGroupFix_ = engine::Engine::Get()
                        .tweens.Float(y, target, backGroupMoveDuraction * (1 - f), [this, ref](float v) { SetLocalY(ref.Get(), v); })
                        .SetEase(dayMoveEase)
                        .LinkTo(backGroupRoot->Life())
                        .OnComplete([this, down, top] {
                            backGroupLoop_.Kill();
                            float from = down ? backGroupDown : top, to = down ? top : backGroupDown;
                            backGroupLoop_ = Shuttle(backGroupRoot, from, to, backGroupMoveDuraction, dayMoveEase);
                        });
}

// Takes an hour of the day: 18 gives three quarters of oneDayTotalTime. The reset comes first
// because it kills the running tweens and moves both layers to zero, which would undo the
// placement made by the two calls at the end. Each call also counts as a new day.
void BackGroupManager::SetTime(float value) {
    ReSetBackGroup();
    worldDay += 1;
    worldTime = oneDayTotalTime / 24.0f * value;
    FixDayMove();
    FixPlanetMove();
}

void BackGroupManager::ReSetBackGroup() {
    // The tweens are killed before the layers are moved, since a live one would write its own
    // height again on its next step.
    for (auto* t : {&backGroupLoop_, &planetLoop_, &backGroupFix_, &planetFix_}) t->Kill();
    if (backGroupRoot) backGroupRoot->SetLocalPosition({0, 0, 0});
    if (planetRoot) planetRoot->SetLocalPosition({0, 0, 0});
    ShowPlanets(false, false);
    engine::WorldRenderPass::SetAmbient(engine::Color::White());
}

void BackGroupManager::OnUpdate() {
    if (!gameService || !gameService->isSandBox) return;  // in level mode the clock stands still
    worldTime += engine::Engine::Get().time.deltaTime;
    // One subtraction per passed day; a frame never spans more than one, and the saved clock is
    // brought within a day when it is applied, so this cannot spin on a float that stops changing.
    if (oneDayTotalTime > 0 && worldTime >= oneDayTotalTime) {
        // The remainder carries into the new day: with a day of 600 s, 600.02 becomes 0.02. The
        // day counter stops at its largest value instead of overflowing.
        worldTime = std::fmod(worldTime, oneDayTotalTime);
        if (worldDay < std::numeric_limits<int32_t>::max()) worldDay += 1;
    }
    hourclock_24 = Hour();
    // Exactly one of the two is shown: the moon takes over at 18 and the sun after 6, both at the
    // middle of the light's fade. The music mood changes at the same moment.
    bool sunShown = hourclock_24 > 6 && hourclock_24 < 18;
    ShowPlanets(sunShown, !sunShown);
    GameSounds::SetMood(sunShown ? GameSounds::Mood::Day : GameSounds::Mood::Night);
    engine::WorldRenderPass::SetAmbient(LightAt(hourclock_24));
}

void BackGroupManager::OnFixedUpdate() {
    // The camera may not have existed in OnStart, so it is looked up again until there is one.
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!mainCamera) return;
    engine::Vec3 cam = mainCamera->gameObject()->position();
    engine::Vec3 self = gameObject()->position();
    // The object keeps its own z, so following the camera never changes its depth.
    engine::Vec3 target{cam.x, cam.y, self.z};
    // A gap of more than 5 units, as after a teleport, is closed at once instead of letting the
    // sky glide across the view. The planets are then fitted on a later step.
    if (engine::Vec3::Distance(self, target) > 5) {
        gameObject()->SetPosition(target);
        return;
    }
    // The share of the gap closed per step is capped at 1 so that a large followSmooth cannot
    // overshoot. With followSmooth at 5 and a step of 0.02 s it would be 0.1.
    float k = std::min(1.0f, followSmooth * engine::Time::kFixedDeltaTime);
    gameObject()->SetPosition(engine::Vec3::Lerp(self, target, k));
    FitPlanetsToView();
}

float BackGroupManager::DragonReach() const {
    // Its figure is six units long, its wing tips clear: from 2.5 units past the edge it is out of sight.
    float hw = mainCamera ? mainCamera->HalfWidth() : 0;
    // A half width of 10 needs 12.5 units; kDragonReach is the least, and also what applies while
    // there is no camera.
    return std::max(kDragonReach, hw + 2.5f);
}

void BackGroupManager::FitPlanetsToView() {
    // The sun and the moon are placed for a view of 16:9; a narrower view pulls them in towards the
    // middle, so they still cross it (a wider one leaves them where they are).
    if (!mainCamera || !planetRoot) return;
    // With a half height of 4.5 the design half width is 8. A view with a half width of 6 gives k
    // = 0.75, so a planet designed at x = 4 moves to 3.
    float designHalfWidth = mainCamera->HalfHeight() * 16.0f / 9.0f;
    float k = designHalfWidth > 0 ? std::min(1.0f, mainCamera->HalfWidth() / designHalfWidth) : 1.0f;
    for (size_t i = 0; i < planetDesignX_.size(); ++i) {
        engine::GameObject* o = planetRoot->GetChild(i);
        if (!o) continue;
        engine::Vec3 p = o->localPosition();
        float x = planetDesignX_[i] * k;
        if (p.x != x) o->SetLocalPosition({x, p.y, p.z});
    }
}

void BackGroupManager::PlayDragonAnimation() {
    // Looked up on each call because CloseDragon clears the pointer.
    engine::GameObject* d = gameObject()->Find("dragon");
    if (!d) return;
    dragon = d;
    // A fly-by still under way is ended first, so two movements never pull on the dragon and this
    // one starts from the left.
    StopDragonAnimation();
    dragon->SetActive(true);
    dragonRunning_ = true;
    // From beyond the left edge of the view to beyond the right one, at the same speed in any window.
    float reach = DragonReach();
    engine::Vec3 p = dragon->localPosition();
    dragon->SetLocalPosition({-reach, p.y, p.z});
    // The time grows with the distance: twice the reach takes twice kDragonSeconds, which keeps
    // the speed the same.
    dragonMove_ = engine::Engine::Get()
                      .tweens.MoveLocal(dragon, {reach, p.y, p.z}, kDragonSeconds * reach / kDragonReach)
                      .SetEase(engine::Ease::Linear)
                      .OnComplete([this] { StopDragonAnimation(); });
}

void BackGroupManager::StopDragonAnimation() {
    // The fly-by counts as running until this ran, so the end of the movement also puts it away.
    if (!dragonRunning_) return;
    // The flag is cleared before the kill, so a completion callback set off by it would return at
    // once instead of running this a second time.
    dragonRunning_ = false;
    dragonMove_.Kill();
    if (dragon) {
        engine::Vec3 p = dragon->localPosition();
        dragon->SetLocalPosition({-DragonReach(), p.y, p.z});
        dragon->SetActive(false);
    }
}

void BackGroupManager::CloseDragon() {
    if (dragon) dragon->SetActive(false);
    dragonMove_.Kill(true);
    // The pointer is dropped last, so that StopDragonAnimation, should the kill run it as the
    // completion callback, still has the object to put back.
    dragon = nullptr;
}
