/*
 * Drives the engine in a plain loop with a fixed time step, feeding scripted input before each
 * step as SdlApp does with events.
 */
#include "platform/HeadlessRunner.h"

#include "engine/core/Engine.h"
#include "engine/util/Log.h"

int HeadlessRunner::Run(const HeadlessRunOptions& opt, engine::InputScript* script) {
    int frames = opt.frames;
    // A frame count wins over seconds. Adding 0.5 rounds to the nearest frame: 2.5 s at 1/60 gives
    // 150, even if the division lands just below.
    if (frames < 0 && opt.seconds >= 0) frames = static_cast<int>(opt.seconds / opt.frameSeconds + 0.5f);
    if (frames < 0 && !script) frames = 60;
    for (int i = 0; frames < 0 || i < frames; ++i) {
        bool scriptGoing = true;
        if (script) {
            scriptGoing = script->RunFrame(engine_.input, opt.frameSeconds);
            if (!script->error().empty()) {
                error_ = script->error();
                engine::Log::Error(error_);
                return 1;
            }
        }
        engine_.input.BeginFrame();
        engine_.Step(opt.frameSeconds);
        if (afterFrame) afterFrame();
        if (engine_.quitRequested()) break;
        if (script && script->quitRequested()) break;
        // With no budget the script's end is the run's end.
        if (frames < 0 && !scriptGoing) break;
    }
    return 0;
}
