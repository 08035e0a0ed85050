// Script commands for checking windows by hand and in tests: open or close a window by class name,
// and end the running game as a win or a loss.
#include <string>
#include <vector>

#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "engine/input/InputScript.h"
#include "engine/util/Log.h"
#include "ui/UIManager.h"

namespace {

UIManager* Windows() {
    auto* l = GameLanuncher::Ins();
    return l && l->allProgramLoadDone ? l->GetManager<UIManager>() : nullptr;
}

const bool registered = [] {
    engine::InputScript::RegisterGlobalCommand("open", [](const std::vector<std::string>& args) {
        UIManager* m = Windows();
        if (args.size() != 1 || !m) return false;
        m->OpenWindows(args[0]);
        return true;
    });
    engine::InputScript::RegisterGlobalCommand("close", [](const std::vector<std::string>& args) {
        UIManager* m = Windows();
        return args.size() == 1 && m && m->CloseWindows(args[0]) != nullptr;
    });
    engine::InputScript::RegisterGlobalCommand("finish", [](const std::vector<std::string>& args) {
        auto* l = GameLanuncher::Ins();
        auto* gs = l && l->allProgramLoadDone ? l->GetService<GameService>() : nullptr;
        if (args.size() != 1 || (args[0] != "win" && args[0] != "lose") || !gs) return false;
        if (!gs->IsProcessing()) {
            engine::Log::Error("finish {}: no game is running", args[0]);
            return false;
        }
        gs->GameFinished(args[0] == "win");
        return true;
    });
    return true;
}();

}  // namespace
