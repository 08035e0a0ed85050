// Start-up: services and managers in order, the completion check, progress and the loaded stream.
#include <gtest/gtest.h>

#include "core/GameService.h"
#include "engine/render/CameraFollow.h"
#include "engine/util/Log.h"
#include "support/GameFixture.h"
#include "world/MapManager.h"

using bwtest::GameFixture;

namespace {
// A manager type declared only for these tests, so that a lookup can compile and still find
// nothing.
class NotInScene : public ManagerBase {
public:
    BW_CLASS_NAME(NotInScene)
};
}  // namespace

TEST_F(GameFixture, ServicesAndManagersRegisterInTheirOrderAndStartOnce) {
    // The capture must exist before Boot, since the initialisation lines read below are written
    // during it.
    engine::LogCapture log;
    Boot();
    std::vector<std::string> services;
    for (auto& s : launcher().allServices()) services.push_back(s->ClassName());
    // The comparison covers order as well as content, so a service that is added, dropped or moved
    // fails here. The names stand in alphabetical order.
    EXPECT_EQ(services, (std::vector<std::string>{"BMSService", "ConfigService", "GameService", "GuideService",
                                                  "ItemService", "LanguageService", "MapService", "SkinServices",
                                                  "TurntableService", "UserDataService"}));
    EXPECT_EQ(launcher().allManagers().size(), 5u);
    // Every service's Init is logged before any manager's.
    auto lines = log.Texts(engine::LogLevel::Info);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    auto firstManager = std::find_if(lines.begin(), lines.end(), [](auto& l) { return l.rfind("初始化管理器", 0) == 0; });
    auto lastService = std::find_if(lines.rbegin(), lines.rend(), [](auto& l) { return l.rfind("初始化服务", 0) == 0; });
    ASSERT_NE(firstManager, lines.end());
    // The base of a reverse iterator lies one past the line it found, hence the + 1. With service
    // lines at 0 to 9 and the first manager line at 10 this compares 10 < 11; a service line at 11
    // would give 12 < 11 and fail.
    EXPECT_LT(std::distance(lines.begin(), lastService.base()), std::distance(lines.begin(), firstManager) + 1);

    int loaded = 0;
    // Subscribed after Boot but before the frames that finish loading, because completion is not
    // repeated for latecomers. Only a true value is counted.
    launcher().SubAsyncLoaded([&](const bool& v) { loaded += v ? 1 : 0; }).AddTo(launcher().disposables());
    EXPECT_FALSE(launcher().allProgramLoadDone);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(launcher().allProgramLoadDone);
    EXPECT_FLOAT_EQ(launcher().LoadingProgress(), 1.0f);
    EXPECT_EQ(loaded, 1) << "completion is published exactly once";
    // The completion message is itself logged at error level, so an error count above zero is
    // expected in a good start.
    EXPECT_EQ(log.Count(engine::LogLevel::Error) > 0, true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "所有服务/管理器的异步加载完成"));

    // Arriving after completion hears nothing.
    int late = 0;
    launcher().SubAsyncLoaded([&](const bool&) { ++late; }).AddTo(launcher().disposables());
    Step(5);
    EXPECT_EQ(late, 0);
}

TEST_F(GameFixture, OneLoadStillRunningHoldsProgressAtFourteenFifteenths) {
    Boot();
    // Hold the spawn-settings load of the game service; it began during Boot.
    engine().assets.HoldKey("OrganismAssetConfigs");
    for (int i = 0; i < 20; ++i) Step();
    EXPECT_FALSE(launcher().allProgramLoadDone);
    // Ten services and five managers make 15 loads; with one held back, 14 of 15 are done, about
    // 0.933.
    EXPECT_FLOAT_EQ(launcher().LoadingProgress(), 14.0f / 15.0f);
    // The index relies on the registration order checked in the first test, where GameService is
    // third. If that order changes, the cast would treat another service as this one.
    auto* gs = static_cast<GameService*>(launcher().allServices()[2].get());
    EXPECT_EQ(gs->mapService, nullptr) << "no OnStart ran";
}

TEST_F(GameFixture, LookupsOfUnknownClassesLogAndAnswerNone) {
    BootAndLoad();
    // Started after loading, so the message found below comes from the failed lookup and not from
    // the start-up.
    engine::LogCapture log;
    EXPECT_EQ(launcher().GetManager<NotInScene>(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "获取管理器失败 字典中无该服务存在"));
    EXPECT_NE(launcher().GetManager<MapManager>(), nullptr);
    EXPECT_NE(launcher().GetService<GameService>(), nullptr);
}

TEST_F(GameFixture, CameraOperations) {
    BootAndLoad();
    auto* follow = launcher().cameraFollow.Get();
    ASSERT_NE(follow, nullptr);
    launcher().SetCameraNumericBoundaries(12, -30);
    EXPECT_FLOAT_EQ(follow->numericBoundaries()->topBoundary, 12);
    EXPECT_FLOAT_EQ(follow->numericBoundaries()->bottomBoundary, -30);
    launcher().CaemraToTarget({20, 0});
    // No frame is stepped before this check: the camera moves within the call, and the follow
    // offset is added to the target.
    EXPECT_FLOAT_EQ(follow->gameObject()->position().x, 20 + follow->offset.x);

    // Without a boundaries part nothing changes and nothing breaks.
    engine::GameObject::Destroy(follow->numericBoundaries());
    Step();
    EXPECT_EQ(follow->numericBoundaries(), nullptr);
    EXPECT_NO_FATAL_FAILURE(launcher().SetCameraNumericBoundaries(1, 0));
}
