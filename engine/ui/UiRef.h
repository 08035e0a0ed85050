#pragma once
// Template fields that point at other objects are written as paths. A path is looked up from the
// object that carries the component: first as a child path ("Panel/Bar/Fill"), then as a name
// anywhere below it. A path starting with "/" is looked up in the whole scene by name instead
// ("/UIRoot/BaseRoot" walks from the first object named "UIRoot"). "." is the object itself, ".."
// its parent.
#include <string>

namespace engine {

class GameObject;

GameObject* FindUiRef(const GameObject* from, const std::string& path);

template <class T>
T* FindUiComponent(const GameObject* from, const std::string& path);

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* FindUiComponent(const GameObject* from, const std::string& path) {
    GameObject* o = FindUiRef(from, path);
    return o ? o->GetComponent<T>() : nullptr;
}
}  // namespace engine
