/*
 * Loads an optional life time from the template, then Start schedules the owning object's
 * destruction.
 */
#include "world/TimedEffect.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(TimedEffect);

void TimedEffect::Deserialize(const nlohmann::json& fields) {
    Component::Deserialize(fields);
    ReadTemplateField(fields, "lifeTime", lifeTime, TypeName());
}

void TimedEffect::Start() {
    // lifeTime is read once here, so later changes don't move the timer; the callback captures raw
    // this, hence its registration with disposables().
    engine::Engine::Get()
        .scheduler.Delay(lifeTime, [this] { engine::GameObject::Destroy(gameObject()); })
        .AddTo(disposables());
}
