#pragma once
// The sky: the sandbox clock with its day count, sun by day and moon by night, the sky background and
// the planet layer that move with the time of day, the jump to the next morning after sleeping, the
// camera follow of the scenery, and the dragon fly-by.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/ManagerBase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "core/eGameState.h"
#include "engine/core/Math.h"
#include "engine/core/Stream.h"
#include "engine/core/Tween.h"

namespace engine {
class GameObject;
class SpriteRenderer;
class Camera;
}  // namespace engine
class GameService;
class MapService;

class BackGroupManager : public ManagerBase {
public:
    BW_CLASS_NAME(BackGroupManager)
    void Deserialize(const nlohmann::json& j) override;
    void Init() override;
    void OnStart() override;
    void OnDestroy() override;

    engine::GameObject* backGroupRoot = nullptr;
    engine::GameObject* planetRoot = nullptr;
    engine::GameObject* cloudRoot = nullptr;
    float oneDayTotalTime = 360;
    float backGroupDown = -25;
    engine::Ease planetMoveEase = engine::Ease::Linear;
    engine::Ease dayMoveEase = engine::Ease::Linear;
    float followSmooth = 50;
    int32_t worldDay = 1;
    float worldTime = 0;
    float hourclock_24 = 0;
    GameService* gameService = nullptr;
    MapService* mapService = nullptr;
    engine::SpriteRenderer* sun = nullptr;
    engine::SpriteRenderer* moon = nullptr;
    engine::Ref<engine::Camera> mainCamera;
    float planetDown = 0;
    float planetMoveDuraction = 0;
    float backGroupMoveDuraction = 0;
    engine::Vec3 planetStartPosition;
    engine::Vec3 backGroupStartPosition;
    engine::GameObject* dragon = nullptr;

    void StartPlanetMove();
    void StartDayMove();
    void FixPlanetMove();
    void FixDayMove();
    void SetTime(float value);
    void ReSetBackGroup();
    void OnUpdate();
    void OnFixedUpdate();
    bool isDay() const { return hourclock_24 > 6 && hourclock_24 < 18; }
    float GetThatDayTime() const { return Hour(); }
    float GetTotalTime() const { return worldTime; }
    int32_t GetTotalDay() const { return worldDay; }
    bool IsPlanetDown() const;
    bool IsSkyDown() const { return Hour() > 12; }
    void PlayDragonAnimation();
    void StopDragonAnimation();
    void CloseDragon();
    // The light over the world at an hour of the sandbox day.
    static engine::Color Daylight(float hour);
    bool DragonFlying() const { return dragonRunning_; }

private:
    float Hour() const { return oneDayTotalTime > 0 ? worldTime / oneDayTotalTime * 24.0f : 0; }
    void OnGameStateChange(eGameState s);
    void ShowPlanets(bool sunShown, bool moonShown);
    void SetLocalY(engine::GameObject* o, float y);
    // Endless back-and-forth of a layer's height from `from` to `to`, each way `seconds`.
    engine::TweenHandle Shuttle(engine::GameObject* o, float from, float to, float seconds, engine::Ease ease);

    engine::TweenHandle backGroupLoop_, planetLoop_, backGroupFix_, planetFix_;
    // The dragon's fly-by in a 16:9 view: from -15 to 15 units around the view's middle in 8 seconds.
    static constexpr float kDragonReach = 15.0f, kDragonSeconds = 8.0f;
    float DragonReach() const;
    void FitPlanetsToView();
    std::vector<float> planetDesignX_; // the sun's and the moon's places across a 16:9 view
    engine::TweenHandle dragonMove_;
    bool dragonRunning_ = false;
    engine::SubscriptionGroup subs_;
};
