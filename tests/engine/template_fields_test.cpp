// A template field that no component reads is an error naming the template and the field, and no
// template the game ships has one.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"
#include "support/ErrorLogCheck.h"
#include "support/GameFixture.h"

namespace {

class TemplateFields : public bwtest::GameFixture {};

TEST_F(TemplateFields, EveryShippedTemplateAndLayoutBuildsWithEveryFieldKnown) {
    BootAndLoad();
    engine::Assets& assets = engine::Engine::Get().assets;
    bwtest::ErrorLogCheck errors;
    size_t built = 0;
    for (const std::string& key : assets.Keys(engine::AssetKind::Template)) {
        SCOPED_TRACE(key);
        auto t = assets.LoadTemplateNow(key);
        ASSERT_TRUE(t) << "the template does not load";
        std::shared_ptr<engine::GameObject> tree = t->Build();
        ASSERT_TRUE(tree);
        ++built;
    }
    // Every file below templates/ and maps/ is one of them.
    EXPECT_GE(built, 100u);
    errors.ExpectNoErrors();
}

TEST_F(TemplateFields, AMisspeltFieldIsAnErrorNamingTheTemplateAndTheField) {
    BootAndLoad();
    engine::Assets& assets = engine::Engine::Get().assets;
    std::ifstream in(assets.PathOf(engine::AssetKind::Template, "Pool_Enemey_2"));
    std::stringstream text;
    text << in.rdbuf();
    auto json = engine::ParseJson(text.str(), "Pool_Enemey_2");
    ASSERT_TRUE(json);
    nlohmann::json& burst = (*json)["components"][0];
    ASSERT_EQ(burst["type"], "Enemy_Burst");
    ASSERT_TRUE(burst.contains("holdRedDuraction"));
    burst["holdRedDuration"] = burst["holdRedDuraction"];
    burst.erase("holdRedDuraction");
    // A nested template's override is checked against the component it changes.
    (*json)["children"] = {{{"template", "Pool_Block_TNT"},
                            {"overrides", {{{"type", "Block_TNT"}, {"delayTime", 2}, {"delaytime", 3}}}}}};

    engine::LogCapture log;
    auto t = engine::ObjectTemplate::Parse("Monster_Renamed", *json);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->Build());
    EXPECT_EQ(log.Texts(engine::LogLevel::Error),
              (std::vector<std::string>{"template Monster_Renamed: component Enemy_Burst has no field 'holdRedDuration'",
                                        "template Monster_Renamed: component Block_TNT has no field 'delaytime'"}));
}

}  // namespace
