#pragma once

#include <vector>

#include "core/math/ray.h"
#include "core/math/tile_coord.h"
#include "core/math/vec3.h"
#include "core/math/world_position.h"
#include "core/world/collider.h"
#include "core/world/entity.h"
#include "core/world/static_box.h"

namespace vantrel {

// Entities whose collision is answered by surfaces of their own rather than
// by their collider box alone. The collision queries recognise them by visual
// kind (8 and 9) and call the tests below; the settlement and rock subsystems
// implement them.
//
// Both share one contract that the queries' spatial index relies on:
// ShapeBounds encloses everything the shape has. Each of its own tests can
// only succeed for a query that reaches into that box, and the box changes
// only with the entity's position, yaw or scale.

// A settlement building's exterior (visual kind 8): part boxes turned with the
// entity's yaw, which block, support and stop rays.
class StructureCollider : public Entity {
public:
    using Entity::Entity;
    const StructureCollider* StructureShape() const final { return this; }

    // One part: centre relative to the entity's `position` and full size, both
    // in the building's own frame (box-local x and z, turned by `yaw` into the
    // world as every yaw box is).
    struct PartBox {
        Vec3 centre;
        Vec3 size;
    };

    virtual const std::vector<PartBox>& PartBoxes() const = 0;
    // False when the shape has nothing within 8 tiles of `reference`.
    virtual bool ShapeBounds(TileCoord reference, Aabb& out) const = 0;
    // True when an upright cylinder standing on `bottomCentre` meets a part.
    virtual bool BlocksCylinder(const WorldPosition& bottomCentre, float radius, float height) const = 0;
    // The highest walkable top among the parts under the disc at `p`.
    virtual bool GroundHeightAt(const WorldPosition& p, float radius, float& height) const = 0;
    // The earliest contact along the ray with the parts, within maxDistance.
    virtual bool SweepCircle(const Ray& ray, float maxDistance, RayHit& hit) const = 0;
};

// A procedural rock (visual kind 9) colliding through its own convex hull.
class RockCollider : public Entity {
public:
    using Entity::Entity;
    const RockCollider* RockShape() const final { return this; }

    // False when the shape has nothing within 8 tiles of `reference`.
    virtual bool ShapeBounds(TileCoord reference, Aabb& out) const = 0;
    // True when the box (or, with `cylinder`, the upright cylinder inscribed
    // in it) with this centre and half extents in the frame of `reference`
    // overlaps the hull.
    virtual bool Overlaps(const Vec3& centre, const Vec3& half, TileCoord reference, bool cylinder) const = 0;
    // The nearest hit on the hull within maxDistance; `ray` is normalised.
    virtual bool RayHit(const Ray& ray, float maxDistance, vantrel::RayHit& hit) const = 0;
};

// A structure's part box in the frame of `reference`: centred on the owner's
// position plus the part's centre turned by the owner's yaw, turned likewise.
bool PartBoxOf(const Entity& owner, const StructureCollider::PartBox& part, TileCoord reference, ColliderBox& out);

// The structure or rock behind an entity of visual kind 8 or 9, or null.
const StructureCollider* AsStructure(const Entity& e);
const RockCollider* AsRock(const Entity& e);

}  // namespace vantrel
