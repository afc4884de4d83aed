/*
 * Creates the two kinds of invisible-or-plain box entities that stand in interior openings and
 * hands them to a world. Both functions configure the entity fully before adding it, then return a
 * reference for further changes.
 */
#include "sites/interior/interior_portals.h"

#include <memory>

#include "core/world/world.h"

namespace vantrel {

PortalEntity& SpawnPortalEntity(World& world, uint64_t targetId, PortalSpaceKind spaceKind,
                                const WorldPosition& position, float yaw, float width, float height, bool textured) {
    auto portal = std::make_unique<PortalEntity>();
    // Moving the unique_ptr into the world leaves the entity at the same address, so this
    // reference outlives the move.
    PortalEntity& ref = *portal;
    ref.targetId = targetId;
    ref.spaceKind = spaceKind;
    ref.openingIndex = -1;
    WorldPosition p = position;
    p.Normalize();
    ref.SetPosition(p);
    ref.SetYaw(yaw);
    ref.pitch = 0.0f;
    ref.roll = 0.0f;
    ref.SetScale({width, height, 0.06f});
    ref.SetColliderShape(ColliderShape::YawBox);
    ref.SetCollidable(true);
    ref.solid = false;
    if (textured) {
        ref.visual.kind = 1;
        ref.visual.material = "settlement_door";
    }
    world.AddEntity(std::move(portal));
    return ref;
}

Entity& SpawnOpeningClosure(World& world, const WorldPosition& centre, const Vec3& size) {
    auto closure = std::make_unique<Entity>(EntityType::Scenery);
    Entity& ref = *closure;
    // Normalises a copy, since the caller's position is const and may carry coordinates beyond its
    // tile.
    WorldPosition p = centre;
    p.Normalize();
    ref.SetPosition(p);
    ref.SetScale(size);
    ref.SetColliderShape(ColliderShape::Box);
    ref.SetCollidable(true);
    ref.solid = true;
    ref.definitionId = "opening_closure";
    ref.visual.kind = 0;  // not drawn
    world.AddEntity(std::move(closure));
    return ref;
}

}  // namespace vantrel
