#pragma once
// An object template: a JSON description of an object tree with components and their field values.
//
//   { "name": "Block", "active": true, "layer": "Block", "position": [0,0,0], "rotation": 0,
//     "scale": [1,1,1],
//     "components": [ { "type": "SpriteRenderer", "sprite": "block_0" }, { "type": "BaseBlock" } ],
//     "children": [ { ... }, { "template": "OtherKey", "name": "Renamed", "position": [1,0] } ] }
//
// A child with "template" nests another template; its "name", "position", "rotation", "scale",
// "active" and "overrides" (a list of {"type": ..., fields...} applied after the nested fields) win.
// Component types are registered by name; an unknown type logs an error and is skipped.
// A field that the component never looks up (a misspelt name) logs an error naming the template,
// the component and the field; the component keeps its default for it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Component;

// Physics layer names, kept in one table that the game fills.
class Layers {
public:
    static void Register(int index, const std::string& name);
    static int NameToLayer(const std::string& name);  // -1 when unknown
    static std::string LayerToName(int index);
    static unsigned Mask(std::initializer_list<const char*> names);
};

class ObjectTemplate {
public:
    static std::shared_ptr<ObjectTemplate> Parse(std::string key, nlohmann::json json, std::string* error = nullptr);

    const std::string& key() const { return key_; }
    const nlohmann::json& json() const { return json_; }
    std::string rootName() const;

    // Builds the tree, attaches it under `parent` (the scene root when null) and wakes its components.
    GameObject* Instantiate(GameObject* parent) const;
    GameObject* Instantiate(GameObject* parent, Vec3 worldPosition) const;

    // Builds a detached tree without waking it (the caller attaches it).
    std::shared_ptr<GameObject> Build() const;
    // Attaches a detached tree built by Build() (or copied from one) under `parent` (the scene root
    // when null), at `worldPosition` when given, keeping its local position otherwise.
    static GameObject* Attach(std::shared_ptr<GameObject> root, GameObject* parent, const Vec3* worldPosition);

private:
    std::string key_;
    nlohmann::json json_;
};

}  // namespace engine
