// The composition root: which services the launcher creates, in their fixed order, and the steps of
// the game's state transitions over the real windows, background, record and pools.
#include <memory>

#include "ads/BMSService.h"
#include "ads/SDKManager.h"
#include "core/GameLanuncher.h"
#include "core/GameService.h"
#include "creatures/OrganismBase.h"
#include "data/ConfigService.h"
#include "data/ItemService.h"
#include "data/LanguageService.h"
#include "data/SkinServices.h"
#include "data/UserDataService.h"
#include "engine/core/GameObject.h"
#include "guide/GuideService.h"
#include "ui/TurntableService.h"
#include "ui/UIManager.h"
#include "ui/UI_LoadingMenu.h"
#include "world/BackGroupManager.h"
#include "world/MapService.h"
#include "world/PoolManager.h"

namespace {

// Carries out the steps GameService asks for on the real services and managers. Each step
// tolerates a missing collaborator: it does nothing or returns a fallback, so GameService can run
// its transitions without checking.
class GameSteps final : public GameStateSteps {
public:
    // Must run before the other steps, which work through game_. Without a launcher it returns
    // early and leaves both the game and game_ as they were. A single service or manager that is
    // not found is stored as null.
    void TakeCollaborators(GameService& game) override {
        auto* l = GameLanuncher::Ins();
        if (!l) return;
        game.mapService = l->GetService<MapService>();
        game.userDataService = l->GetService<UserDataService>();
        // A borrowed pointer into the service's record, taken once here; if the service came to
        // hold another record, this would have to be taken again.
        game.userData = game.userDataService ? game.userDataService->userData.get() : nullptr;
        game.poolManager = l->GetManager<PoolManager>();
        game.uIManager = l->GetManager<UIManager>();
        game.backGroupManager = l->GetManager<BackGroupManager>();
        game_ = &game;
    }
    void ReCheckGuideStep() override {
        if (game_ && game_->userDataService) game_->userDataService->CheckOnReSetGuideStep();
    }
    void OpenWindow(const std::string& className) override {
        if (game_ && game_->uIManager) game_->uIManager->OpenWindows(className);
    }
    void CloseWindow(const std::string& className) override {
        if (game_ && game_->uIManager) game_->uIManager->CloseWindows(className);
    }
    void PlayDragon() override {
        if (game_ && game_->backGroupManager) game_->backGroupManager->PlayDragonAnimation();
    }
    void StopDragon() override {
        if (game_ && game_->backGroupManager) game_->backGroupManager->StopDragonAnimation();
    }
    int RecordLevel() const override { return game_ && game_->userData ? game_->userData->level : 0; }
    // Without a map service the count falls back to 50, while RecordLevel falls back to 0.
    int MapCount() const override { return game_ && game_->mapService ? game_->mapService->MapCount() : 50; }
    // Null when there is no pool manager, when the pool gives no object, or when the object
    // carries no OrganismBase, so callers have to check the result.
    OrganismBase* TakeCreature(ePoolType kind, engine::GameObject* parent, engine::Vec3 position) override {
        if (!game_ || !game_->poolManager) return nullptr;
        engine::GameObject* obj = game_->poolManager->Get(kind, parent, position);
        return obj ? obj->GetComponent<OrganismBase>() : nullptr;
    }

private:
    // Not owned. It points at the game that last called TakeCollaborators.
    GameService* game_ = nullptr;
};

// One shared instance, made on first use. It is not tied to the life of a GameService, so the raw
// pointer handed to SetSteps stays valid when a service is destroyed and made again.
GameSteps& Steps() {
    static GameSteps steps;
    return steps;
}

// Gives each service type a factory of the same signature, so the list below can hold plain
// functions and nothing is constructed until a factory is called.
template <class T>
std::unique_ptr<ServiceBase> Make() {
    return std::make_unique<T>();
}

// GameService needs its own factory because its steps must be set before the launcher receives it.
std::unique_ptr<ServiceBase> MakeGameService() {
    auto game = std::make_unique<GameService>();
    game->SetSteps(&Steps());
    return game;
}

LauncherComposition GameComposition() {
    LauncherComposition parts;
    // The order of this list is the fixed creation order, so a new service needs a deliberate
    // place in it.
    parts.services = {Make<BMSService>,  Make<ConfigService>, MakeGameService,       Make<GuideService>,
                      Make<ItemService>, Make<LanguageService>, Make<MapService>,   Make<SkinServices>,
                      Make<TurntableService>, Make<UserDataService>};
    // Looks for the component already on the object and initialises it; if there is none, the
    // result is null and Init is skipped. The loading menu below follows the same pattern.
    parts.startSdkManager = [](engine::GameObject& obj) -> engine::Ref<SDKManager> {
        auto* sdk = obj.GetComponent<SDKManager>();
        if (sdk) sdk->Init();
        return sdk;
    };
    parts.startLoadingMenu = [](engine::GameObject& obj) -> engine::Ref<UI_LoadingMenu> {
        auto* menu = obj.GetComponent<UI_LoadingMenu>();
        if (menu) menu->Init();
        return menu;
    };
    return parts;
}

// Every program built from these libraries (the game, the tests, the benchmarks) is composed the same way.
[[maybe_unused]] const bool kComposed = (GameLanuncher::Compose(GameComposition()), true);

}  // namespace
