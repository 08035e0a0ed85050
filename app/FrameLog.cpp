// The frame log (--frame-log) and the script command that asks for a save, so a scripted run can
// show what a save costs the frame it happens in.
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "core/GameLanuncher.h"
#include "engine/core/EngineAccess.h"
#include "engine/core/FrameTimes.h"
#include "engine/core/Scheduler.h"
#include "engine/input/InputScript.h"
#include "engine/util/Log.h"
#include "engine/util/TextParse.h"

void StartFrameLog() {
    engine::FrameTimes::Get().Clear();
    engine::FrameTimes::Get().SetEnabled(true);
}

bool WriteFrameLog(const std::string& path) {
    engine::FrameTimes& times = engine::FrameTimes::Get();
    times.NextFrame(); // the last frame's drawing
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << times.Report().dump(2) << '\n';
    if (!out) {
        engine::Log::Error("frame log {}: could not be written", path);
        return false;
    }
    engine::Log::Info("frame log {} ({} frames)", path, times.Report()["frames"].get<size_t>());
    return true;
}

namespace {

// The save runs inside the game's frame (in its timers), where the game's own saves happen, and it
// saves what the game would save at a save moment: the world (and with it the record) during a
// running sandbox game, otherwise the record.
bool Save(const std::vector<std::string>& args) {
    auto* l = GameLanuncher::Ins();
    if (!l) return false;
    auto& scheduler = engine::CurrentScheduler();
    if (args.empty()) {
        scheduler.Delay(0, [] { SaveProgress(); }).AddTo(l->disposables());
        return true;
    }
    float seconds = 0;
    if (args.size() != 2 || args[0] != "every" || !engine::ParseFloat(args[1], seconds) || seconds <= 0)
        return false;
    scheduler.Interval(seconds, [] { SaveProgress(); }).AddTo(l->disposables());
    return true;
}

} // namespace

void RegisterFrameLogScript() {
    engine::InputScript::RegisterGlobalCommand("save", Save);
}
