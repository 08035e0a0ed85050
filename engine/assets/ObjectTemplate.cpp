/*
 * Turns template JSON into trees of game objects, and holds the tables of component factories and
 * layer names that this needs. Build walks the JSON depth first with constructing_ set, then
 * clears the flag over the tree; Attach hangs the detached tree under a parent, and Instantiate is
 * those two in a row. Component types and layers must be registered before a template naming them
 * is built, since an unknown one is logged and passed over.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

namespace engine {

using nlohmann::json;

// Components register from static initialisers, so the table is a function-local static,
// constructed by whichever registration comes first.
std::map<std::string, ComponentRegistry::Factory>& ComponentRegistry::Table() {
    static std::map<std::string, Factory> table;
    return table;
}
void ComponentRegistry::Register(const std::string& typeName, Factory f) { Table()[typeName] = std::move(f); }
std::shared_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
    auto it = Table().find(typeName);
    return it == Table().end() ? nullptr : it->second();
}
bool ComponentRegistry::Has(const std::string& typeName) { return Table().count(typeName) > 0; }

namespace {
std::map<int, std::string>& LayerNames() {
    static std::map<int, std::string> names{{0, "Default"}};
    return names;
}

}  // namespace

struct TemplateBuilder {
    // Without two leading numbers the whole default stands; a missing z alone comes from the
    // default. [3, 4] over a default of (0, 0, 7) gives (3, 4, 7).
    static Vec3 ReadVec(const json& j, Vec3 def) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return def;
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 && j[2].is_number() ? j[2].get<float>() : def.z};
}


    // Touches only what the node names, so BuildNode can run it a second time on a nested
    // template's root: a child giving just a position keeps the nested name, scale and layer.
    static void ApplyTransform(const json& node, GameObject& obj) {
    if (auto it = node.find("name"); it != node.end() && it->is_string()) obj.SetName(it->get<std::string>());
    if (auto it = node.find("position"); it != node.end()) obj.SetLocalPosition(ReadVec(*it, obj.localPosition()));
    if (auto it = node.find("rotation"); it != node.end() && it->is_number()) obj.SetLocalRotation(it->get<float>());
    if (auto it = node.find("scale"); it != node.end()) {
        if (it->is_number()) obj.SetLocalScale({it->get<float>(), it->get<float>(), 1});
        else obj.SetLocalScale(ReadVec(*it, obj.localScale()));
    }
    if (auto it = node.find("active"); it != node.end() && it->is_boolean()) obj.SetActive(it->get<bool>());
    if (auto it = node.find("layer"); it != node.end()) {
        if (it->is_number_integer()) obj.SetLayer(it->get<int>());
        else if (it->is_string()) {
            int l = Layers::NameToLayer(it->get<std::string>());
            if (l < 0) Log::Error("未知的层: {}", it->get<std::string>());
            else obj.SetLayer(l);
        }
    }
}

    // A field the component never looks at is a mistake of the template (a misspelt name would keep
    // the default in force without a word): each is an error naming the template and the field.
    static void ApplyFields(Component& comp, const json& fields, const std::string& key, const std::string& type) {
        FieldAudit audit(fields);
        // AddComponents reads "type", not the component, so it is marked as seen here; otherwise
        // it could be reported as an unread field.
        FieldAudit::Note(fields, "type");
        comp.Deserialize(fields);
        for (const std::string& name : audit.Unread())
            Log::Error("template {}: component {} has no field '{}'", key, type, name);
    }

    // With overrideExisting off, each valid entry adds a component, so a type listed twice is
    // there twice. With it on, an entry is applied to the last component of that type already
    // present, and a new one is added only when there is none.
    static void AddComponents(const json& list, GameObject& obj, const std::string& key, bool overrideExisting) {
    if (!list.is_array()) return;
    for (const json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Log::Error("模板 {} 的组件缺少类型", key);
            continue;
        }
        std::string type = c["type"].get<std::string>();
        if (overrideExisting) {
            Component* existing = nullptr;
            for (auto& comp : obj.components())
                if (comp->TypeName() == type) existing = comp.get();
            if (existing) {
                ApplyFields(*existing, c, key, type);
                continue;
            }
        }
        auto comp = ComponentRegistry::Create(type);
        if (!comp) {
            Log::Error("模板 {} 使用了未注册的组件类型: {}", key, type);
            continue;
        }
        ApplyFields(*comp, c, key, type);
        obj.AddComponentShared(std::move(comp));
    }
}

    static bool BuildNode(const json& node, GameObject& obj, const std::string& key, int depth) {
    if (depth > 32) {
        Log::Error("模板 {} 嵌套过深", key);
        return false;
    }
    ApplyTransform(node, obj);
    AddComponents(node.value("components", json::array()), obj, key, false);
    if (auto it = node.find("children"); it != node.end() && it->is_array()) {
        for (const json& childNode : *it) {
            if (!childNode.is_object()) continue;
            std::shared_ptr<GameObject> child;
            if (auto t = childNode.find("template"); t != childNode.end() && t->is_string()) {
                // Nested templates are looked up at build time, through the current Assets.
                // Without one, or when the load fails, this child alone is skipped and its
                // siblings are still built.
                auto nested = Assets::Current() ? Assets::Current()->LoadTemplateNow(t->get<std::string>()) : nullptr;
                if (!nested) {
                    Log::Error("模板 {} 引用的模板不存在: {}", key, t->get<std::string>());
                    continue;
                }
                // Order decides who wins: the nested template is built in full first, then this
                // node's own fields and its overrides go over it.
                child = nested->Build();
                ApplyTransform(childNode, *child);
                AddComponents(childNode.value("overrides", json::array()), *child, key, true);
            } else {
                child = std::make_shared<GameObject>("GameObject");
                child->constructing_ = true;
                BuildNode(childNode, *child, key, depth + 1);
            }
            child->parent_ = &obj;
            obj.children_.push_back(child);
        }
    }
    return true;
}
};

void Layers::Register(int index, const std::string& name) {
    if (index < 0 || index > 31) return;
    LayerNames()[index] = name;
}
int Layers::NameToLayer(const std::string& name) {
    for (auto& [i, n] : LayerNames())
        if (n == name) return i;
    return -1;
}
std::string Layers::LayerToName(int index) {
    auto it = LayerNames().find(index);
    return it == LayerNames().end() ? std::string() : it->second;
}
// Layers 0 and 8 give 1 | 256 = 257; a name that is not in the table adds no bit.
unsigned Layers::Mask(std::initializer_list<const char*> names) {
    unsigned m = 0;
    for (const char* n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string key, nlohmann::json j, std::string* error) {
    if (!j.is_object()) {
        if (error) *error = "a template must be a JSON object";
        return nullptr;
    }
    auto t = std::make_shared<ObjectTemplate>();
    t->key_ = std::move(key);
    t->json_ = std::move(j);
    return t;
}

std::string ObjectTemplate::rootName() const { return json_.value("name", key_); }

std::shared_ptr<GameObject> ObjectTemplate::Build() const {
    auto root = std::make_shared<GameObject>(rootName());
    root->constructing_ = true;
    TemplateBuilder::BuildNode(json_, *root, key_, 0);
    // Done building: components wake once the tree is attached to the scene.
    root->Walk([](const GameObject& o) { const_cast<GameObject&>(o).constructing_ = false; });
    return root;
}

GameObject* ObjectTemplate::Attach(std::shared_ptr<GameObject> root, GameObject* parent, const Vec3* world) {
    if (!parent) {
        Scene* s = Scene::Current();
        // With neither a parent nor a current scene there is nowhere to hang the tree: the caller
        // gets null and this reference to the tree is dropped.
        if (!s) return nullptr;
        parent = s->root();
    }
    // The position is in place before the components wake.
    if (world) root->SetLocalPosition(parent->InverseTransformPoint(*world));
    // Kept so that it can be set again at the end: the tree finishes at this local position
    // whatever linking and waking did to it.
    Vec3 local = root->localPosition();
    GameObject* raw = root.get();
    // The short way needs a tree with no parent yet and a target outside that tree, since hanging
    // it under a part of itself would make a loop.
    if (!raw->parent_ && parent != raw && !parent->IsChildOf(raw)) {
        // A new tree (the usual case): what SetParent(parent, false) does, handing over the pointer
        // at hand instead of asking the object for another.
        raw->parent_ = parent;
        parent->children_.push_back(std::move(root));
        // Entering another scene goes down the whole tree; within the same scene only the active
        // state is passed on. When tree and parent are both outside any scene, neither runs.
        if (raw->scene_ != parent->scene_) raw->SetSceneRecursive(parent->scene_);
        else if (raw->scene_) raw->PropagateActive(raw->active_);
    } else {
        raw->SetParent(parent, false);
    }
    raw->SetLocalPosition(local);
    return raw;
}

GameObject* ObjectTemplate::Instantiate(GameObject* parent) const { return Attach(Build(), parent, nullptr); }

GameObject* ObjectTemplate::Instantiate(GameObject* parent, Vec3 worldPosition) const {
    return Attach(Build(), parent, &worldPosition);
}

}  // namespace engine
