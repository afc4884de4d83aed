#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/math/tile_coord.h"
#include "core/math/world_position.h"
#include "core/world/entity.h"
#include "core/world/object_placement.h"

namespace vantrel {

class World;
class ObjectDefinitionRegistry;
struct ObjectDefinition;

// A door's remembered state: listed while its last toggle was toward open.
struct DoorRecord {
    bool present = false;
    bool open = false;
};

// Door key -> record. The game session owns it; interiors bind their doors
// to it so that a door left open is open on the next visit.
using DoorStateMap = std::map<uint64_t, DoorRecord>;

enum class DoorState : int32_t {
    Closed = 0,
    Opening = 1,
    Open = 2,
    Closing = 3,
};

// A door turning about a hinge at one corner of its box (the box-local corner
// (-x/2, -z/2) of the closed door). It swings at its definition's angular
// speed up to its openAngle, pauses while a mobile body stands in its way and
// resumes by itself when the way is clear.
class DoorEntity : public Entity {
public:
    // A closed door of a door definition of a frozen registry, placed at the
    // placement's locals on `tile` with the placement's angles and scale.
    // Throws std::invalid_argument "Door requires a frozen registry and door
    // definition", "Invalid door position" or "Invalid hinge position".
    // `world` and `registry` must outlive the door.
    DoorEntity(World& world, const ObjectDefinitionRegistry& registry, const std::string& definitionId,
               const ObjectPlacement& placement, TileCoord tile);

    // Binds the door to its persistent record (the map may be null) and poses
    // it fully open or closed from it; a swing in progress is not restored.
    void BindState(uint64_t key, DoorStateMap* doorStates);
    // Turns the door to `angle` degrees from closed. False (yaw set, position
    // kept) when the position cannot be formed.
    bool ApplyHingePose(float angle);

    // Advances the swing.
    void Update(float dt) override;
    bool IsInteractable() const override { return true; }
    // Reverses or starts the swing; false for a missing actor or a retired door.
    bool Interact(World& world, EntityID actor) override;

    DoorState State() const { return state_; }
    float SwingAngle() const { return swingAngle_; }
    bool Obstructed() const { return obstructed_; }
    uint64_t DoorKey() const { return doorKey_; }
    const WorldPosition& Hinge() const { return hinge_; }
    float BaseYaw() const { return baseYaw_; }

private:
    std::string Tag() const;  // "Door ID=<id>"

    uint64_t doorKey_ = 0;
    DoorStateMap* doorStates_ = nullptr;
    World* world_;
    WorldPosition hinge_;
    const ObjectDefinitionRegistry* registry_;
    const ObjectDefinition* definition_ = nullptr;  // frozen registries never change
    float swingAngle_ = 0.0f;
    float baseYaw_ = 0.0f;
    DoorState state_ = DoorState::Closed;
    bool obstructed_ = false;
};

}  // namespace vantrel
