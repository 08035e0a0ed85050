/*
 * Drives a run of the game through its states. Each transition first sets the fields that describe
 * the run, then publishes the new state through ChangeState, and only then asks the steps object
 * to open or close windows. Without a steps object the state still changes and is published, but
 * no window follows it. A one-second timer advances the clock while the state is Processing.
 */
#include "core/GameService.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "core/GameSounds.h"
#include "engine/assets/Assets.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Scheduler.h"
#include "engine/util/Log.h"
#include "engine/util/Random.h"

// Replaces the stream, so a subscription made before Init stays with the old one and hears nothing
// more.
void GameService::Init() {
    gameStateChange = std::make_unique<engine::Subject<eGameState>>();
    gameState = eGameState::NotStarted;
    LoadOrganismAssetConfigs();
}

// Clearing asyncLoadDone holds back the launcher's completion check. The callback fills the
// configs before it sets the flag, so nothing starts with half-read data.
void GameService::LoadOrganismAssetConfigs() {
    asyncLoadDone = false;
    engine::CurrentAssets().LoadDataAsync("OrganismAssetConfigs", [this](std::shared_ptr<const nlohmann::json> j) {
        // A missing or broken asset keeps start-up waiting and is named on the loading screen.
        if (!j) return;
        organismConfigs = OrganismAssetConfigs::FromJson(*j);
        asyncLoadDone = true;
    });
}

void GameService::OnStart() {
    if (steps_) steps_->TakeCollaborators(*this);
    else engine::Log::Error("GameService: started without its transition steps; windows will not follow the state");
    // Drops the timer of an earlier OnStart; two running timers would count each second twice.
    timers_.Clear();
    // The timer runs on through all states and isn't restarted with a run, so the first counted
    // second may be shorter than a full one.
    engine::CurrentScheduler().Interval(1.0f, [this] {
            if (gameState == eGameState::Processing) gameTime += 1;
        })
        .AddTo(timers_);
}

// The field is written before the event, so a subscriber that reads gameState sees the new value.
// Setting the same state again still sends an event.
void GameService::ChangeState(eGameState s) {
    gameState = s;
    gameStateChange->OnNext(s);
}

void GameService::GameNotStarted() {
    // Cleared before the state event, so subscribers already get false from IsReplay.
    replayLevel = 0;
    ChangeState(eGameState::NotStarted);
    if (!steps_) return;
    steps_->CloseWindow("UI_GameProcessing");
    steps_->OpenWindow("UI_Menu");
    steps_->StopDragon();
}

void GameService::StartReplay(int level) {
    // Zero means no replay, so StartReplay(0) plays level 1. It is set before
    // GameProcessing(false), which leaves it alone.
    replayLevel = std::max(level, 1);
    GameProcessing(false);
}

// Only a sandbox start clears replayLevel. The clock and isSandBox are set before the event so
// that subscribers see the new run, not the last one.
void GameService::GameProcessing(bool sandBox) {
    if (sandBox) replayLevel = 0;
    if (steps_) steps_->ReCheckGuideStep();
    gameTime = 0;
    isSandBox = sandBox;
    ChangeState(eGameState::Processing);
    if (!steps_) return;
    steps_->OpenWindow("UI_GameProcessing");
    if (steps_->RecordLevel() == 1) steps_->PlayDragon();
}

void GameService::GameFinished(bool win) {
    if (gameState == eGameState::Finished) return;  // the first result stands
    isWin = win;
    ChangeState(eGameState::Finished);
    if (win) GameSounds::LevelWon();
    else GameSounds::LevelLost();
    if (!steps_) return;
    steps_->CloseWindow("UI_GameProcessing");
    // The order matters: a sandbox or replay run gets its own window whether won or lost, and only
    // a normal run reaches the win and lose choices.
    if (isSandBox) {
        steps_->OpenWindow("UI_Rebirth");
    } else if (IsReplay()) {
        steps_->OpenWindow("UI_ReplayResult");
    } else if (win) {
        int mapCount = steps_->MapCount();
        int level = steps_->RecordLevel();
        // With 5 maps, levels 5 and 10 open the level-complete menu, while level 7 (7 % 5 = 2)
        // opens the normal one. The mapCount test prevents a division by zero.
        steps_->OpenWindow(mapCount > 0 && level % mapCount == 0 ? "UI_LevelCompleteMenu" : "UI_Finished");
    } else {
        steps_->OpenWindow("UI_GameLose");
    }
}

OrganismBase* GameService::GetRandomFrom(const std::vector<ePoolType>& kinds, engine::GameObject* parent,
                                          engine::Vec3 position) {
    // The empty check must come before the pick, as there would be no valid index; callers have to
    // handle null.
    if (kinds.empty() || !steps_) return nullptr;
    int i = engine::Random::Range(0, static_cast<int>(kinds.size()));
    return steps_->TakeCreature(kinds[static_cast<size_t>(i)], parent, position);
}

OrganismBase* GameService::GetRandomMonster(engine::GameObject* parent, engine::Vec3 position) {
    return GetRandomFrom(organismConfigs.monsters, parent, position);
}

OrganismBase* GameService::GetRandomNeutralOrganisms(engine::GameObject* parent, engine::Vec3 position) {
    return GetRandomFrom(organismConfigs.neutralOrganisms, parent, position);
}

std::string GameService::GetGameFinishTime() const { return FloatToTime(gameTime, "#00:00"); }

// Rounds down, so 75.5 in "#00:00" gives "01:15". Minutes never roll over into hours: 3725 gives
// "62:05". Below zero the minutes round down too and the seconds wrap, so -1 gives "-1:59".
std::string GameService::FloatToTime(float toConvert, const std::string& format) {
    double t = toConvert;
    long long m = static_cast<long long>(std::floor(t / 60.0));
    long long s = static_cast<long long>(std::floor(t)) % 60;
    if (s < 0) s += 60;
    // Fractions in single precision, as the value itself is: 7.456 gives 456 thousandths, not 455.
    auto frac = [&](float scale, long long mod) {
        float v = std::fmod(toConvert * scale, static_cast<float>(mod));
        if (v < 0) v += static_cast<float>(mod);
        // Adding mod to a tiny negative remainder can round to mod itself, such as 10; the last %
        // turns that into 0 and keeps the digit count.
        return static_cast<long long>(std::floor(v)) % mod;
    };
    long long f10 = frac(10, 10), f100 = frac(100, 100), f1000 = frac(1000, 1000);
    // Digit patterns: "0" and "#0" at least one digit, "00" and "#00" at least two, "000" at least three.
    if (format == "00.0") return fmt::format("{:02}:{}", s, f10);
    if (format == "#0.0") return fmt::format("{}:{}", s, f10);
    if (format == "00.00") return fmt::format("{:02}:{:02}", s, f100);
    if (format == "00.000") return fmt::format("{:02}:{:03}", s, f1000);
    if (format == "#00.000") return fmt::format("{:02}:{:03}", s, f1000);
    if (format == "#0:00") return fmt::format("{}:{:02}", m, s);
    if (format == "#00:00") return fmt::format("{:02}:{:02}", m, s);
    if (format == "0:00.0" || format == "#0:00.0") return fmt::format("{}:{:02}.{}", m, s, f10);
    if (format == "0:00.00" || format == "#0:00.00") return fmt::format("{}:{:02}.{:02}", m, s, f100);
    if (format == "0:00.000" || format == "#0:00.000") return fmt::format("{}:{:02}.{:03}", m, s, f1000);
    // An unknown format isn't logged; the caller gets this text as the result.
    return "error";
}
