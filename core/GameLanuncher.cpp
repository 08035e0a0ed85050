/*
 * Builds the program's registry from the stored composition and brings it up in stages. Awake
 * starts the advertising door, creates and initialises the services, then collects the managers
 * found under the scene root. A per-frame check next counts the asyncLoadDone flags, and when all
 * are set it runs the OnStart calls and announces completion. Compose must therefore have run
 * before Awake, which reads the composition only while it builds.
 */
#include "core/GameLanuncher.h"

#include "core/GlobalEvent.h"
#include "engine/assets/ObjectTemplate.h"

#include <nlohmann/json.hpp>

#include "core/GameSettings.h"
#include "core/ProgressLog.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraFollow.h"
#include "engine/util/Json.h"

BW_REGISTER_COMPONENT(GameLanuncher);

GameLanuncher* GameLanuncher::ins = nullptr;

namespace {
// A function-local static is built on first use, so Compose works however early it is called.
LauncherComposition& ComposedParts() {
    static LauncherComposition parts;
    return parts;
}
}  // namespace

void GameLanuncher::Compose(LauncherComposition composition) { ComposedParts() = std::move(composition); }

const LauncherComposition& GameLanuncher::Composition() { return ComposedParts(); }

void GameLanuncher::Deserialize(const nlohmann::json& j) {
    Component::Deserialize(j);
    // The current value seeds lang and is assigned back only when the read succeeds, so a scene
    // without the field keeps its language.
    if (int lang = static_cast<int>(language); engine::ReadField(j, "language", lang)) language = static_cast<Language>(lang);
    engine::ReadField(j, "sDKManager", sdkManagerPath_);
    engine::ReadField(j, "loadingMenu", loadingMenuPath_);
    engine::ReadField(j, "mainCamera", cameraPath_);
}

void GameLanuncher::Awake() {
    ins = this;
    engine::Log::Error(ProgressLog::kPureBuild);
    engine::Engine::Get().time.targetFrameRate = 60;
    // The text language is a player setting; the scene value is the fallback.
    if (GameSettings::Get().language) language = *GameSettings::Get().language;

    engine::Scene& scene = engine::Engine::Get().scene;
    const LauncherComposition& parts = Composition();
    if (parts.services.empty()) engine::Log::Error("the launcher was given no services to create");
    if (auto* obj = scene.Find(sdkManagerPath_); obj && parts.startSdkManager) sDKManager = parts.startSdkManager(*obj);
    if (!sDKManager) engine::Log::Error("start scene has no {}", sdkManagerPath_);

    if (auto* cam = scene.Find(cameraPath_)) {
        mainCamera = cam->GetComponent<engine::Camera>();
        cameraFollow = cam->GetComponent<engine::CameraFollow>();
    }
    globalEvent = &GlobalEvent::Ins();

    // StartAllBase is only stored here; CheckAsyncLoad calls it once everything has loaded.
    InitAllBase([this] { StartAllBase(); });

    // Must follow InitAllBase, which creates the stream that SubAsyncLoaded dereferences.
    if (auto* obj = scene.Find(loadingMenuPath_); obj && parts.startLoadingMenu) loadingMenu = parts.startLoadingMenu(*obj);
}

// The frame check captures this, so it has to end with the component. The static pointer is
// cleared only if it still points here, which leaves a launcher that woke later in place.
void GameLanuncher::OnDestroy() {
    asyncLoadCheck.Dispose();
    if (ins == this) ins = nullptr;
}

// Takes ownership. A second service of the same name is destroyed on return without its Init
// having run. During Init a service can look up itself and the services before it, but not later
// ones.
void GameLanuncher::AddService(std::unique_ptr<ServiceBase> service) {
    if (!service) return;
    ServiceBase* raw = service.get();
    const std::string name = raw->ClassName();
    engine::Log::Info("初始化服务: " + name);
    if (servicesByName_.count(name)) {
        engine::Log::Error("服务重复: {}", name);
        return;
    }
    servicesByName_[name] = raw;
    services_.push_back(std::move(service));
    raw->Init();  // registered before its Init runs
}

void GameLanuncher::InitAllBase(std::function<void()> done) {
    completion_ = std::move(done);
    asyncLoadedStream = std::make_unique<engine::Subject<bool>>();
    allProgramLoadDone = false;
    services_.clear();
    servicesByName_.clear();

    // The fixed order of the services; Init and OnStart both follow it.
    for (const auto& make : Composition().services) AddService(make());

    managers_.clear();
    managersByName_.clear();
    // Unlike a service, a manager can't find itself through GetManager during its own Init, though
    // all services and the earlier managers are there.
    for (ManagerBase* m : engine::Engine::Get().scene.root()->GetComponentsInChildren<ManagerBase>(true)) {
        m->Init();
        engine::Log::Info("初始化管理器: " + m->ClassName());
        if (managersByName_.count(m->ClassName())) {
            engine::Log::Error("管理器重复: {}", m->ClassName());
            continue;
        }
        managersByName_[m->ClassName()] = m;  // registered after its Init has run
        managers_.push_back(m);
    }

    asyncLoadCheck = engine::Engine::Get().scheduler.EveryFrame([this] { CheckAsyncLoad(); });
}

// Recounts from zero on each call, so a flag is never added twice. With 15 entries and 12 loaded,
// progress is 12 / 15 = 0.8; an empty registry counts as complete.
void GameLanuncher::CheckAsyncLoad() {
    serviceAsyncLoadDoneCount = 0;
    managerAsyncLoadDoneCount = 0;
    for (auto& s : services_) serviceAsyncLoadDoneCount += s->asyncLoadDone ? 1 : 0;
    for (auto* m : managers_) managerAsyncLoadDoneCount += m->asyncLoadDone ? 1 : 0;
    int total = static_cast<int>(services_.size() + managers_.size());
    int done = serviceAsyncLoadDoneCount + managerAsyncLoadDoneCount;
    baseLoadingProgress = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
    if (done >= total) {
        engine::Log::Error(ProgressLog::kStartUpComplete);
        // OnStart runs before the flag and the stream event, so whoever waits for either finds the
        // services and managers already started.
        if (completion_) completion_();
        allProgramLoadDone = true;
        asyncLoadedStream->OnNext(true);
        asyncLoadCheck.Dispose();  // completion happens exactly once
    }
}

// Services go first, so a manager's OnStart can count on every service having had its own.
void GameLanuncher::StartAllBase() {
    for (auto& s : services_) s->OnStart();
    for (auto* m : managers_) m->OnStart();
}

void GameLanuncher::CaemraToTarget(engine::Vec2 position) {
    if (cameraFollow) cameraFollow->MoveTo(position);
}

void GameLanuncher::SetCameraNumericBoundaries(float top, float bottom) {
    if (!cameraFollow) return;
    auto* b = cameraFollow->numericBoundaries();
    if (!b) return;
    b->topBoundary = top;
    b->bottomBoundary = bottom;
}
