#pragma once
// What the record and the item service need of the world and of the player's side, owned here so
// that the lower files do not include the managers that stand on them. The managers named by
// kClassName implement these, and the launcher's registry hands them out under those names.
namespace engine {
class GameObject;
}

// The player life cycle (PlayerManager).
class PlayerSide {
public:
    static constexpr const char* kClassName = "PlayerManager";
    virtual ~PlayerSide() = default;
    // The player character's object, or none.
    virtual engine::GameObject* PlayerObject() const = 0;
    // Puts the revived or loaded hero at the saved sandbox point.
    virtual void ReSetPlayerToSandBoxSavePoint() = 0;
};

// The world's roots (MapManager).
class WorldRoots {
public:
    static constexpr const char* kClassName = "MapManager";
    virtual ~WorldRoots() = default;
    // The parent of the current map's blocks and pickups, or none between games.
    virtual engine::GameObject* MapRoot() const = 0;
};
