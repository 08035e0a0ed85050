#pragma once
// The process-wide event bus: one listener per event, replaced on registration, called at once inside
// the publisher's call. A listener whose owner has been destroyed is never called.
#include <any>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "core/CallBack.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

enum class eGlobalEvent : int32_t {
    PlayerJump = 0,
    PlayerMove = 1,
    PlayerStop = 2,
    PlayerAttack = 3,
    PlayerInputContent = 4,
    PlayerSleep = 5,
    PlayerEdibleItem = 6,
    PlayerIgniteTNT = 7,
    CheckPlayerWeapon = 8,
    ReSetMap = 9,
    UI_GameProcessing_UpdateItem = 10,
    UI_GameProcessing_UpdatePlayerHPShow = 11,
    UI_GameProcessing_UpdateSleepButtonActive = 12,
    UI_GameProcessing_UpdateIgniteTNTButtonActive = 13,
    UI_Packer_UpdateGiftButtonState = 14,
    UI_Packer_UpdateItems = 15,
    UI_GameProcessing_UpdateGuideFinger = 16,
    UI_GameProcessing_PlayerInputActive = 17,
    UI_GameProcessing_ReStartLevelTreasureCloseTime = 18,
};
constexpr int kGlobalEventCount = 19;

const char* EventName(eGlobalEvent e);

// The arguments each event carries, so that typed publishing and listening check them at compile time.
template <eGlobalEvent E>
struct EventShape {
    using Fn = CallBack<>;
};
#define BW_EVENT_SHAPE(E, ...)                     \
    template <>                                    \
    struct EventShape<eGlobalEvent::E> {           \
        using Fn = CallBack<__VA_ARGS__>;          \
    };
BW_EVENT_SHAPE(PlayerMove, engine::Vec2)
BW_EVENT_SHAPE(PlayerInputContent, std::string)
BW_EVENT_SHAPE(UI_GameProcessing_UpdateItem, int32_t)
BW_EVENT_SHAPE(UI_GameProcessing_UpdatePlayerHPShow, float)
BW_EVENT_SHAPE(UI_GameProcessing_UpdateSleepButtonActive, bool)
BW_EVENT_SHAPE(UI_GameProcessing_UpdateIgniteTNTButtonActive, bool)
BW_EVENT_SHAPE(UI_GameProcessing_PlayerInputActive, bool, std::string)
#undef BW_EVENT_SHAPE

template <class T, class A>
concept BraceFrom = requires(A&& a) { T{std::forward<A>(a)}; };
// True when the arguments convert to the event's shape without narrowing.
template <class Fn, class... Args>
inline constexpr bool kFitsShape = false;
template <class... Shape, class... Args>
    requires(sizeof...(Shape) == sizeof...(Args))
inline constexpr bool kFitsShape<CallBack<Shape...>, Args...> = (BraceFrom<Shape, Args> && ...);

// Raised when an event is published with arguments that its listener does not take.
class EventShapeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class GlobalEvent {
public:
    static GlobalEvent& Ins();
    // Drops the instance; the next Ins() makes a new empty bus (tests, restarts).
    static void ResetInstance();

    // Stores the listener under the event's name, replacing any earlier one. `cover` has no effect.
    // `owner`, when given, is the listener's owner: once it is destroyed the listener is skipped.
    template <class... Args>
    void AddListen(eGlobalEvent type, CallBack<Args...> callBack, bool cover = false, engine::LifeToken owner = {}) {
        (void)cover;
        Entry e;
        e.fn = std::move(callBack);
        e.shape = &typeid(CallBack<Args...>);
        e.hasOwner = !owner.expired();
        e.owner = std::move(owner);
        allEventDic[EventName(type)] = std::move(e);
    }
    void AddEvent(eGlobalEvent type, CallBack<> callBack, engine::LifeToken owner = {}) {
        AddListen<>(type, std::move(callBack), false, std::move(owner));
    }
    template <class T>
    void AddEvent(eGlobalEvent type, CallBack<T> callBack, bool cover = false, engine::LifeToken owner = {}) {
        (void)cover;
        AddListen<T>(type, std::move(callBack), false, std::move(owner));
    }
    template <class T, class Y>
    void AddEvent(eGlobalEvent type, CallBack<T, Y> callBack, bool cover = false, engine::LifeToken owner = {}) {
        (void)cover;
        AddListen<T, Y>(type, std::move(callBack), false, std::move(owner));
    }

    // Calls the stored listener with the arguments; nothing happens when there is none.
    // Throws EventShapeError when the listener takes other arguments.
    template <class... Args>
    void ExecutionEvent(eGlobalEvent type, Args... args) {
        auto it = allEventDic.find(EventName(type));
        if (it == allEventDic.end()) return;
        Entry& e = it->second;
        if (e.hasOwner && e.owner.expired()) return;  // its owner is gone
        using Fn = CallBack<std::decay_t<Args>...>;
        if (*e.shape != typeid(Fn))
            throw EventShapeError(std::string("event ") + EventName(type) + " published with arguments its listener does not take");
        Fn fn = std::any_cast<Fn>(e.fn);  // a copy: the listener may replace itself while running
        fn(args...);
    }

    // Typed forms: Listen<E> takes exactly the listener the event's shape names, and Publish<E> converts
    // its arguments to that shape, so a wrong argument does not compile.
    template <eGlobalEvent E>
    void Listen(typename EventShape<E>::Fn callBack, engine::LifeToken owner = {}) {
        ListenAs(E, std::move(callBack), std::move(owner));
    }
    template <eGlobalEvent E, class... Args>
        requires kFitsShape<typename EventShape<E>::Fn, Args...>
    void Publish(Args&&... args) {
        PublishAs(E, static_cast<typename EventShape<E>::Fn*>(nullptr), std::forward<Args>(args)...);
    }


private:
    template <class... Shape>
    void ListenAs(eGlobalEvent type, CallBack<Shape...> callBack, engine::LifeToken owner) {
        AddListen<Shape...>(type, std::move(callBack), false, std::move(owner));
    }
    template <class... Shape, class... Args>
    void PublishAs(eGlobalEvent type, CallBack<Shape...>*, Args&&... args) {
        ExecutionEvent<Shape...>(type, Shape{std::forward<Args>(args)}...);
    }

    struct Entry {
        std::any fn;
        const std::type_info* shape = nullptr;
        bool hasOwner = false;
        engine::LifeToken owner;
    };
    std::map<std::string, Entry> allEventDic;
};
