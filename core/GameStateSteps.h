#pragma once
// The parts of the state transitions that act on things above the foundation: windows, the
// background's dragon, the player record, the map count and the creature pools. The game service
// keeps the order of each transition; the program supplies these steps over the real subsystems.
#include <string>

#include "core/ePoolType.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class GameService;
class OrganismBase;

class GameStateSteps {
public:
    virtual ~GameStateSteps() = default;

    // At the service's OnStart: fills its collaborator references.
    virtual void TakeCollaborators(GameService& game) = 0;
    // First step of every start of play: the record service re-checks the tutorial step.
    virtual void ReCheckGuideStep() = 0;
    virtual void OpenWindow(const std::string& className) = 0;
    virtual void CloseWindow(const std::string& className) = 0;
    virtual void PlayDragon() = 0;
    virtual void StopDragon() = 0;
    // The player record's level (0 without a record) and the number of level layouts.
    virtual int RecordLevel() const = 0;
    virtual int MapCount() const = 0;
    // A creature of the kind taken from its pool, parented and placed; none when the pool has none.
    virtual OrganismBase* TakeCreature(ePoolType kind, engine::GameObject* parent, engine::Vec3 position) = 0;
};
