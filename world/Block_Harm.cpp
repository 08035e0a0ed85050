/*
 * Passes solid contacts and trigger contacts to one shared check, which damages the creature
 * behind the touching collider.
 */
#include "world/Block_Harm.h"

#include <nlohmann/json.hpp>

#include "world/WorldCreature.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "world/LayerMask.h"
#include "world/TemplateField.h"

BW_REGISTER_COMPONENT(Block_Harm);

void Block_Harm::Deserialize(const nlohmann::json& fields) {
    BaseBlock::Deserialize(fields);
    ReadTemplateField(fields, "harmPower", harmPower, TypeName());
    ReadTemplateField(fields, "repelPower", repelPower, TypeName());
    LayerMask::Read(fields, "harmLayer", harmLayer, TypeName());
}

// Contact reactions come once when a contact starts; staying on the block does not hurt again.
void Block_Harm::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider) Harm(collision.collider->gameObject());
}

void Block_Harm::OnTriggerEnter2D(engine::Collider2D* other) {
    if (other) Harm(other->gameObject());
}

// The layer tested is that of the touching collider's own object, while the creature is looked up
// through its parents, so a collider on a child object counts too. With harmLayer at its default
// of 0 nothing is hurt until the template names layers.
void Block_Harm::Harm(engine::GameObject* other) {
    if (!active || !other || !LayerMask::Contains(harmLayer, other->layer())) return;
    if (auto* creature = other->GetComponentInParent<WorldCreature>())
        creature->OnDamage(harmPower, gameObject()->position(), repelPower, eDamageCause::Hazard);
}
