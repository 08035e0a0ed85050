#pragma once
// The current engine's clock, timers, input and assets, for code that needs one of them and not the
// engine itself: Engine.h brings the whole scene tree, the asset store and the tweens with it.
// Each is the member of the same name of Engine::Get().
namespace engine {

class Assets;
class Input;
class Scheduler;
struct Time;

Time& CurrentTime();
Scheduler& CurrentScheduler();
Input& CurrentInput();
Assets& CurrentAssets();

}  // namespace engine
