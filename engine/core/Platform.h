#pragma once
// The door to services of the device the game runs on. A platform class is reached by name and
// offers static methods called by name with integer and text arguments; it answers by sending named
// messages to a named scene object, on the main thread.
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using PlatformArg = std::variant<int, std::string>;

class PlatformClass {
public:
    virtual ~PlatformClass() = default;
    virtual void CallStatic(const std::string& method, const std::vector<PlatformArg>& args) = 0;
};

class Platform {
public:
    static void RegisterClass(const std::string& className, std::shared_ptr<PlatformClass> cls);
    static void UnregisterClass(const std::string& className);
    // None when the device offers no such class.
    static std::shared_ptr<PlatformClass> GetClass(const std::string& className);
    // Delivers a named message to the first scene object of that name; false when none handled it.
    static bool SendMessageToObject(const std::string& objectName, const std::string& method,
                                    const std::string& argument = {});

private:
    static std::map<std::string, std::shared_ptr<PlatformClass>>& Classes();
};

}  // namespace engine
