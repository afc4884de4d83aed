#pragma once

#include <cstdint>
#include <memory>

#include "core/math/world_position.h"
#include "core/world/door_entity.h"
#include "core/world/world.h"
#include "sites/building/building_interior_layout.h"
#include "sites/dungeon/dungeon_layout.h"
#include "sites/interior/interior_portals.h"

namespace vantrel {

struct DungeonSite;
struct SettlementBuilding;

// The level the player stands in inside a building or a dungeon: its own
// World with walls, floors, doors, portals and its own player body, built
// again from the read-only generated data on every visit (the same building
// or site always gives the same space). Everything that must outlive a visit
// lives in the session and is re-applied after construction. Every position
// lies on tile (0, 0), the local values used as plain coordinates.
//
// Built on the heap and held through shared pointers, never copied or moved
// (the World's callbacks and the doors point into it). Main thread only.
class InteriorSpace {
public:
    // Throws std::invalid_argument "Structure has no interior" for a building
    // without one (or with id 0).
    static std::shared_ptr<InteriorSpace> CreateBuilding(const SettlementBuilding& building);
    // The layout generator's errors propagate unchanged.
    static std::shared_ptr<InteriorSpace> CreateDungeon(const DungeonSite& site);

    ~InteriorSpace();
    InteriorSpace(const InteriorSpace&) = delete;
    InteriorSpace& operator=(const InteriorSpace&) = delete;

    SpaceKey Key() const { return {kind, interior.id}; }
    // The space's site kind (DungeonKind) for a dungeon, -1 for a building.
    int32_t DungeonStyle() const { return layout ? layout->style : -1; }

    // The floor under a point: the building's storey or stair surface, or
    // -16 x the dungeon level there.
    float FloorAt(const WorldPosition& p) const;
    // The walkable-area test: a dungeon's modules, or a 0.3 half-size square
    // on a building's floor (tile (0, 0) only).
    bool ContainsPosition(const WorldPosition& p) const;
    // Whether a body of `height` whose top is at `top` lies within the
    // space: its middle over the floor plan, its feet not below the lowest
    // floor (a dungeon level's floor, a building's basement) and its top not
    // above the ceiling (a dungeon cell's or module's, a building's roof).
    bool HoldsBody(const WorldPosition& top, float height) const;
    // Whether the player's body may stand with its eye at `p`: an eye up to
    // 0.1 below the standing height is raised to it (the only change made);
    // needs finite values, 1.6 to 30 of headroom over the floor, a spot
    // inside and the space's body unblocked there.
    bool SettleOnFloor(WorldPosition& p) const;
    // A building's free spot nearest the arrival point, rows stepping 0.5
    // toward the back and spots 0.5 either side, away from the stairwell;
    // the spot's eye is eyeHeight + 0.002. False for a dungeon or when none.
    bool FindArrivalSpot(WorldPosition& out, float eyeHeight) const;
    // Binds every door of the space to `doorStates` under its own key; each
    // stands open or closed as the map says. The map must outlive the doors.
    void BindDoorStates(DoorStateMap* doorStates);
    // One wooden door per door spot of `interior`, bound to the space's own
    // (empty) map, so all stand closed.
    void SpawnDoors();

    uint8_t kind = 0;                       // 1 building, 2 dungeon
    std::unique_ptr<DungeonLayout> layout;  // null for a building
    // A building's whole plan; for a dungeon only the id, seed, arrival and doors.
    BuildingInterior interior;
    World world;
    EntityID playerId = 0;    // the space's own player body
    DoorStateMap doorStates;  // the space's own map; empty after construction

private:
    InteriorSpace() = default;
    void AddPlayerBody();
};

}  // namespace vantrel
