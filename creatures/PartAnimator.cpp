/*
 * Turns the keyframes inside an Animator's states into poses of named child objects. Build reads
 * the JSON, notes every part it finds together with the pose it has at that moment, and files the
 * tracks by state name. Apply then runs in each late update: it takes the current state and time
 * from the Animator on the same object, starts each part from its noted pose and lays the blended
 * keys over it. A component read from a template keeps its JSON until Awake, while
 * AttachFromTemplate builds at once.
 */
#include "creatures/PartAnimator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/util/Json.h"
#include "engine/util/Log.h"

BW_REGISTER_COMPONENT(PartAnimator);

using engine::Vec2;

namespace {

template <class V>
V Blend(const std::vector<std::pair<float, V>>& keys, float t, V (*lerp)(V, V, float)) {
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        // Two keys at the same time make a jump: at exactly that time the earlier one is reached,
        // and just after it the blend starts from the later one.
        if (t > keys[i].first) continue;
        float span = keys[i].first - keys[i - 1].first;
        float f = span > 0 ? (t - keys[i - 1].first) / span : 1.0f;
        return lerp(keys[i - 1].second, keys[i].second, f);
    }
    return keys.back().second;
}

float LerpFloat(float a, float b, float f) { return engine::Lerp(a, b, f); }
Vec2 LerpVec(Vec2 a, Vec2 b, float f) { return Vec2::Lerp(a, b, f); }

bool ReadVec(const nlohmann::json& j, Vec2& out) {
    if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Keys in time order; false when any key is not [time, value].
template <class V, class Read>
bool ReadKeys(const nlohmann::json& list, std::vector<std::pair<float, V>>& out, Read read) {
    // An empty list is refused too, because Blend reads the first key without asking.
    if (!list.is_array() || list.empty()) return false;
    for (const auto& key : list) {
        V v{};
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !read(key[1], v)) return false;
        out.emplace_back(key[0].get<float>(), v);
    }
    // Stable, so keys sharing a time keep their written order and a jump goes the way it was
    // written.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return true;
}

} // namespace

void PartAnimator::Deserialize(const nlohmann::json& fields) {
    Component::Deserialize(fields);
    if (const auto* it = engine::FindField(fields, "states"); it) pending_ = std::make_shared<nlohmann::json>(*it);
}

void PartAnimator::Awake() {
    // Nothing is pending when AttachFromTemplate made the component, so the tracks it built itself
    // stay untouched.
    if (!pending_) return;
    Build(*pending_);
    pending_.reset();
}

// Gives the part's index in rest_, adding it with its present pose on first use. A missing part
// answers size + 1, which no real index reaches; Build tests for that.
size_t PartAnimator::PartIndex(const std::string& path) {
    for (size_t i = 0; i < rest_.size(); ++i)
        if (rest_[i].path == path) return i;
    engine::GameObject* part = gameObject()->Find(path);
    if (!part) return rest_.size() + 1;
    rest_.push_back({path, part, part->localRotation(), part->localPosition()});
    return rest_.size() - 1;
}

void PartAnimator::Build(const nlohmann::json& states) {
    // Only the tracks are dropped. rest_ stays, so building again keeps the poses noted first
    // instead of taking over whatever Apply has left.
    states_.clear();
    if (!states.is_object()) return;
    const std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    for (auto& [state, body] : states.items()) {
        auto tracks = body.is_object() ? body.find("tracks") : body.end();
        if (!body.is_object() || tracks == body.end()) continue;
        if (!tracks->is_object()) {
            engine::Log::Error("{}: state {} has tracks that are not an object of part to keys", owner, state);
            continue;
        }
        for (auto& [path, keys] : tracks->items()) {
            size_t index = PartIndex(path);
            if (index > rest_.size()) {
                engine::Log::Error("{}: state {} moves the part {}, which the figure does not have", owner, state,
                                   path);
                continue;
            }
            Track track;
            track.part = index;
            bool ok = keys.is_object();
            if (ok && keys.contains("rotation"))
                ok = ReadKeys(keys["rotation"], track.rotation, [](const nlohmann::json& v, float& out) {
                    if (!v.is_number()) return false;
                    out = v.get<float>();
                    return true;
                });
            if (ok && keys.contains("position")) ok = ReadKeys(keys["position"], track.position, ReadVec);
            // One bad list drops both rotation and position of this track, but the part stays in
            // rest_ and is still held at its noted pose.
            if (!ok) {
                engine::Log::Error("{}: state {}, part {}: keys are written [time, value]; the track is left out",
                                   owner, state, path);
                continue;
            }
            states_[state].push_back(std::move(track));
        }
    }
}

void PartAnimator::Apply() {
    auto* animator = gameObject() ? gameObject()->GetComponent<engine::Animator>() : nullptr;
    if (!animator || rest_.empty()) return;
    static const std::vector<Track> kNone;
    auto it = states_.find(animator->currentState());
    const std::vector<Track>& tracks = it == states_.end() ? kNone : it->second;
    float t = animator->stateTime();
    for (size_t i = 0; i < rest_.size(); ++i) {
        engine::GameObject* part = rest_[i].object.Get();
        // A part that is gone is skipped but keeps its entry, since the tracks refer to parts by
        // index.
        if (!part) continue;
        float rotation = rest_[i].rotation;
        engine::Vec3 position = rest_[i].position;
        for (const Track& track : tracks) {
            if (track.part != i) continue;
            if (!track.rotation.empty()) rotation = Blend(track.rotation, t, &LerpFloat);
            if (!track.position.empty()) {
                Vec2 p = Blend(track.position, t, &LerpVec);
                // Keys hold x and y only; the depth stays that of the noted pose.
                position = {p.x, p.y, position.z};
            }
        }
        part->SetLocalRotation(rotation);
        part->SetLocalPosition(position);
    }
}

PartAnimator* PartAnimator::AttachFromTemplate(engine::GameObject* figure, const nlohmann::json& templateJson) {
    if (!figure) return nullptr;
    if (auto* existing = figure->GetComponent<PartAnimator>()) return existing;
    auto components = templateJson.find("components");
    if (components == templateJson.end() || !components->is_array()) return nullptr;
    for (const auto& c : *components) {
        if (!c.is_object() || c.value("type", "") != "Animator" || !c.contains("states")) continue;
        auto* parts = figure->AddComponent<PartAnimator>();
        parts->Build(c["states"]);
        // No part was found, so the component would have nothing to pose and is removed again.
        if (parts->partCount() == 0) {
            engine::GameObject::Destroy(parts);
            return nullptr;
        }
        return parts;
    }
    return nullptr;
}
