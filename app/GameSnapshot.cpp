/*
 * Gathers what a scripted or headless run can observe and ask for. RegisterGameSnapshot hooks up
 * the sections of the other subsystems and adds its own for time, start-up, audio and game state;
 * RegisterGameScriptCommands adds the commands that write a snapshot or a screenshot while the
 * game runs. The section callbacks look up the launcher and services when they are called, so
 * registering them before the start scene exists is fine.
 */
#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "core/GameSounds.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/Snapshot.h"
#include "engine/core/Time.h"
#include "engine/input/InputScript.h"

// These are defined in other source files and declared here by hand instead of in a header, so a
// changed name or parameter list there must be repeated here or the program will not link.
void RegisterDataSnapshot();
void RegisterUiScript();
void RegisterWorldSnapshot();
void RegisterCreatureSnapshot();
void RegisterRewardSnapshot();
void RegisterWheelShopSnapshot();
void RegisterGuideScript();
void RegisterPadSnapshot();

void RegisterGameSnapshot() {
    RegisterDataSnapshot();
    RegisterWorldSnapshot();
    RegisterCreatureSnapshot();
    RegisterRewardSnapshot();
    RegisterWheelShopSnapshot();
    RegisterGuideScript();
    RegisterPadSnapshot();
    engine::Snapshot::AddSection("time", [] {
        const auto& t = engine::CurrentTime();
        return nlohmann::json{{"frame", t.frameCount}, {"time", t.time}, {"unscaledTime", t.unscaledTime},
                              {"timeScale", t.timeScale}, {"fixedSteps", t.fixedStepCount}};
    });
    // Unlike the player and game sections, this one reports before loading is done, so a stalled
    // start can be traced to the service or manager whose asyncLoadDone is still false.
    engine::Snapshot::AddSection("startup", [] {
        nlohmann::json j;
        auto* l = GameLanuncher::Ins();
        if (!l) return nlohmann::json{{"launcher", false}};
        j["loadingProgress"] = l->LoadingProgress();
        j["allProgramLoadDone"] = l->allProgramLoadDone;
        // Set to an array up front so that an empty list is written as [] and not as null.
        j["services"] = nlohmann::json::array();
        for (auto& s : l->allServices())
            j["services"].push_back({{"name", s->ClassName()}, {"asyncLoadDone", s->asyncLoadDone}});
        j["managers"] = nlohmann::json::array();
        for (auto* m : l->allManagers()) j["managers"].push_back({{"name", m->ClassName()}, {"asyncLoadDone", m->asyncLoadDone}});
        j["started"] = l->allProgramLoadDone;  // OnStart has run on every one once loading completed
        auto& failures = engine::CurrentAssets().Failures();
        j["assetFailures"] = nlohmann::json::array();
        for (auto& f : failures) j["assetFailures"].push_back({{"key", f.key}, {"reason", f.reason}});
        return j;
    });
    engine::Snapshot::AddSection("audio", [] {
        // The back end supplies the base object and the mood is added to it, so a "mood" key from
        // the back end would be overwritten.
        nlohmann::json j = engine::Audio::Get().Snapshot();
        j["mood"] = GameSounds::MoodName(GameSounds::CurrentMood());
        return j;
    });
    engine::Snapshot::AddSection("game", [] {
        auto* l = GameLanuncher::Ins();
        // GameService is read only after loading is done; until then the state is "NotStarted" and
        // the other keys are left out.
        auto* gs = l && l->allProgramLoadDone ? l->GetService<GameService>() : nullptr;
        if (!gs) return nlohmann::json{{"state", "NotStarted"}};
        return nlohmann::json{{"state", GameStateName(gs->gameState)}, {"isSandBox", gs->isSandBox},
                              {"isWin", gs->isWin}, {"gameTime", gs->gameTime}};
    });
}

// A command reports failure by returning false, here for a wrong number of arguments as well as
// for a failed write.
void RegisterGameScriptCommands() {
    engine::InputScript::RegisterGlobalCommand("dump", [](const std::vector<std::string>& args) {
        return args.size() == 1 && engine::Snapshot::Write(args[0]);
    });
    engine::InputScript::RegisterGlobalCommand("screenshot", [](const std::vector<std::string>& args) {
        // Goes through the current GameApp, so it fails when there is none or when no front end
        // has set its screenshot hook.
        return args.size() == 1 && GameApp::Current() && GameApp::Current()->TakeScreenshot(args[0]);
    });
    RegisterUiScript();
    RegisterFrameLogScript();
}
