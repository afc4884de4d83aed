// World::SpawnDefinedObject: scenery, doors and test cubes from frozen object
// definitions.
#include <cmath>
#include <memory>
#include <string>

#include "core/definitions/object_definitions.h"
#include "core/world/door_entity.h"
#include "core/world/object_placement.h"
#include "core/world/test_cube.h"
#include "core/world/world.h"

namespace vantrel {

// Returns the new entity's id, or 0 when the spawn is refused. The checks all come before an
// entity is built, so a refusal adds nothing to the world. An unfrozen registry and an unknown id
// are logged; a bad scale or position is refused silently.
EntityID World::SpawnDefinedObject(World& world, const ObjectDefinitionRegistry& registry, const std::string& id,
                                   const ObjectPlacement& placement, TileCoord tile) {
    if (!registry.IsFrozen()) {
        world.Log("Spawn rejected: definition registry must be frozen");
        return 0;
    }
    const ObjectDefinition* def = FindById(registry.Definitions(), id);
    if (!def) {
        world.Log("Unknown definition [" + id + "]; spawn rejected");
        return 0;
    }
    ObjectPlacement work = placement;
    // Placement scale multiplies the definition's size: 2 on a size of 1.5 gives 3. The products
    // are what gets tested below, so an overflow to infinity is refused too.
    work.scaleX = placement.scaleX * def->size.x;
    work.scaleY = placement.scaleY * def->size.y;
    work.scaleZ = placement.scaleZ * def->size.z;
    for (float s : {work.scaleX, work.scaleY, work.scaleZ}) {
        if (!std::isfinite(s) || !(s > 0.0f)) return 0;
    }
    WorldPosition at;
    at.tileX = tile.x;
    at.tileZ = tile.z;
    at.localX = placement.localX;
    at.localY = placement.localY;
    at.localZ = placement.localZ;
    if (!at.Normalize()) return 0;
    // Normalize may have changed the tile along with the local values, so both are read back from
    // at; the door below gets at.Tile() rather than the tile passed in.
    work.localX = at.localX;
    work.localY = at.localY;
    work.localZ = at.localZ;

    std::unique_ptr<Entity> owned;
    switch (def->kind) {
        case EntityType::Door:
            owned = std::make_unique<DoorEntity>(world, registry, id, work, at.Tile());
            break;
        case EntityType::TestCube:
            owned = std::make_unique<TestCube>(def->cubeSpeed);
            break;
        default:
            owned = std::make_unique<Entity>(def->kind);
            break;
    }
    // The raw pointer is taken before the move, which leaves owned null. The entity keeps its
    // address, because only its ownership passes on.
    Entity* e = owned.get();
    world.AddEntity(std::move(owned));
    e->definitionId = id;
    e->pitch = work.pitch;
    // Yaw, scale, position and the collider values compared by the entity grid's snapshot go
    // through setters; pitch, roll and the other fields are assigned directly.
    e->SetYaw(work.yaw);
    e->roll = work.roll;
    e->SetScale({work.scaleX, work.scaleY, work.scaleZ});
    e->SetPosition(at);
    e->visual = def->visual;
    e->SetColliderShape(def->colliderShape);
    e->SetCollidable(def->collidable);
    e->solid = def->solid;
    e->queryTag = def->queryTag;
    e->mobile = def->mobile;
    e->bodyBlocks = def->bodyBlocks;
    e->rayHittable = def->rayHittable;
    e->SetColliderOffset(def->colliderOffset);
    world.Log("Entity " + std::to_string(e->id) + " type=" + std::to_string(static_cast<int32_t>(e->type)) +
              " definition=" + id);
    return e->id;
}

}  // namespace vantrel
