#pragma once

#include "content/rocks/rock_mesh.h"
#include "content/rocks/rock_placement.h"
#include "core/world/collision_shapes.h"

namespace vantrel {

// A boulder of a tile or the rock formation at a cave's mouth: scenery of
// visual kind 9 that collides, stops rays and is drawn through the convex
// pieces of its mesh. The mesh lives in the cache until the program ends.
class RockEntity : public RockCollider {
public:
    // Definition id "wilderness_rock_cave" with `cave` (which ignores the
    // placement's variant), else "wilderness_rock"; texture
    // "terrain_authored_2"; a solid yaw box around the scaled mesh.
    RockEntity(const RockPlacement& placement, bool cave);

    const RockMesh& Mesh() const { return *mesh_; }
    float RockScale() const { return rockScale_; }

    // A point of the frame of `reference` in mesh units; false when the rock
    // lies more than 8 tiles from that frame (it can meet nothing there).
    bool ToRockSpace(const Vec3& p, TileCoord reference, Vec3& out) const;
    // A mesh-space direction turned into the world's orientation.
    Vec3 RotateToWorld(const Vec3& v) const;

    bool ShapeBounds(TileCoord reference, Aabb& out) const override;
    // Separating planes per convex piece; `half.x` is the radius of a cylinder.
    bool Overlaps(const Vec3& centre, const Vec3& half, TileCoord reference, bool cylinder) const override;
    // The nearest piece along the ray: distance 0 and a zero normal when the
    // ray starts inside a piece.
    bool RayHit(const Ray& ray, float maxDistance, vantrel::RayHit& hit) const override;

private:
    const RockMesh* mesh_;
    float rockScale_;
};

}  // namespace vantrel
