/*
 * Keeps a process-wide table of platform classes by name and carries their answers back by looking
 * up an object in the current scene and passing it the message.
 */
#include "engine/core/Platform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Log.h"

namespace engine {

std::map<std::string, std::shared_ptr<PlatformClass>>& Platform::Classes() {
    // Built on first use, so registering during static initialisation works in any order.
    static std::map<std::string, std::shared_ptr<PlatformClass>> classes;
    return classes;
}

void Platform::RegisterClass(const std::string& className, std::shared_ptr<PlatformClass> cls) {
    // Registering a name again replaces the earlier class.
    Classes()[className] = std::move(cls);
}
void Platform::UnregisterClass(const std::string& className) { Classes().erase(className); }

std::shared_ptr<PlatformClass> Platform::GetClass(const std::string& className) {
    auto it = Classes().find(className);
    return it == Classes().end() ? nullptr : it->second;
}

bool Platform::SendMessageToObject(const std::string& objectName, const std::string& method, const std::string& argument) {
    Scene* s = Scene::Current();
    // Having no current scene is reported the same way as having no such object.
    GameObject* target = s ? s->Find(objectName) : nullptr;
    if (!target) {
        Log::Error("platform message {} for a missing object {}", method, objectName);
        return false;
    }
    return target->SendMessage(method, argument);
}

}  // namespace engine
