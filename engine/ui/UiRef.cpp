/*
 * Turns template paths into objects, trying the special forms before the searches; an empty path,
 * a missing scene and a failed look-up all give null.
 */
#include "engine/ui/UiRef.h"

#include "engine/core/Scene.h"

namespace engine {

GameObject* FindUiRef(const GameObject* from, const std::string& path) {
    if (path.empty()) return nullptr;
    if (path[0] == '/') {
        Scene* s = Scene::Current();
        if (!s) return nullptr;
        std::string rest = path.substr(1);
        auto slash = rest.find('/');
        // "/A/B/C" finds A in the scene, then "B/C" from A; without a second slash, substr takes
        // the whole rest.
        GameObject* head = s->Find(rest.substr(0, slash));
        if (!head || slash == std::string::npos) return head;
        return head->Find(rest.substr(slash + 1));
    }
    if (!from) return nullptr;
    if (path == ".") return const_cast<GameObject*>(from);
    if (path == "..") return from->parent();
    if (GameObject* o = from->Find(path)) return o;
    if (path.find('/') == std::string::npos) return from->FindDeep(path);
    return nullptr;
}

}  // namespace engine
