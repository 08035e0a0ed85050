// The event bus: one listener per event, replaced on registration, shape-checked, owner-aware.
#include <gtest/gtest.h>

#include "core/GlobalEvent.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {
struct Bus : ::testing::Test {
    // The bus is shared by the whole process and the listeners capture locals of a test body by
    // reference. Without the reset, a later test could publish into variables that no longer
    // exist.
    void TearDown() override { GlobalEvent::ResetInstance(); }
    // Fetched anew for each test, because the test framework builds a new fixture object every
    // time; a reference kept across the reset could go stale.
    GlobalEvent& bus = GlobalEvent::Ins();
};
}  // namespace

TEST_F(Bus, RegisteringAgainReplacesTheListener) {
    int first = 0, second = 0;
    bus.AddEvent(eGlobalEvent::PlayerJump, CallBack<>([&] { ++first; }));
    bus.AddEvent(eGlobalEvent::PlayerJump, CallBack<>([&] { ++second; }));
    bus.ExecutionEvent(eGlobalEvent::PlayerJump);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(Bus, PublishingWithoutListenerDoesNothing) {
    EXPECT_NO_THROW(bus.ExecutionEvent(eGlobalEvent::ReSetMap));
    // With no listener there is no shape to compare with, so a publication with arguments passes
    // just as quietly as one without.
    EXPECT_NO_THROW(bus.ExecutionEvent(eGlobalEvent::PlayerMove, engine::Vec2{1, 0}));
}

TEST_F(Bus, ArgumentsArriveAsPublished) {
    // The starting values differ from the published ones (true against false, "x" against an empty
    // text), so a listener that was not called would fail the checks.
    bool shown = true;
    std::string text = "x";
    bus.AddEvent<bool, std::string>(eGlobalEvent::UI_GameProcessing_PlayerInputActive,
                                    [&](bool b, std::string t) { shown = b; text = t; });
    bus.ExecutionEvent(eGlobalEvent::UI_GameProcessing_PlayerInputActive, false, std::string());
    EXPECT_FALSE(shown);
    EXPECT_EQ(text, "");
    float hp = 0;
    bus.AddEvent<float>(eGlobalEvent::UI_GameProcessing_UpdatePlayerHPShow, [&](float v) { hp = v; });
    bus.ExecutionEvent(eGlobalEvent::UI_GameProcessing_UpdatePlayerHPShow, 0.25f);
    EXPECT_FLOAT_EQ(hp, 0.25f);
}

TEST_F(Bus, AWrongShapeRaisesAndCallsNothing) {
    int calls = 0;
    bus.AddEvent(eGlobalEvent::PlayerAttack, CallBack<>([&] { ++calls; }));
    // Three ways to miss the shape are tried: an argument too many, one too few, and a float where
    // an int32_t is expected. The last shows that the untyped form does not convert. The shared
    // counter stays at 0, so the check comes before the call.
    EXPECT_THROW(bus.ExecutionEvent(eGlobalEvent::PlayerAttack, 3), EventShapeError);
    bus.AddEvent<int32_t>(eGlobalEvent::UI_GameProcessing_UpdateItem, [&](int32_t) { ++calls; });
    EXPECT_THROW(bus.ExecutionEvent(eGlobalEvent::UI_GameProcessing_UpdateItem), EventShapeError);
    EXPECT_THROW(bus.ExecutionEvent(eGlobalEvent::UI_GameProcessing_UpdateItem, 2.0f), EventShapeError);
    EXPECT_EQ(calls, 0);
}

TEST_F(Bus, AListenerWhoseOwnerIsGoneIsNeverCalled) {
    engine::Engine e;
    auto* owner = engine::GameObject::Create("hud");
    int calls = 0;
    // Handing over the owner's life ties the listener to that object. The first publication is
    // counted; the one after the owner is destroyed and a frame has passed is not, so the count
    // stays at 1.
    bus.AddEvent(eGlobalEvent::PlayerSleep, CallBack<>([&] { ++calls; }), owner->Life());
    bus.ExecutionEvent(eGlobalEvent::PlayerSleep);
    engine::GameObject::Destroy(owner);
    e.Step(0.016f);
    bus.ExecutionEvent(eGlobalEvent::PlayerSleep);
    EXPECT_EQ(calls, 1);
}

// The typed forms refuse at compile time what the untyped ones refuse at publication.
template <eGlobalEvent E, class... Args>
constexpr bool CanPublish = requires(GlobalEvent& bus, Args... args) { bus.Publish<E>(args...); };
// CanPublish turns a refused call into false instead of a build error, so refusals can be asserted
// too. These checks run while compiling: if one breaks, the tests do not build.
static_assert(CanPublish<eGlobalEvent::PlayerMove, engine::Vec2>);
static_assert(!CanPublish<eGlobalEvent::PlayerMove>);
static_assert(!CanPublish<eGlobalEvent::PlayerMove, std::string>);
static_assert(CanPublish<eGlobalEvent::UI_GameProcessing_UpdateItem, int32_t>);
static_assert(!CanPublish<eGlobalEvent::UI_GameProcessing_UpdateItem, double>);  // narrowing
static_assert(!CanPublish<eGlobalEvent::UI_GameProcessing_UpdateItem>);
// A string literal is accepted where the event declares a std::string, because the typed form
// allows conversions that lose nothing, while the double for an int32_t above is refused.
static_assert(CanPublish<eGlobalEvent::UI_GameProcessing_PlayerInputActive, bool, const char*>);
// The number of arguments must match as well: leaving out the text is refused here, and so is an
// extra int for an event that has none.
static_assert(!CanPublish<eGlobalEvent::UI_GameProcessing_PlayerInputActive, bool>);
static_assert(CanPublish<eGlobalEvent::PlayerJump>);
static_assert(!CanPublish<eGlobalEvent::PlayerJump, int>);

TEST_F(Bus, TypedListenAndPublishMeetTheUntypedForms) {
    std::string text;
    bool shown = false;
    // The listener's argument types come from the event itself, so they are not spelled out as
    // they are with AddEvent.
    bus.Listen<eGlobalEvent::UI_GameProcessing_PlayerInputActive>([&](bool b, std::string t) {
        shown = b;
        text = t;
    });
    // The literal reaches the listener as a std::string, which is why the untyped publication
    // below must pass a real std::string to match the same shape.
    bus.Publish<eGlobalEvent::UI_GameProcessing_PlayerInputActive>(true, "sign");
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, "sign");
    // A typed listener is found by an untyped publication of the same shape, and refuses another.
    bus.ExecutionEvent(eGlobalEvent::UI_GameProcessing_PlayerInputActive, false, std::string("x"));
    EXPECT_FALSE(shown);
    EXPECT_THROW(bus.ExecutionEvent(eGlobalEvent::UI_GameProcessing_PlayerInputActive, false), EventShapeError);
}

TEST(BusNames, EveryEventHasItsName) {
    // These compare the characters; EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(EventName(eGlobalEvent::PlayerJump), "PlayerJump");
    EXPECT_STREQ(EventName(eGlobalEvent::UI_GameProcessing_ReStartLevelTreasureCloseTime),
                 "UI_GameProcessing_ReStartLevelTreasureCloseTime");
    EXPECT_STREQ(EventName(eGlobalEvent::UI_Packer_UpdateItems), "UI_Packer_UpdateItems");
}
