#pragma once
// Component types by name, and the macros a component uses to give its name and register it. Small
// on purpose: every component header includes it; building objects from templates is ObjectTemplate.h.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::shared_ptr<Component>()>;
    static void Register(const std::string& typeName, Factory f);
    template <class T>
    static void Register(const std::string& typeName) {
        Register(typeName, [] { return std::static_pointer_cast<Component>(std::make_shared<T>()); });
    }
    static std::shared_ptr<Component> Create(const std::string& typeName);
    static bool Has(const std::string& typeName);

private:
    static std::map<std::string, Factory>& Table();
};

}  // namespace engine

// Inside a component class: the name templates use for it, and whether it has a Start (a subclass
// that does not say BW_COMPONENT itself counts as having one).
#define BW_COMPONENT(Type)                                                                             \
    std::string TypeName() const override { return #Type; }                                            \
    bool HasStart() const override {                                                                   \
        if constexpr (std::is_same_v<decltype(&Type::Start), void (::engine::Component::*)()>)          \
            return typeid(*this) != typeid(Type);                                                      \
        else                                                                                           \
            return true;                                                                               \
    }
// In the component's .cpp: registers the type by name before main runs (the game libraries are
// linked whole, so these registrations are never dropped).
#define BW_REGISTER_COMPONENT(Type) \
    static const bool bw_registered_##Type = (::engine::ComponentRegistry::Register<Type>(#Type), true)
